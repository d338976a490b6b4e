// The player's folders after the XDG base-directory rules, and the move of the files an older
// game kept in the data folder: a move killed at any moment loses nothing, the next finishes it.
#include "platform/io/FileIO.h"
#include "platform/io/UserFolders.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;
using engine::UserFolders;
using testing_support::TempDir;

namespace {

// Stands in for the process environment, so the cases do not depend on the machine they run on.
// The map lives inside the returned reader, and the pointers handed out are valid as long as that
// reader. A variable that is not set gives null, while one set to nothing gives an empty string.
engine::EnvironmentReader Environment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// The error code overload makes a folder that does not exist an empty set rather than an
// exception.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(UserFolders, FollowTheBaseDirectoryRules) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        UserFolders expected;
    };
    // The expected folders stand in the order data, config, state. A path counts as absolute only
    // if it starts with a slash, so "~/s" is relative: no shell expands it here. The trailing
    // slash of "/s/" does not double in the result. Without HOME each folder is decided on its
    // own, so config follows its variable while data and state fall back to the relative
    // "regolith-data".
    const Case cases[] = {
        {"nothing set: the defaults under HOME",
         {{"HOME", "/home/ada"}},
         {"/home/ada/.local/share/regolith", "/home/ada/.config/regolith", "/home/ada/.local/state/regolith"}},
        {"each variable names its own folder",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         {"/d/regolith", "/c/regolith", "/s/regolith"}},
        {"a relative path is ignored",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./c"}, {"XDG_STATE_HOME", "~/s"}},
         {"/home/ada/.local/share/regolith", "/home/ada/.config/regolith", "/home/ada/.local/state/regolith"}},
        {"an empty variable is ignored",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", "/s/"}},
         {"/home/ada/.local/share/regolith", "/home/ada/.config/regolith", "/s/regolith"}},
        {"no HOME: the absolute variables still count",
         {{"XDG_CONFIG_HOME", "/c"}},
         {"regolith-data", "/c/regolith", "regolith-data"}},
    };
    for (const auto& c : cases) {
        UserFolders f = engine::DefaultUserFolders(Environment(c.env));
        EXPECT_EQ(f.data, c.expected.data) << c.what;
        EXPECT_EQ(f.config, c.expected.config) << c.what;
        EXPECT_EQ(f.state, c.expected.state) << c.what;
    }
    // A single folder is taken as given for all three uses, with no name appended.
    UserFolders one = engine::SingleFolder("/tmp/x");
    EXPECT_EQ(one.data, "/tmp/x");
    EXPECT_EQ(one.config, "/tmp/x");
    EXPECT_EQ(one.state, "/tmp/x");
}

namespace {

// A data, a config and a state folder under a temporary root, the data folder laid out as an
// older game left it.
struct OlderLayout {
    // Must be declared before folders: members are initialised in the order of declaration, and
    // the paths below are made from this root.
    TempDir root;
    UserFolders folders{root.File("data"), root.File("config"), root.File("state")};
    // The exact texts laid out in the data folder; the tests compare the moved files with them.
    std::string settings = R"({"version": 1, "values": {"MusicVolume": 0.25}})";
    std::string log = "[2026-12-24 10:00:00.000] [info] the last run\n";

    // Uses EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. A failed setup is reported, but the test body still runs.
    OlderLayout() {
        std::string why;
        EXPECT_TRUE(engine::MakeUserFolders(folders, why)) << why;
        EXPECT_TRUE(engine::WriteFileAtomic(Old("settings.json"), settings));
        EXPECT_TRUE(engine::WriteFileAtomic(Old("regolith.log"), log));
        // A save belongs in the data folder in both layouts, so the move must leave it there.
        EXPECT_TRUE(engine::WriteFileAtomic(Old("GameData.json"), "{}"));
    }
    std::string Old(const std::string& name) const { return engine::JoinPath(folders.data, name); }
    // The paths where the two moved files belong, under config and state; Old gives the places
    // they come from.
    std::string Settings() const { return engine::JoinPath(folders.config, "settings.json"); }
    std::string Log() const { return engine::JoinPath(folders.state, "regolith.log"); }
};

}  // namespace

TEST(UserFolders, TheOlderLayoutIsMovedOnceAndTheSavesStay) {
    OlderLayout l;
    auto notes = engine::MoveOlderLayout(l.folders);
    // One note for each file that was moved.
    EXPECT_EQ(notes.size(), 2u);
    // ReadFile gives an optional, and an empty one never equals a string, so this checks at once
    // that the file exists and what it holds.
    EXPECT_EQ(engine::ReadFile(l.Settings()), l.settings);
    EXPECT_EQ(engine::ReadFile(l.Log()), l.log);
    EXPECT_EQ(Names(l.folders.data), (std::set<std::string>{"GameData.json"}));
    EXPECT_EQ(Names(l.folders.config), (std::set<std::string>{"settings.json"}));
    EXPECT_EQ(Names(l.folders.state), (std::set<std::string>{"regolith.log"}));
    // Running the move again is harmless, as it happens at each start of the game.
    EXPECT_TRUE(engine::MoveOlderLayout(l.folders).empty()) << "nothing is left to move";
}

// When old and new place are the same path, removing the old file after the copy would remove the
// only one, so nothing may be touched.
TEST(UserFolders, OneFolderForEverythingMovesNothing) {
    OlderLayout l;
    EXPECT_TRUE(engine::MoveOlderLayout(engine::SingleFolder(l.folders.data)).empty());
    EXPECT_EQ(engine::ReadFile(l.Old("settings.json")), l.settings);
    EXPECT_EQ(engine::ReadFile(l.Old("regolith.log")), l.log);
}

TEST(UserFolders, AFileInUseInTheNewPlaceWinsAndTheOlderOneIsKeptAside) {
    OlderLayout l;
    // 1.0 here against 0.25 in the older file, so the two cannot be confused.
    const std::string newer = R"({"version": 1, "values": {"MusicVolume": 1.0}})";
    ASSERT_TRUE(engine::WriteFileAtomic(l.Settings(), newer));
    auto notes = engine::MoveOlderLayout(l.folders);
    EXPECT_EQ(engine::ReadFile(l.Settings()), newer);
    // The end of the kept name is not fixed, so the file is found by its prefix. If none matches,
    // the string stays empty and the next check fails.
    std::string aside;
    for (const auto& n : Names(l.folders.data))
        if (n.rfind("settings.json.older-layout-", 0) == 0) aside = n;
    ASSERT_FALSE(aside.empty()) << "the older settings are kept";
    EXPECT_EQ(engine::ReadFile(engine::JoinPath(l.folders.data, aside)), l.settings);
    EXPECT_FALSE(engine::FileExists(l.Old("settings.json")));
    EXPECT_TRUE(engine::MoveOlderLayout(l.folders).empty()) << "the kept file is not moved again";
}

TEST(UserFolders, ACopyThatCannotBeWrittenLeavesTheOlderFileWhereItIs) {
    OlderLayout l;
    // The copy's temporary name taken by a folder: the write fails, for root too.
    const std::string blocked = l.Settings() + ".tmp-" + std::to_string(::getpid());
    ASSERT_TRUE(engine::MakeDirectories(blocked));
    auto notes = engine::MoveOlderLayout(l.folders);
    EXPECT_EQ(engine::ReadFile(l.Old("settings.json")), l.settings);
    EXPECT_FALSE(engine::FileExists(l.Settings()));
    EXPECT_EQ(engine::ReadFile(l.Log()), l.log) << "the log still moves";
    // One note for the settings that could not be moved and one for the log that was; the settings
    // come first.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("stays where it is"), std::string::npos) << notes[0];
    // With the folder gone the same call succeeds, which shows that the failed attempt left
    // nothing that stands in its way.
    fs::remove(blocked);
    engine::MoveOlderLayout(l.folders);
    EXPECT_EQ(engine::ReadFile(l.Settings()), l.settings) << "the next start moves it";
}

namespace {

void SleepMicroseconds(long us) {
    // Splits the time into whole seconds and nanoseconds: 1500000 becomes 1 s and 500000000 ns.
    timespec t{us / 1000000, (us % 1000000) * 1000};
    // A signal can end the sleep early. nanosleep then writes the time left into t, so the loop
    // sleeps only for the rest.
    while (nanosleep(&t, &t) != 0) {
    }
}

// Runs the move in a child process and kills it AFTER microseconds in (it may be done by then);
// a negative AFTER lets it finish. True when a kill cut it short.
bool MoveInKilledChild(const UserFolders& folders, long after) {
    pid_t child = fork();
    if (child == 0) {
        engine::MoveOlderLayout(folders);
        // _exit skips the destructors and exit handlers the child inherited, which would otherwise
        // remove the parent's temporary folder and go on with the test run.
        _exit(0);
    }
    if (after > 0) SleepMicroseconds(after);
    // Zero kills without a sleep, a negative value does not kill. The child is not yet waited for,
    // so its process id cannot belong to another process even if it has already ended.
    if (after >= 0) ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that finished before the signal reached it keeps its normal exit status, so the
    // answer is false and the caller does not count it as a kill.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

TEST(UserFolders, AMoveKilledAtAnyMomentLosesNothingAndTheNextStartFinishesIt) {
    // Files large enough that copying them takes a while, so kills land inside the copies too.
    std::string settings = "{\"version\": 1, \"values\": {";
    // Adds entries like "Key0": 0 until the text has at least 262144 bytes. Each ends in a comma,
    // so the "Last" entry after the loop closes the object as valid JSON.
    for (int i = 0; settings.size() < (256u << 10); ++i)
        settings += "\"Key" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    settings += "\"Last\": 0}}";
    const std::string log(192u << 10, 'l');

    // How long a whole move takes in a child, start to end: the kills fall within that.
    long whole = 0;
    {
        OlderLayout l;
        auto started = std::chrono::steady_clock::now();
        MoveInKilledChild(l.folders, -1);
        // The floor of 200 microseconds keeps the range of kill moments from shrinking to almost
        // nothing when the measured time is very short.
        whole = std::max<long>(
            200,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    }

    // The fixed seed repeats the same series of draws, though the range depends on the measured
    // time and the place a kill lands on the scheduler.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> moment(0, whole);
    int kills = 0, cutHalfway = 0, runs = 0;
    // Runs whose child ended before the signal do not count, so more than 200 may be needed; 4000
    // is the limit that keeps the test from running without end.
    while (kills < 200 && runs < 4000) {
        ++runs;
        OlderLayout l;
        // Replaces the short texts of the layout with the large ones. WriteFileAtomic puts each
        // file in place whole, so the child starts from undamaged files.
        ASSERT_TRUE(engine::WriteFileAtomic(l.Old("settings.json"), settings));
        ASSERT_TRUE(engine::WriteFileAtomic(l.Old("regolith.log"), log));
        if (!MoveInKilledChild(l.folders, moment(random))) continue;
        ++kills;

        // Every file is whole in one place at least, and nothing in either place is torn.
        const struct {
            std::string oldPath, newPath, text;
        } files[] = {{l.Old("settings.json"), l.Settings(), settings}, {l.Old("regolith.log"), l.Log(), log}};
        bool halfway = false;
        for (const auto& f : files) {
            auto before = engine::ReadFile(f.oldPath);
            auto after = engine::ReadFile(f.newPath);
            // A file may be in the old place, the new one or both, but never in neither.
            ASSERT_TRUE(before || after) << f.oldPath << " was lost after kill " << kills;
            if (before) {
                EXPECT_EQ(*before, f.text) << f.oldPath;
            }
            if (after) {
                EXPECT_EQ(*after, f.text) << f.newPath;
            }
            // Both present means the kill fell after the copy was complete and before the old file
            // was removed.
            halfway = halfway || (before && after);
        }
        // A leftover temporary file also marks a move that was cut short, here inside a write.
        for (const auto& folder : {l.folders.config, l.folders.state})
            for (const auto& n : Names(folder)) halfway = halfway || n.find(".tmp-") != std::string::npos;
        if (halfway) ++cutHalfway;

        // The next start finishes the move and leaves nothing behind.
        engine::MoveOlderLayout(l.folders);
        EXPECT_EQ(engine::ReadFile(l.Settings()), settings);
        EXPECT_EQ(engine::ReadFile(l.Log()), log);
        // The sets are compared whole, so besides the files being in place, no temporary file from
        // the killed child may be left.
        EXPECT_EQ(Names(l.folders.data), (std::set<std::string>{"GameData.json"}));
        EXPECT_EQ(Names(l.folders.config), (std::set<std::string>{"settings.json"}));
        EXPECT_EQ(Names(l.folders.state), (std::set<std::string>{"regolith.log"}));
        // Stops at the first round with a failure, so one fault does not repeat its messages for
        // up to 200 kills.
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 200) << "of " << runs << " runs, the others ended before their kill";
    // The counts go into the test report and show how much a passing run really tried.
    RecordProperty("kills", kills);
    RecordProperty("cut_halfway", cutHalfway);
    std::printf("%d kills in %d runs of about %ld us, %d of them between the copy and the removal\n", kills, runs,
                whole, cutHalfway);
}

namespace {

// Runs the game in the folder CWD with ENVIRONMENT ("NAME=VALUE ...") and ARGUMENTS.
std::pair<int, std::string> RunGame(const std::string& cwd, const std::string& environment,
                                    const std::string& arguments) {
    // The three variables are removed first so the caller's own settings do not leak in;
    // ENVIRONMENT follows and may set them again. A failed cd skips the game and gives a non-zero
    // status. CWD stands between single quotes, so it must contain none. Error output is joined to
    // the normal output.
    std::string command = "cd '" + cwd + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME " +
                          environment + " '" + REGOLITH_EXECUTABLE + "' " + arguments + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    // fread returns the number of bytes it got, and just those are appended; zero at the end of
    // the output ends the loop.
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the command to end, and the exit code is taken from the status it returns.
    int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

}  // namespace

// The game itself: saves in the data folder, settings in the config folder, the log in the state
// folder, and an older layout moved there at the start.
TEST(UserFolders, TheGameKeepsEachFileInItsFolderAndMovesTheOlderLayout) {
    TempDir home;
    // The default data folder under this HOME, filled before the game runs as an older version of
    // the layout had it.
    const std::string data = home.File(".local/share/regolith");
    ASSERT_TRUE(engine::MakeDirectories(data));
    const std::string older = R"({"version": 1, "values": {"ServicesPlayer": "Ada"}})";
    ASSERT_TRUE(engine::WriteFileAtomic(engine::JoinPath(data, "settings.json"), older));
    ASSERT_TRUE(engine::WriteFileAtomic(engine::JoinPath(data, "regolith.log"), "older log\n"));

    // The relative value must be ignored, so the settings are expected under .config in the home
    // folder. The game also runs in that folder, so a wrongly used value would create "relative"
    // there, which is checked further down.
    auto [status, out] =
        RunGame(home.path(), "HOME='" + home.path() + "' XDG_CONFIG_HOME=relative", "--headless --frames 5");
    ASSERT_EQ(status, 0) << out;
    const std::string settings = home.File(".config/regolith/settings.json");
    auto moved = engine::ReadFile(settings);
    ASSERT_TRUE(moved.has_value()) << "the relative XDG_CONFIG_HOME is ignored";
    // Looks for the value alone, so the check holds whether or not the run has rewritten the file
    // in another format.
    EXPECT_NE(moved->find("\"Ada\""), std::string::npos) << *moved;
    EXPECT_FALSE(engine::FileExists(engine::JoinPath(data, "settings.json")));
    EXPECT_FALSE(engine::FileExists(engine::JoinPath(data, "regolith.log")));
    // The test did not write this file, so the game itself has created it during the run.
    EXPECT_TRUE(engine::FileExists(engine::JoinPath(data, "GameData.json")));
    auto log = engine::ReadFile(home.File(".local/state/regolith/regolith.log"));
    ASSERT_TRUE(log.has_value());
    // The note about the move has to be in the log at its new place, not in the old one.
    EXPECT_NE(log->find("Moved " + engine::JoinPath(data, "settings.json")), std::string::npos) << *log;
    EXPECT_FALSE(fs::exists(home.File("relative")));

    // --data-dir keeps everything in its folder.
    TempDir one;
    // Assigns to the same two names as the first run. The folder given on the command line wins
    // over the folders under HOME.
    std::tie(status, out) =
        RunGame(home.path(), "HOME='" + home.path() + "'", "--headless --frames 5 --data-dir '" + one.path() + "'");
    ASSERT_EQ(status, 0) << out;
    for (const char* f : {"settings.json", "regolith.log", "GameData.json"})
        EXPECT_TRUE(engine::FileExists(one.File(f))) << f;
}
