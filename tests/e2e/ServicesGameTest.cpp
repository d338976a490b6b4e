// The game services in the whole game: the two services screens over the menu, a signed-in
// self-driving game whose final score reaches the leaderboards, and two installations (two data
// directories, one store) played by the executable in turns and then at the same time.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/ui/RectTransform.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "ui/AchievementsPanel.h"
#include "ui/LeaderboardsPanel.h"

#include "vehicle/Player.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace {

// A client of its own on STORE: another device, or a reader of the store.
struct StoreClient {
    // The client gets an engine of its own without the game's systems, because its answers arrive
    // while frames run. The constructor runs two frames after signing in, so that a new client can
    // be used at once.
    StoreClient(const std::string& store, const std::string& player, const std::string& installation) {
        testing_support::TestEngineOptions o;
        o.systems = false;
        e = testing_support::MakeEngine(o);
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.services = store;
        c.player = player;
        c.installation = installation;
        // Only the leaderboards among the known ids are registered; achievements are skipped
        // because this client reports and reads scores and the saved game.
        for (const char* name : GPGSIds::Names())
            if (GPGSIds::IsLeaderboard(name)) c.leaderboards.push_back(GPGSIds::Get(name));
        client.Initialize(*e, c);
        client.Authenticate(nullptr);
        e->RunFrames(2);
    }
    // No callback is passed, so a refused score is not noticed here; a test sees it when the board
    // is read back.
    void Score(const std::string& board, std::int64_t score) {
        client.ReportScore(board, score, nullptr);
        e->RunFrames(2);
    }
    // The callback writes into a local by reference, so the answer must arrive within the two
    // frames run before the return. Without an answer the result stays empty, with no score in
    // mine.
    engine::LeaderboardScores Scores(const std::string& board) {
        engine::LeaderboardScores out;
        client.LoadScores(board, 10, [&](bool, engine::LeaderboardScores s) { out = std::move(s); });
        e->RunFrames(2);
        return out;
    }
    // The cloud copy now, without resolving anything in this reader's favour.
    std::optional<CustomData> Cloud() {
        // Stays empty when there is no readable record. Callers that want a starting point then
        // fall back on a default CustomData.
        std::optional<CustomData> out;
        client.OpenWithManualConflictResolution(
            PlayGamesScript::SAVE_NAME, engine::DataSource::ReadNetworkOnly, true, nullptr,
            [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& m) {
                // The read can only be asked for once the open has answered with its metadata, so
                // two requests run one after the other. That is why four frames follow instead of
                // the two a single request gets.
                client.ReadBinaryData(m, [&](engine::SavedGameRequestStatus, const engine::Bytes& b) {
                    CustomData d;
                    std::string why;
                    // Only text that parses as a whole record is handed out, so a caller that gets
                    // a value also knows that the cloud copy was not torn.
                    if (CustomData::FromText(std::string(b.begin(), b.end()), d, why)) out = d;
                });
            });
        e->RunFrames(4);
        return out;
    }
    // Declared before the client so that it is destroyed after it: the client was initialised with
    // this engine and must not outlive it.
    std::unique_ptr<engine::Engine> e;
    engine::GameServices client;
};

// Starts the game on a temporary data directory. The start is a method and not a SetUp, since one
// test must write its settings file first and another needs the self-driving game.
class ServicesGameTest : public ::testing::Test {
protected:
    void StartGame(bool autoplay = false) {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        options.autoplay = autoplay;
        e = testing_support::MakeEngine(options);
        // Must come before the scene is loaded, so that the start already finds the consent
        // answered.
        e->settings().SetInt("GDPR", 0);  // the consent was given on an earlier start
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        e->LoadScene(*scene);
        // Gives the loaded scene a few frames to start up and sign in before the panels are looked
        // up and a test asks for the services.
        e->RunFrames(6);
        achievements = e->FindObjectOfType<AchievementsPanel>();
        leaderboards = e->FindObjectOfType<LeaderboardsPanel>();
        ASSERT_TRUE(achievements && leaderboards);
    }
    // The game keeps its store at this path when none is named, so a StoreClient opened on it
    // shares the boards of the running game.
    std::string Store() const { return engine::JoinPath(data.path(), "services.sqlite"); }
    std::string Text(engine::GameObject* row, const char* child) {
        engine::GameObject* o = row ? row->FindChild(child) : nullptr;
        auto* l = o ? o->GetComponent<engine::TextLabel>() : nullptr;
        return l ? l->DrawnText() : "<none>";
    }
    // Does nothing unless REGOLITH_UI_SHOTS names a directory; then the shot "leaderboards" is
    // saved there as services_leaderboards.png.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("REGOLITH_UI_SHOTS")) {
            EXPECT_TRUE(
                e->GetSystem<engine::Renderer>()->SaveScreenshot(std::string(dir) + "/services_" + name + ".png"));
        }
    }

    // Declared first and so destroyed last: the directory is still there while the engine shuts
    // down.
    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    // Borrowed from the scene and filled by StartGame; both are null before it and valid only
    // while the engine lives.
    AchievementsPanel* achievements = nullptr;
    LeaderboardsPanel* leaderboards = nullptr;
};

TEST_F(ServicesGameTest, TheAchievementsScreenShowsEveryAchievementAndLeavesWithEscape) {
    StartGame();
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*e));
    // Three steps of one each must add up: the row below shows 3 / 10 and fills three tenths of
    // its bar.
    for (int i = 0; i < 3; ++i) PlayGamesScript::IncrementAchievementByName(*e, "achievement_tank_killer_bronze", 1);
    PlayGamesScript::AchievementUnlockedByName(*e, "achievement_mission_completed_on_map_city");
    // Lets the services take in the steps and the unlock before the screen asks for the list.
    e->RunFrames(2);
    e->operations().Invoke(*e, "PlayGamesScript.ShowAchievementsUI");
    EXPECT_FALSE(achievements->IsOpen()) << "the services answer in a later frame";
    e->RunFrames(3);
    ASSERT_TRUE(achievements->IsOpen());
    Shot("achievements");
    engine::GameObject* list = achievements->list.get();
    ASSERT_EQ(list->childCount(), 22);
    // Rows are looked up by position, 0 for the first tank achievement and 17 for the city
    // mission. Changing the order of the achievements moves them and needs new indices here.
    engine::GameObject* tank = list->GetChild(0);
    EXPECT_EQ(Text(tank, "Name"), "Tank Killer: Bronze");
    EXPECT_EQ(Text(tank, "Description"), "Destroy 10 tanks.");
    EXPECT_EQ(Text(tank, "Steps"), "3 / 10");
    EXPECT_EQ(Text(tank, "Mark"), "");
    const float bar = tank->FindChild("Bar")->GetComponent<engine::RectTransform>()->size().x;
    const float fill = tank->FindChild("Bar")->FindChild("Fill")->GetComponent<engine::RectTransform>()->size().x;
    EXPECT_FLOAT_EQ(fill, bar * 0.3f);
    engine::GameObject* city = list->GetChild(17);
    EXPECT_EQ(Text(city, "Name"), "Mission Complete: City");
    EXPECT_EQ(Text(city, "Mark"), "Unlocked");
    EXPECT_FALSE(city->FindChild("Bar")->activeSelf()) << "a standard achievement has no bar";
    // Just the city mission counts: the tank achievement has progress but is not finished.
    EXPECT_EQ(achievements->summary.get()->text, "Unlocked: 1 / 22");
    // No two rows overlap, and every row lies inside the screen's box.
    std::vector<engine::UIRect> rects;
    for (int i = 0; i < list->childCount(); ++i) rects.push_back(engine::RectTransform::RectOf(*list->GetChild(i)));
    const engine::UIRect box = engine::RectTransform::RectOf(*list->parent());
    // Touching the edge of the box still counts as inside.
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto& a = rects[i];
        EXPECT_TRUE(a.x >= box.x && a.y >= box.y && a.x + a.width <= box.x + box.width &&
                    a.y + a.height <= box.y + box.height)
            << "row " << i;
        // Starting at i + 1 compares each pair once and no row with itself; 22 rows give 231
        // pairs.
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const auto& b = rects[j];
            // The comparisons are strict, so rows that share an edge pass: a row from 0 to 40 and
            // the next from 40 do not overlap, since 40 < 40 is false.
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                << "rows " << i << " and " << j;
        }
    }
    // The key is held for one full frame and released for another, so that the game sees one
    // complete press.
    e->input().SetKey(engine::Key::Escape, true);
    e->RunFrames(1);
    e->input().SetKey(engine::Key::Escape, false);
    e->RunFrames(1);
    EXPECT_FALSE(achievements->IsOpen());
    EXPECT_FALSE(PlayGamesScript::IsShowingUI(*e));
    EXPECT_FALSE(e->app().QuitRequested()) << "the screen took the Escape; the menu behind did not quit";
    EXPECT_EQ(e->Get<Regolith::GameManager>()->StateName(), "menu");
}

TEST_F(ServicesGameTest, TheLeaderboardsScreenPagesThroughTheBoardsWithEveryProfileAndThePlayersRank) {
    StartGame();
    const std::string classic = GPGSIds::Get("leaderboard_map_classic");
    // The player's 500 will lie between the 900 and the 120 reported below, which makes the
    // expected rank 2 of 3.
    PlayGamesScript::AddScoreToLeaderboard(*e, classic, 500);
    e->RunFrames(2);
    // Each client is a temporary that is gone at the end of its statement, so its score must have
    // reached the store within the frames Score runs.
    StoreClient(Store(), "Luna", "luna-phone").Score(classic, 900);
    StoreClient(Store(), "Orbit", "orbit-phone").Score(classic, 120);
    e->operations().Invoke(*e, "PlayGamesScript.ShowLeaderboardUI");
    e->RunFrames(3);
    ASSERT_TRUE(leaderboards->IsOpen());
    Shot("leaderboards");
    // With a single board, next and previous would lead back to the same one and the paging below
    // would prove nothing.
    ASSERT_GE(leaderboards->Boards().size(), 2u);
    EXPECT_EQ(leaderboards->boardName.get()->text, "Map: Classic");
    engine::GameObject* lines = leaderboards->rows.get();
    ASSERT_GE(lines->childCount(), 3);
    EXPECT_EQ(Text(lines->GetChild(0), "Player"), "Luna");
    EXPECT_EQ(Text(lines->GetChild(0), "Score"), "900");
    EXPECT_EQ(Text(lines->GetChild(1), "Player"), "Player");
    EXPECT_EQ(Text(lines->GetChild(1), "Rank"), "2");
    EXPECT_EQ(Text(lines->GetChild(2), "Player"), "Orbit");
    EXPECT_EQ(leaderboards->yourRank.get()->text, "Your rank: 2 / 3   (500)");
    ASSERT_TRUE(e->uiClick("LeaderboardsNextButton"));
    e->RunFrames(1);
    EXPECT_EQ(leaderboards->boardName.get()->text, "Map: City");
    EXPECT_EQ(leaderboards->yourRank.get()->text, "No score yet");
    EXPECT_FALSE(lines->GetChild(0)->activeSelf()) << "an empty board shows no lines";
    // Two steps back from the second board: the first returns to Map: Classic, the second goes
    // past the start and wraps to the last board.
    ASSERT_TRUE(e->uiClick("LeaderboardsPreviousButton"));
    ASSERT_TRUE(e->uiClick("LeaderboardsPreviousButton"));
    e->RunFrames(1);
    EXPECT_EQ(leaderboards->Current(), static_cast<int>(leaderboards->Boards().size()) - 1) << "round to the last";
    ASSERT_TRUE(e->uiClick("LeaderboardsCloseButton"));
    e->RunFrames(1);
    EXPECT_FALSE(leaderboards->IsOpen());
}

TEST_F(ServicesGameTest, SignedOutTheServicesScreensDoNotOpen) {
    // Written before StartGame because the sign-in happens during the start; setting it afterwards
    // would find the player signed in already.
    engine::WriteFileAtomic(engine::JoinPath(data.path(), "settings.json"),
                            R"({"version": 1, "values": {"ServicesOffline": 1, "GDPR": 0}})");
    StartGame();
    EXPECT_FALSE(PlayGamesScript::IsAuthenticated(*e));
    engine::LogCapture log;
    e->operations().Invoke(*e, "PlayGamesScript.ShowAchievementsUI");
    e->operations().Invoke(*e, "PlayGamesScript.ShowLeaderboardUI");
    // The same wait after which the screens are open in the tests above, so a closed screen here
    // means a refusal and not a late answer.
    e->RunFrames(3);
    EXPECT_FALSE(achievements->IsOpen());
    EXPECT_FALSE(leaderboards->IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "needs a signed-in player"));
}

TEST_F(ServicesGameTest, ASignedInSelfDrivingGameEndsWithItsScoreOnBothLeaderboards) {
    StartGame(true);
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*e));
    const std::string mapBoard = GPGSIds::Get("leaderboard_map_classic");
    const std::string vehicleBoard = GPGSIds::Get("leaderboard_regolith");
    // Capturing starts before the game is played, since the final score is known only from the
    // line logged when it is reported.
    engine::LogCapture log;
    // The map board's id is part of the pattern, so the score reported to the vehicle's board does
    // not match. The digits are the one captured group.
    const std::regex reported("PlayGamesScript\\.AddScoreToLeaderboard\\(" + mapBoard + ", (\\d+)\\)");
    // An optional and not a plain number, so that a final score of 0 also ends the loop.
    std::optional<long long> finalScore;
    // At most 120 rounds of 500 frames, 60000 in all; the loop ends after the first round whose
    // log holds the score.
    for (int i = 0; i < 120 && !finalScore; ++i) {
        // The hit after this falls in rounds 11, 23 and so on up to 119: one every 6000 frames,
        // ten at most. A player that is not there at that moment is skipped.
        e->RunFrames(500);
        // The self-driving vehicle rarely dies by itself: it is hit now and then, so the game ends.
        if (i % 12 == 11)
            if (Player* p = e->FindObjectOfType<Player>()) p->OnHit();
        for (const auto& l : log.Lines()) {
            std::smatch m;
            if (std::regex_search(l.text, m, reported)) finalScore = std::stoll(m[1]);
        }
    }
    ASSERT_TRUE(finalScore) << "no game over in 60000 frames";
    // Lets both reported scores reach the store before another client reads them.
    e->RunFrames(2);
    // Signs in under the same player name as the game but as another installation, so "mine" on
    // each board is the score the game reported.
    StoreClient reader(Store(), "Player", "reader");
    auto map = reader.Scores(mapBoard);
    auto vehicle = reader.Scores(vehicleBoard);
    ASSERT_TRUE(map.mine && vehicle.mine);
    EXPECT_EQ(map.mine->score, *finalScore);
    EXPECT_EQ(vehicle.mine->score, *finalScore);
    // The kill achievements advanced (the self-driving vehicle shoots what it meets).
    int steps = 0;
    // Filled by the callback during the next two frames; it must not be read before them.
    std::vector<engine::AchievementState> list;
    engine::GameServicesOf(*e).LoadAchievements([&](bool, auto l) { list = std::move(l); });
    e->RunFrames(2);
    for (const auto& a : list)
        if (a.id.find("killer_bronze") != std::string::npos || a.id.find("destroyer_bronze") != std::string::npos)
            steps += a.currentSteps;
    EXPECT_GT(steps, 0);
    // The file is searched as plain text, so the pattern must match its exact spacing, with none
    // after the colon.
    const std::string analytics = engine::ReadFile(engine::JoinPath(data.path(), "analytics.jsonl")).value_or("");
    EXPECT_NE(analytics.find("\"event\":\"game_over\""), std::string::npos) << analytics;
}

// ---------------------------------------------------------------- two installations

// One run of the executable on DATA with the shared STORE; returns its exit status.
pid_t Launch(const std::string& data, const std::string& store, const std::string& script, int frames,
             std::uint32_t seed) {
    // From here two processes run: the child becomes the game and the parent returns with its pid
    // at once. Launch does not wait, which is what lets two games run side by side.
    pid_t pid = ::fork();
    if (pid == 0) {
        const std::string out = engine::JoinPath(data, "stdout.txt");
        // Both streams go to one file in the data directory. On failure the child leaves with
        // _exit, which skips the exit handlers and buffered output it inherited from the test
        // process.
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(out.c_str(), "a", stderr)) ::_exit(127);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Owns the argument strings that argv points into, so it must stay unchanged until execv
        // has been called.
        std::vector<std::string> args = {
            REGOLITH_EXECUTABLE,  "--headless", "--frames", std::to_string(frames), "--seed",
            std::to_string(seed), "--data-dir", data,       "--services",           store,
            "--input-script",     script};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Blocks until the process ends. A run killed by a signal gives -1, so a crash can't pass for
// status 0; 127 means that the child could not redirect its output or start the program.
int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Device {
    std::string data;
    std::uint32_t seed;
    // Empty before the first run, when there is no file yet. A file that is there but does not
    // parse fails the test through the expectation.
    std::optional<CustomData> Local() const {
        CustomData d;
        std::string why;
        auto text = engine::ReadFile(engine::JoinPath(data, "GameData.json"));
        if (!text) return std::nullopt;
        EXPECT_TRUE(CustomData::FromText(*text, d, why)) << data << ": " << why;
        return d;
    }
    std::string Log() const { return engine::ReadFile(engine::JoinPath(data, "regolith.log")).value_or(""); }
};

TEST(TwoInstallationsTest, TwoDevicesOnOneStoreInTurnsThenAtOnceFollowTheMergeRulesAndLoseNothing) {
    testing_support::TempDir dir;
    const std::string store = dir.File("shared.sqlite");
    // Two games a run: start, fire now and then (a dead vehicle restarts on fire), game over, menu.
    const std::string script = dir.File("play.txt");
    {
        // The stream lives in a block of its own, so the script is closed and complete on disk
        // before a game reads it.
        std::ofstream s(script);
        // The first game starts at frame 10 and fires from 300 to 4350, every 150 frames with 20
        // held. The second does the same 4500 frames later, its last release at 8870, which leaves
        // 630 of the 9500 frames to finish and save.
        for (int game : {0, 4500}) {
            s << game + 10 << " call GameManager.NewGame\n";
            for (int f = game + 300; f < game + 4400; f += 150)
                s << f << " press Fire1\n" << f + 20 << " release Fire1\n";
        }
    }
    // The seeds differ, so the two devices do not play the same random sequence.
    Device a{dir.File("phone"), 3};
    Device b{dir.File("tablet"), 9};
    for (const Device* d : {&a, &b}) {
        engine::MakeDirectories(d->data);
        // The consent was given on an earlier start.
        engine::WriteFileAtomic(engine::JoinPath(d->data, "settings.json"), R"({"version": 1, "values": {"GDPR": 0}})");
    }
    // Kept through all runs as a further client on the store; it looks at the cloud copy between
    // them and never writes a record.
    StoreClient reader(store, "Player", "reader");

    std::uint64_t lastCloud = 0;
    // Keyed by data directory. A device not seen yet reads as 0, so its first comparison can't
    // fail.
    std::map<std::string, std::uint64_t> lastLocal;
    std::map<std::string, int> lastCoins;
    // One turn of DEVICE: its start merges by the rules, and afterwards nothing went backwards.
    auto turn = [&](Device& d, bool firstEver) {
        // Both records are read before the launch, because the run overwrites them and the merge
        // is judged by what it found. A missing record counts as a default one.
        const auto localBefore = d.Local().value_or(CustomData());
        const auto cloudBefore = reader.Cloud().value_or(CustomData());
        ASSERT_EQ(Wait(Launch(d.data, store, script, 9500, d.seed)), 0) << d.Log();
        const std::string log = d.Log();
        const auto local = d.Local();
        ASSERT_TRUE(local) << "the run saved its record";
        EXPECT_NE(log.find("Authentication succedded"), std::string::npos);
        // The expected log lines are rebuilt with the counters read above. They must match the
        // game's text letter by letter, its spelling included.
        const std::string first = "First time: cloud data (" + std::to_string(cloudBefore.updated) +
                                  ") > local data (" + std::to_string(localBefore.updated) + ")";
        const std::string later = "Not fist time: local data (" + std::to_string(localBefore.updated) +
                                  ") > cloud data (" + std::to_string(cloudBefore.updated) + ")";
        // The record the run started from, by the merge rules.
        int startCoins = cloudBefore.coins;
        // On a device's first start the cloud record is taken when its counter is higher. The
        // first device finds no cloud copy, so the line must be absent; the second meets the
        // record the first one left.
        if (firstEver) {
            EXPECT_EQ(log.find(first) != std::string::npos, cloudBefore.updated > localBefore.updated) << first;
        } else if (localBefore.updated > cloudBefore.updated) {
            // On a later start the device keeps its own record only when its counter is strictly
            // higher, so the coins are then counted from the local record and not from the
            // cloud's.
            EXPECT_NE(log.find(later), std::string::npos) << later;
            startCoins = localBefore.coins;
        } else {
            // With equal counters, or a newer cloud copy, the line about the local record must not
            // appear and the cloud's coins stay the starting point.
            EXPECT_EQ(log.find("Not fist time"), std::string::npos);
        }
        EXPECT_GT(local->coins, startCoins) << "two games were played and paid on the record the merge chose";
        EXPECT_NE(log.find("Written to the cloud was succesful"), std::string::npos);
        EXPECT_EQ(log.find("Written to the cloud was unsuccesful"), std::string::npos);
        const auto cloud = reader.Cloud();
        ASSERT_TRUE(cloud) << "the cloud copy is a whole record";
        EXPECT_GE(cloud->updated, lastCloud) << "the cloud counter never goes back";
        EXPECT_GE(local->updated, lastLocal[d.data]) << "the local counter never goes back";
        EXPECT_GE(cloud->coins, lastCoins["cloud"]) << "no coins lost in the cloud";
        // The marks move only after the comparisons above; moved earlier, each value would be
        // compared with itself.
        lastCloud = cloud->updated;
        lastLocal[d.data] = local->updated;
        lastCoins["cloud"] = cloud->coins;
        // The cloud holds what the last cloud save of this device had: its coins (earned coins are
        // saved at once) and a counter just below the local one's saves.
        EXPECT_EQ(cloud->coins, local->coins);
        EXPECT_LT(cloud->updated, local->updated);
    };
    // The first turn finds an empty cloud and the second the first device's record. In the last
    // two, each device comes back with its own record after the other has played in between.
    turn(a, true);
    turn(b, true);
    turn(a, false);
    turn(b, false);

    // At the same time: both run against the store at once; neither fails on a locked store.
    const auto localA = a.Local(), localB = b.Local();
    // A fresh reading after the four turns, the floor for the checks on the cloud at the end.
    const auto cloudBefore = reader.Cloud();
    ASSERT_TRUE(localA && localB && cloudBefore);
    // Both are launched before either is waited for, so that they overlap. The seeds become 4 and
    // 10, which gives other games than in the turns.
    pid_t pa = Launch(a.data, store, script, 9500, a.seed + 1);
    pid_t pb = Launch(b.data, store, script, 9500, b.seed + 1);
    ASSERT_EQ(Wait(pa), 0) << a.Log();
    ASSERT_EQ(Wait(pb), 0) << b.Log();
    for (const Device* d : {&a, &b}) {
        const std::string log = d->Log();
        EXPECT_EQ(log.find("TimeoutError"), std::string::npos) << d->data;
        EXPECT_EQ(log.find("Written to the cloud was unsuccesful"), std::string::npos) << d->data;
        EXPECT_EQ(log.find("Game services: no store"), std::string::npos) << d->data;
    }
    // Read only after both processes have ended, when neither can still be writing its record.
    const auto endA = a.Local(), endB = b.Local();
    const auto cloud = reader.Cloud();
    ASSERT_TRUE(endA && endB && cloud) << "no record torn";
    EXPECT_GE(endA->updated, localA->updated);
    EXPECT_GE(endB->updated, localB->updated);
    EXPECT_GE(cloud->updated, cloudBefore->updated);
    EXPECT_GE(cloud->coins, cloudBefore->coins) << "the cloud never lost coins";
    // Each device kept at least what it started with, and the cloud holds one of the two.
    EXPECT_GT(endA->coins, localA->coins);
    // Strictly more on both sides: a device must keep what it earned even when the cloud ends up
    // with the other one's record.
    EXPECT_GT(endB->coins, localB->coins);
    // The cloud keeps one whole record and does not add the two up: devices that end with 300 and
    // 420 coins leave 300 or 420 there, not 720.
    EXPECT_TRUE(cloud->coins == endA->coins || cloud->coins == endB->coins)
        << cloud->coins << " vs " << endA->coins << " and " << endB->coins;
}

}  // namespace
