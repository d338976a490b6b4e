// The store file held by another installation (a second connection in a long write transaction):
// frames go on, the answers come once it is free, a request held past its limit fails with the
// reason and the next one tries again, and closing the game does not wait for it. Also: a store
// file of the current format, written by hand, is read as it is.
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/GameServices.h"
#include "services/ServicesTestKit.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using engine::GameServicesConfig;
using engine::SavedGameMetadata;
using engine::SavedGameRequestStatus;
using services_tests::Installation;
using services_tests::InstallationConfig;
using services_tests::S;
using services_tests::StoredSteps;
using Clock = std::chrono::steady_clock;

namespace {

// Another installation in the middle of a long write: its connection holds the store's write
// lock until released.
class StoreHold {
public:
    explicit StoreHold(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~StoreHold() { Release(); }
    StoreHold(const StoreHold&) = delete;
    StoreHold& operator=(const StoreHold&) = delete;
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteBackendTest : public ::testing::Test {
protected:
    // A store with a signed-in profile and a saved game, as a game left it.
    void MakeStore() {
        Installation first(store, "first");
        ASSERT_TRUE(first.SignIn());
        ASSERT_EQ(first.Commit(first.Open(), "saved before"), 1u);
    }
    testing_support::TempDir dir;
    std::string store = dir.File("services.sqlite");
};

// For three seconds the store is held while two games run frames with requests in flight (one
// signed in before, one started meanwhile). Each Frame call is timed: none may take 20 ms, which
// only a wait for the store could cost (the engines are headless, without drawing). Every answer
// comes after the store is free again. In a windowed game the bound holds for every frame; in a
// headless one a frame waits for work that can go on (not for a held store), so after the store
// is free its frames may take as long as the work they wait for.
TEST_F(SqliteBackendTest, AStoreHeldByAnotherInstallationNeverHoldsUpAFrameAndTheAnswersComeAfterIt) {
    using Timing = GameServicesConfig::Timing;
    for (Timing timing : {Timing::Headless, Timing::Windowed}) {
        SCOPED_TRACE(timing == Timing::Headless ? "headless" : "windowed");
        testing_support::TempDir folder;
        store = folder.File("services.sqlite");
        MakeStore();
        GameServicesConfig c = InstallationConfig(store, "A");
        c.timing = timing;
        c.busyLimit = 60s;  // far past the hold: the requests wait it out
        Installation a(c);
        std::optional<bool> signedIn;
        a.client.Authenticate([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(a.FramesUntil([&] { return signedIn.has_value(); }));
        ASSERT_TRUE(*signedIn);

        engine::LogCapture log;
        auto hold = std::make_unique<StoreHold>(store);
        const auto held = Clock::now();
        struct Answer {
            std::string what;
            bool ok;
            Clock::time_point when;
        };
        std::vector<Answer> answers;
        auto note = [&](std::string what) {
            return [&answers, what](bool ok) { answers.push_back({what, ok, Clock::now()}); };
        };
        a.client.ReportScore("board", 42, note("score"));
        for (int i = 0; i < 3; ++i) a.client.IncrementAchievement("kills", 1, nullptr);
        a.client.IncrementAchievement("kills", 1, note("kills"));
        a.client.OpenWithManualConflictResolution(
            "Regolith", engine::DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
                answers.push_back({"open", s == SavedGameRequestStatus::Success, Clock::now()});
                if (s == SavedGameRequestStatus::Success)
                    a.client.CommitUpdate(
                        m, {}, services_tests::B("saved while held"),
                        [&](SavedGameRequestStatus w, const SavedGameMetadata&) {
                            answers.push_back({"commit", w == SavedGameRequestStatus::Success, Clock::now()});
                        });
            });
        // A game started while the store is held: it opens the store (it has its tables) and signs
        // in once it may write.
        GameServicesConfig bc = InstallationConfig(store, "B", "Bea");
        bc.timing = timing;
        bc.busyLimit = 60s;
        Installation b(bc);
        b.client.Authenticate(note("sign-in of a game started meanwhile"));

        Clock::duration longestHeld{}, longestAfter{};
        auto frame = [&](Installation& i, Clock::duration& longest) {
            const auto t0 = Clock::now();
            i.e->Frame(engine::Engine::kHeadlessFrameTime);
            longest = std::max(longest, Clock::now() - t0);
        };
        int framesHeld = 0;
        while (Clock::now() - held < 3s) {
            frame(a, longestHeld);
            frame(b, longestHeld);
            ++framesHeld;
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(answers.empty()) << "an answer came while the store was held: " << answers.front().what;
        EXPECT_GT(framesHeld, 100) << "the frames went on";
        hold->Release();
        const auto released = Clock::now();
        const size_t expected = 5;
        while (answers.size() < expected && Clock::now() - released < 20s) {
            frame(a, longestAfter);
            frame(b, longestAfter);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(answers.size(), expected);
        for (const auto& answer : answers) {
            EXPECT_TRUE(answer.ok) << answer.what;
            EXPECT_GT(answer.when, released) << answer.what;
        }
        EXPECT_LT(longestHeld, 20ms) << std::chrono::duration<double, std::milli>(longestHeld).count() << " ms";
        if (timing == Timing::Windowed) {
            EXPECT_LT(longestAfter, 20ms) << std::chrono::duration<double, std::milli>(longestAfter).count() << " ms";
        }
        EXPECT_TRUE(a.client.IsAuthenticated());
        EXPECT_TRUE(b.client.IsAuthenticated());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "failed")) << "nothing timed out";
        EXPECT_EQ(StoredSteps(store, "kills"), 4);
        Installation reader(store, "reader");
        ASSERT_TRUE(reader.SignIn());
        EXPECT_EQ(reader.Read(reader.Open()), "saved while held");
    }
}

TEST_F(SqliteBackendTest, AStoreHeldPastTheBusyLimitFailsTheRequestWithTheReasonAndTheNextOneTriesAgain) {
    MakeStore();
    GameServicesConfig c = InstallationConfig(store, "A");
    c.busyLimit = 200ms;
    Installation a(c);
    ASSERT_TRUE(a.SignIn());
    {
        StoreHold hold(store);
        engine::LogCapture log;
        std::optional<bool> scored;
        std::optional<SavedGameRequestStatus> opened;
        a.client.ReportScore("board", 5, [&](bool ok) { scored = ok; });
        a.client.OpenWithManualConflictResolution(
            "Regolith", engine::DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](SavedGameRequestStatus s, const SavedGameMetadata&) { opened = s; });
        ASSERT_TRUE(a.FramesUntil([&] { return scored && opened; }));
        EXPECT_FALSE(*scored);
        EXPECT_EQ(*opened, SavedGameRequestStatus::TimeoutError);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "Game services: report score to board failed: the store sqlite:" + store +
                                     " stayed held by another installation for 0.2 s; the next request tries again"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Game services: open Regolith failed"));
        EXPECT_TRUE(a.client.IsAuthenticated()) << "the services stay on";
    }
    EXPECT_TRUE(a.Call([&](auto cb) { a.client.ReportScore("board", 6, cb); })) << "the store is free again";
    EXPECT_EQ(a.Commit(a.Open(), "after"), 2u);
}

TEST_F(SqliteBackendTest, ClosingTheGameWhileTheStoreIsHeldDoesNotWaitForIt) {
    MakeStore();
    GameServicesConfig c = InstallationConfig(store, "A");
    c.busyLimit = 60s;
    auto a = std::make_unique<Installation>(c);
    ASSERT_TRUE(a->SignIn());
    StoreHold hold(store);
    bool answered = false;
    for (int i = 0; i < 3; ++i) a->client.IncrementAchievement("kills", 1, nullptr);
    a->client.ReportScore("board", 9, [&](bool) { answered = true; });
    a->Frames(5);  // the worker is trying the held store now
    const auto t0 = Clock::now();
    a.reset();
    const auto took = Clock::now() - t0;
    EXPECT_LT(took, 5s) << "the close waited for the store (its busy limit is 60 s)";
    EXPECT_FALSE(answered) << "nothing is answered once the game closes";
    hold.Release();
    EXPECT_EQ(StoredSteps(store, "kills"), 0) << "the steps were dropped whole";
}

TEST_F(SqliteBackendTest, ClosingTheGameStillWritesWhatItsLastFrameAsked) {
    MakeStore();
    {
        Installation a(store, "A");
        ASSERT_TRUE(a.SignIn());
        a.Frames(1);
        a.e->Post([&] {
            for (int i = 0; i < 5; ++i) a.client.IncrementAchievement("kills", 1, nullptr);
        });
        a.Frames(1);  // the last frame asks; the game closes before the next one
    }
    EXPECT_EQ(StoredSteps(store, "kills"), 5);
}

// The store's format as games before this one wrote it, made here with SQL of its own: it is read
// as it is and written on.
TEST_F(SqliteBackendTest, AStoreFileOfTheCurrentFormatIsReadAsItIs) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        const char* sql = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE players(name TEXT PRIMARY KEY, created_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE saved_games(player TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL, data BLOB NOT NULL,
  description TEXT NOT NULL DEFAULT '', played_ms INTEGER NOT NULL DEFAULT 0,
  modified_ms INTEGER NOT NULL DEFAULT 0, writer TEXT NOT NULL DEFAULT '', PRIMARY KEY(player, name));
CREATE TABLE saved_game_bases(player TEXT NOT NULL, name TEXT NOT NULL, installation TEXT NOT NULL,
  version INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(player, name, installation));
CREATE TABLE saved_game_history(player TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL,
  data BLOB NOT NULL, writer TEXT NOT NULL, modified_ms INTEGER NOT NULL, PRIMARY KEY(player, name, version));
CREATE TABLE achievements(player TEXT NOT NULL, id TEXT NOT NULL, steps INTEGER NOT NULL DEFAULT 0,
  unlocked INTEGER NOT NULL DEFAULT 0, updated_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(player, id));
CREATE TABLE scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,
  updated_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(leaderboard, player));
PRAGMA user_version=1;
INSERT INTO players VALUES('Player', 0);
INSERT INTO saved_games VALUES('Player', 'Regolith', 7, CAST('{"updated":7}' AS BLOB), 'seven', 1234,
  1700000000000, 'phone');
INSERT INTO saved_game_bases VALUES('Player', 'Regolith', 'A', 6, CAST('{"updated":6}' AS BLOB));
INSERT INTO saved_game_history VALUES('Player', 'Regolith', 6, CAST('{"updated":6}' AS BLOB), 'A', 1600000000000);
INSERT INTO saved_game_history VALUES('Player', 'Regolith', 7, CAST('{"updated":7}' AS BLOB), 'phone',
  1700000000000);
INSERT INTO achievements VALUES('Player', 'kills', 4, 0, 0);
INSERT INTO achievements VALUES('Player', 'finished', 1, 1, 0);
INSERT INTO scores VALUES('board', 'Player', 900, 5);
INSERT INTO scores VALUES('board', 'Bob', 1000, 3);
)sql";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    Installation a(store, "A");
    ASSERT_TRUE(a.SignIn());
    int conflicts = 0;
    std::string original, unmerged;
    engine::Bytes o, u;
    SavedGameMetadata m = a.Open(false, &conflicts, &o, &u);
    EXPECT_EQ(conflicts, 1) << "A had version 6; the phone committed 7 since";
    EXPECT_EQ(S(o), R"({"updated":6})");
    EXPECT_EQ(S(u), R"({"updated":7})");
    EXPECT_EQ(m.version, 7u);
    EXPECT_EQ(m.lastWriter, "phone");
    EXPECT_EQ(m.description, "seven");
    EXPECT_EQ(m.playedTimeMs, 1234);
    EXPECT_EQ(m.lastModifiedMs, 1700000000000);
    EXPECT_EQ(a.Read(m), R"({"updated":7})");
    std::vector<engine::AchievementState> list;
    a.client.LoadAchievements([&](bool ok, std::vector<engine::AchievementState> l) {
        EXPECT_TRUE(ok);
        list = std::move(l);
    });
    engine::LeaderboardScores scores;
    a.client.LoadScores("board", 5, [&](bool ok, engine::LeaderboardScores s) {
        EXPECT_TRUE(ok);
        scores = std::move(s);
    });
    std::vector<engine::SavedVersion> history;
    a.client.LoadHistory("Regolith",
                         [&](SavedGameRequestStatus, std::vector<engine::SavedVersion> h) { history = std::move(h); });
    a.Frames(2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].currentSteps, 4);
    EXPECT_FALSE(list[0].unlocked);
    EXPECT_TRUE(list[1].unlocked);
    ASSERT_EQ(scores.top.size(), 2u);
    EXPECT_EQ(scores.top[0].player, "Bob");
    ASSERT_TRUE(scores.mine);
    EXPECT_EQ(scores.mine->rank, 2);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].writer, "A");
    EXPECT_EQ(history[1].modifiedMs, 1700000000000);
    EXPECT_EQ(a.Commit(a.Open(), "eight"), 8u) << "and written on";
}

}  // namespace
