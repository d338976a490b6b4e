// The command line, input scripts and headless runs of the executable.
#include "PlatformTestKit.h"

#include "platform/input/InputScript.h"
#include "platform/io/CommandLine.h"
#include "platform/io/FileIO.h"

#include <nlohmann/json.hpp>

using platform_tests::RunRegolith;
using platform_tests::SplitLines;
using testing_support::TempDir;

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    engine::CommandLineOptions o;
    std::string error;
    // The seed is 4294967295, the largest 32-bit unsigned value, so reading it as a signed 32-bit
    // number would fail. ASSERT stops the test here because the fields say nothing after a refused
    // line.
    ASSERT_TRUE(engine::ParseCommandLine(
        {"--headless",   "--frames", "600",      "--status-every", "60",           "--data-dir",     "D",
         "--language",   "Polish",   "--seed",   "4294967295",     "--autoplay",   "--input-script", "s.txt",
         "--screenshot", "p.png",    "--window", "800x600",        "--fullscreen", "--services",     "shared.sqlite"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.statusEvery, 60);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.language, "Polish");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.inputScript, "s.txt");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.services, "shared.sqlite");
    // Flags that were not given keep their false default.
    EXPECT_FALSE(o.checkContent);
    EXPECT_FALSE(o.undead);
    // --undead is accepted together with --autoplay; the table of wrong command lines below has it
    // refused without.
    ASSERT_TRUE(engine::ParseCommandLine({"--undead", "--autoplay"}, o, error)) << error;
    EXPECT_TRUE(o.undead);
    EXPECT_FALSE(o.version);
    ASSERT_TRUE(engine::ParseCommandLine({"--version"}, o, error)) << error;
    EXPECT_TRUE(o.version);
}

TEST(CommandLineTest, AValueMayFollowItsOptionAfterAnEqualsSign) {
    engine::CommandLineOptions o;
    std::string error;
    ASSERT_TRUE(engine::ParseCommandLine(
        {"--frames=10", "--status-every=5", "--data-dir=/tmp/a=b", "--language=Polish", "--seed=7",
         "--input-script=s.txt", "--screenshot=p.png", "--window=800x600", "--services=shared.sqlite", "--headless"},
        o, error))
        << error;
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.statusEvery, 5);
    EXPECT_EQ(o.dataDir, "/tmp/a=b") << "only the first equals sign splits";
    EXPECT_EQ(o.language, "Polish");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.inputScript, "s.txt");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.services, "shared.sqlite");
    // A plain flag still works after options written with an equals sign.
    EXPECT_TRUE(o.headless);
    // The next argument is not taken as well: "--frames=10 20" leaves "20" as a stray argument.
    EXPECT_FALSE(engine::ParseCommandLine({"--frames=10", "20"}, o, error));
    // The error quotes the stray argument itself, so the user sees which word was not understood.
    EXPECT_NE(error.find("\"20\""), std::string::npos) << error;
}

TEST(CommandLineTest, AWrongOptionOrValueIsNamed) {
    // A command line that must be refused, and a piece of text its error must contain.
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    };
    // The rows probe the edges of each value. A seed of 4294967296 is one past the 32-bit range,
    // "10x" begins like a number but does not end as one, and "10x10" is well formed yet still
    // refused as a window size. An empty value is as wrong as a missing one, in both spellings. A
    // flag given a value is told that it takes none, and for "--bogus=1" the error quotes the name
    // without its value.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--undead"}, "--undead"},
        {{"headless"}, "headless"},
        {{"--frames", "x"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--status-every", "0"}, "--status-every"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "7.5"}, "--seed"},
        {{"--window", "12"}, "--window"},
        {{"--window", "1280x"}, "--window"},
        {{"--window", "x720"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--language"}, "--language"},
        {{"--services"}, "--services"},
        {{"--services", ""}, "--services"},
        {{"--frames="}, "--frames"},
        {{"--frames=x"}, "--frames"},
        {{"--data-dir="}, "--data-dir"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--bogus=1"}, "\"--bogus\""},
    };
    for (const auto& c : cases) {
        // Options and error are new for each row, so a mention left by an earlier row cannot
        // satisfy this one.
        engine::CommandLineOptions o;
        std::string error;
        EXPECT_FALSE(engine::ParseCommandLine(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.args[0] << ": " << error;
    }
}

// Runs the real program to see that a refusal reaches the user: the reason and the usage go to the
// error stream, and the exit status is 2.
TEST(CommandLineTest, TheExecutableRefusesAWrongCommandLineWithUsageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    };
    // The last two rows have a well-formed option whose value cannot be served: a scheme the
    // program does not know, and an http address for which it has no client.
    const std::vector<Case> cases = {{{"--nonsense"}, "unknown option \"--nonsense\""},
                                     {{"--frames", "x"}, "--frames: "},
                                     {{"--window", "12"}, "--window: "},
                                     {{"--seed", "-1"}, "--seed: "},
                                     {{"--headless", "--frames"}, "--frames needs a value"},
                                     {{"--services", "ftp://x"}, "--services: unknown scheme \"ftp\" in \"ftp://x\""},
                                     {{"--services", "http://localhost:8080"}, "no network client yet"}};
    for (const auto& c : cases) {
        auto r = RunRegolith(c.args);
        EXPECT_EQ(r.status, 2) << c.mention << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: regolith"), std::string::npos) << c.mention << "\n" << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << "the message names the option\n" << r.err;
        // Standard output carries the status lines, so a refusal must not mix its text into what a
        // script reads there.
        EXPECT_EQ(r.out, "") << c.mention;
    }
}

// The same option accepts a "sqlite:" prefix, a plain path or "memory:". Each run must reach a
// successful sign-in, which shows that the chosen store was really opened.
TEST(CommandLineTest, TheServicesOptionTakesAStoreFileByUriOrBarePathOrTheMemory) {
    testing_support::TempDir dir;
    struct Case {
        std::string services;
        std::string storeMade;  // empty: none in the data folder or beside it
    } cases[] = {
        {"sqlite:" + dir.File("by-uri.sqlite"), dir.File("by-uri.sqlite")},
        {dir.File("bare.sqlite"), dir.File("bare.sqlite")},
        {"memory:", ""},
    };
    for (const auto& c : cases) {
        // The stores lie in dir and the game's data in a folder of its own for each run. Keeping
        // the two apart lets the checks below tell the chosen store from a default one made beside
        // the data.
        testing_support::TempDir data;
        auto r = RunRegolith({"--headless", "--frames", "5", "--data-dir", data.path(), "--services", c.services});
        ASSERT_EQ(r.status, 0) << c.services << "\n" << r.err;
        if (!c.storeMade.empty()) {
            EXPECT_TRUE(engine::FileExists(c.storeMade)) << c.services;
        }
        EXPECT_FALSE(engine::FileExists(data.File("services.sqlite"))) << c.services << ": not the default store";
        // A log that cannot be read becomes an empty string, so the search below fails with a
        // message instead of reading an empty optional.
        const std::string log = engine::ReadFile(data.File("regolith.log")).value_or("");
        // The text is matched letter for letter, spelling included, so it can only change together
        // with the message in the game's log.
        EXPECT_NE(log.find("Authentication succedded"), std::string::npos) << c.services << "\n" << log;
    }
}

// A start without a display must fail like a wrong command line, with status 2 and a hint at
// --headless, and not run on in a window nobody can see.
TEST(CommandLineTest, WithoutADisplayTheGameStopsAtOnceNamingHeadless) {
    testing_support::TempDir data;
    // No X or Wayland display: SDL either fails or falls back to its invisible drivers.
    const std::vector<std::pair<std::string, std::string>> noDisplay = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    auto withX11 = noDisplay;
    // This changes the SDL_VIDEODRIVER entry, which therefore has to stay last in the list. Naming
    // x11 makes SDL try a driver that cannot open without a display, where the empty value leaves
    // the choice to SDL.
    withX11.back().second = "x11";
    for (const auto& env : {noDisplay, withX11}) {
        auto r = RunRegolith({"--frames", "30", "--data-dir", data.path()}, env);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
    // The invisible driver asked for by name still opens (tests of the window's code use it).
    auto r = RunRegolith({"--frames", "3", "--data-dir", data.path()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// The sound and display libraries' complaints about what this machine lacks stay off the console:
// every line there is the game's own.
TEST(CommandLineTest, NoSoundCardAndNoSessionLeaveTheConsoleToTheGame) {
    testing_support::TempDir data;
    // SDL's default sound drivers (ALSA tried where no sound server runs).
    auto r = RunRegolith({"--frames", "30", "--data-dir", data.path()}, {{"SDL_AUDIODRIVER", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    // With a start position of 0, rfind can only match at the very beginning, so this tests that
    // the line starts with "[", as the game's own log lines do.
    for (const auto& line : SplitLines(r.err)) EXPECT_EQ(line.rfind("[", 0), 0u) << "not the game's: " << line;
    auto log = engine::ReadFile(data.File("regolith.log")).value_or("");
    // A quiet console must not mean that nothing was recorded: the log still has its line about
    // audio.
    EXPECT_NE(log.find("Audio: "), std::string::npos) << log;
    // No display and no session folder: the one line says what to do.
    r = RunRegolith({"--frames", "30", "--data-dir", data.path()},
                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}});
    EXPECT_EQ(r.status, 2);
    auto lines = SplitLines(r.err);
    // The count must hold before lines[0] is read. It also proves that no library added a line of
    // its own.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("regolith: no display", 0), 0u) << r.err;
}

// Three runs share one set of player folders. A normal run creates the saved progress, a
// self-driving run must leave it unchanged, and a self-driving run with its own data folder must
// save there and still leave the player's file alone.
TEST(CommandLineTest, ASelfDrivingRunWritesNothingOfThePlayersUnlessADataFolderIsGiven) {
    testing_support::TempDir home;
    // The player's own folders, as a real installation has them.
    const std::vector<std::pair<std::string, std::string>> player = {{"XDG_DATA_HOME", home.path()},
                                                                     {"XDG_CONFIG_HOME", home.File("config")},
                                                                     {"XDG_STATE_HOME", home.File("state")}};
    // Without --data-dir the game keeps its files in the regolith folder under XDG_DATA_HOME. Two
    // frames are enough to get GameData.json written.
    auto r = RunRegolith({"--headless", "--frames", "2"}, player);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string playerData = home.File("regolith/GameData.json");
    auto before = engine::ReadFile(playerData);
    // If the file were missing here and later too, the comparisons below would find two empty
    // optionals equal and prove nothing.
    ASSERT_TRUE(before) << "the normal run keeps the progress in " << playerData;
    // A self-driving game that scores, converts coins and records times leaves it as it was.
    r = RunRegolith({"--headless", "--autoplay", "--frames", "6000"}, player);
    ASSERT_EQ(r.status, 0) << r.err;
    // The last line is the status at the end of the run, when the score is final.
    auto status = nlohmann::json::parse(SplitLines(r.out).back(), nullptr, false);
    // An unchanged file means something only if the run had progress to save, so the score must
    // have risen above 0.
    EXPECT_GT(status.value("score", 0), 0) << "the run played";
    EXPECT_EQ(engine::ReadFile(playerData), before);
    // Given a folder, the run keeps its progress there.
    testing_support::TempDir data;
    r = RunRegolith({"--headless", "--autoplay", "--frames", "6000", "--data-dir", data.path()}, player);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(engine::ReadFile(data.File("GameData.json")));
    // Compared with the contents from before both self-driving runs, so a change by either one
    // would show.
    EXPECT_EQ(engine::ReadFile(playerData), before);
}

// The whole output is compared, not just searched, so a log line or a second line of text would
// fail the test.
TEST(CommandLineTest, VersionPrintsTheProjectsVersionAndSucceeds) {
    auto r = RunRegolith({"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("regolith ") + REGOLITH_PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// Help that was asked for goes to standard output with status 0, while the usage shown after a
// mistake goes to the error stream with status 2. The list is kept by hand, so a new option is
// only checked once it is added here.
TEST(CommandLineTest, HelpPrintsUsageAndSucceeds) {
    auto r = RunRegolith({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: regolith"), std::string::npos);
    for (const char* option : {"--headless", "--frames", "--status-every", "--data-dir", "--language", "--seed",
                               "--autoplay", "--input-script", "--screenshot", "--window", "--fullscreen", "--services",
                               "--check-content", "--version", "REGOLITH_CONTENT_DIR"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Two runs with the same seed must print the same bytes. Each has its own data folder, because
// progress saved by the first could otherwise change the second.
TEST(CommandLineTest, AHeadlessRunPrintsTheSameStatusLineEveryTime) {
    TempDir one, two;
    auto a = RunRegolith({"--headless", "--frames", "600", "--data-dir", one.path(), "--seed", "7"});
    auto b = RunRegolith({"--headless", "--frames", "600", "--data-dir", two.path(), "--seed", "7"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    auto lines = SplitLines(a.out);
    // Without --status-every there is just the one line at the end of the run.
    ASSERT_EQ(lines.size(), 1u) << a.out;
    auto status = nlohmann::json::parse(lines[0], nullptr, false);
    // Parsing is told not to throw, so broken JSON arrives as a discarded value. That is not an
    // object, and the test stops here before it reads a member.
    ASSERT_TRUE(status.is_object()) << lines[0];
    EXPECT_EQ(status["frame"], 600);
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(engine::FileExists(one.File("regolith.log"))) << "the log's copy in the data folder";
}

// With 250 frames and a line every 100, lines come at 100 and 200, and the end adds one at 250
// although it is no multiple of 100.
TEST(CommandLineTest, StatusLinesComeEveryNFramesAndAtTheEnd) {
    TempDir data;
    auto r = RunRegolith({"--headless", "--frames", "250", "--status-every", "100", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["frame"], 100);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["frame"], 200);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["frame"], 250);
}

// The script is out of order on purpose: frame 30 comes first in the text, and its line ends in a
// carriage return as well. Indented lines are accepted too.
TEST(InputScriptTest, ReadsEveryActionInFrameOrder) {
    engine::InputScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("# a comment\n"
                "\n"
                "30 release Jump\r\n"
                "10 press Jump\n"
                "  10 axis Horizontal -0.5\n"
                "12 press LeftControl\n"
                "15 click NewGameButton\n"
                "20 call GameManager.Settings(1)\n"
                "25 screenshot out/menu.png\n",
                "s.txt", error))
        << error;
    // The nine lines hold a comment and a blank one, which leaves seven actions.
    ASSERT_EQ(s.Actions().size(), 7u);
    auto at10 = s.ActionsAt(10);
    // Actions of the same frame keep the order of the text, so the press comes before the axis.
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0]->kind, engine::ScriptAction::Kind::Press);
    EXPECT_EQ(at10[0]->name, "Jump");
    EXPECT_EQ(at10[1]->kind, engine::ScriptAction::Kind::Axis);
    EXPECT_FLOAT_EQ(at10[1]->value, -0.5f);
    // Line numbers count comments and blank lines, so they match what an editor shows: the axis
    // action stands on the fifth line.
    EXPECT_EQ(at10[1]->line, 5);
    EXPECT_EQ(s.ActionsAt(20)[0]->name, "GameManager.Settings(1)");
    EXPECT_EQ(s.ActionsAt(25)[0]->name, "out/menu.png");
    EXPECT_EQ(s.ActionsAt(30)[0]->kind, engine::ScriptAction::Kind::Release);
    // A frame without actions gives an empty list, not an error.
    EXPECT_TRUE(s.ActionsAt(11).empty());
}

// One bad line refuses the whole script, even with good lines around it.
TEST(InputScriptTest, ABadLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* mention;
    };
    // Frames count from 1, so 0 is refused like a word. The nan rows matter because every ordered
    // comparison with NaN is false: a check written as "below -1 or above 1" would let it through.
    // Names of buttons, keys and axes are checked while reading, not when their frame comes.
    for (Case c :
         {Case{"press Jump", "frame number"}, Case{"0 press Jump", "frame number"},
          Case{"x1 press Jump", "frame number"}, Case{"5 jump", "unknown action"}, Case{"5 press", "press needs"},
          Case{"5 press Nothing", "Nothing"}, Case{"5 press Jump Fire1", "press needs"},
          Case{"5 release", "release needs"}, Case{"5 axis Sideways 0.5", "Sideways"},
          Case{"5 axis Horizontal 2", "-1 to 1"}, Case{"5 axis Horizontal left", "left"},
          Case{"5 axis Horizontal nan", "-1 to 1"}, Case{"5 axis Vertical -nan", "-1 to 1"},
          Case{"5 axis Horizontal inf", "-1 to 1"}, Case{"5 axis Horizontal", "axis needs"},
          Case{"5 click", "click needs"}, Case{"5 call", "call needs"}, Case{"5 screenshot", "screenshot needs"}}) {
        engine::InputScript s;
        std::string error;
        // A header, a good action and a blank line come first, which puts the bad line at number
        // 4, the number the error must begin with.
        std::string text = std::string("# header\n1 press Jump\n\n") + c.line + "\n9 release Jump\n";
        EXPECT_FALSE(s.Parse(text, "play.txt", error)) << c.line;
        EXPECT_EQ(error.rfind("play.txt:4: ", 0), 0u) << c.line << ": " << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.line << ": " << error;
    }
}

TEST(InputScriptTest, TheExecutableRefusesABadScriptNamingTheLine) {
    TempDir dir;
    const std::string script = dir.File("play.txt");
    ASSERT_TRUE(engine::WriteFileAtomic(script, "1 press Jump\n2 wiggle\n"));
    auto r = RunRegolith({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--input-script", script});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":2:"), std::string::npos) << r.err;

    // A script that does not exist is refused by name; running without any input would hide the
    // mistake.
    auto missing = RunRegolith(
        {"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--input-script", dir.File("none.txt")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;

    // A folder, and a device that never ends, are not scripts: clear errors, not an empty script
    // or a game that reads until memory runs out.
    for (std::string notAScript : {dir.path(), std::string("/dev/zero")}) {
        auto r2 =
            RunRegolith({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--input-script", notAScript});
        EXPECT_EQ(r2.status, 2) << notAScript;
        EXPECT_NE(r2.err.find("--input-script: " + notAScript), std::string::npos) << r2.err;
    }

    // The same path with good contents now runs, so the refusal above came from the text of the
    // script. The last action is at frame 4, inside the 5 frames of the run.
    ASSERT_TRUE(engine::WriteFileAtomic(script, "1 press Jump\n3 release Jump\n4 axis Vertical 1\n"));
    auto good = RunRegolith({"--headless", "--frames", "5", "--data-dir", dir.File("data"), "--input-script", script});
    EXPECT_EQ(good.status, 0) << good.err;
}

}  // namespace
