// The game-services client on each back end (a store file and the store in memory, from one
// table): answers in a later frame, sign-in, saved games with conflicts between two installations
// and their history, achievements, leaderboards, many requests answered in one frame. On the store
// file alone: its journal, a damaged store, one that cannot be had, answers that survive a kill of
// the game (SqliteServicesBackendTest.cpp has the store held by another installation).
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/GameServices.h"
#include "services/ServicesTestKit.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <utility>

using engine::Bytes;
using engine::GameServices;
using engine::GameServicesConfig;
using engine::SavedGameMetadata;
using engine::SavedGameRequestStatus;

namespace {

using services_tests::B;
using services_tests::Installation;
using services_tests::InstallationConfig;
using services_tests::S;
using services_tests::StoredSteps;

// A back end of the table: a store file in a fresh folder, or a store in memory that the
// installations of one test share (named after that folder, so tests never share one).
struct Backend {
    // Ends the name of each generated test, so it must differ between the back ends and hold
    // nothing but letters, digits and underscores, as gtest demands.
    const char* name;
    // Picks the scheme of the store address below: true gives "sqlite:" and a file path, false
    // gives "memory:" and a name.
    bool file;
};

// Each TEST_P of this fixture runs once per back end, so whatever it expects must hold for both. A
// behaviour that needs a real file belongs in SqliteStoreTest instead.
class GameServicesTest : public ::testing::TestWithParam<Backend> {
protected:
    testing_support::TempDir dir;
    // Built from dir, and members are initialised in the order they are declared, so dir has to
    // stay above this line.
    std::string store = GetParam().file ? "sqlite:" + dir.File("services.sqlite") : "memory:" + dir.path();
};

// The lambda turns the parameter into a readable suffix, so a failure reads
// Backends/GameServicesTest.X/sqlite; without it gtest would number the back ends 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, GameServicesTest,
                         ::testing::Values(Backend{"sqlite", true}, Backend{"memory", false}),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// What only the store file has.
class SqliteStoreTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string store = dir.File("services.sqlite");  // a bare path: the same as sqlite:FILE
};

// Three requests are asked at three different moments: before any frame, inside an answer, and
// inside frame 1. The frame numbers noted by the callbacks show that the answer comes in the frame
// after the asking: 1, 2 and 2.
TEST_P(GameServicesTest, EveryRequestAnswersInALaterFrameNeverInsideTheCall) {
    Installation a(store, "A");
    std::vector<long long> answeredIn;
    a.client.Authenticate([&](bool ok) {
        EXPECT_TRUE(ok);
        answeredIn.push_back(a.e->time().frameCount);
        // A request made inside an answer waits for the frame after.
        a.client.ReportScore("board", 5, [&](bool) { answeredIn.push_back(a.e->time().frameCount); });
    });
    EXPECT_TRUE(answeredIn.empty()) << "not inside the call";
    // Posted work runs within the next frame, so this request is asked during frame 1 itself and
    // not between frames like the sign-in above.
    a.e->Post(
        [&] { a.client.UnlockAchievement("finished", [&](bool) { answeredIn.push_back(a.e->time().frameCount); }); });
    a.Frames(1);
    ASSERT_EQ(answeredIn.size(), 1u) << "the request made in frame 1 is not answered in frame 1";
    a.Frames(1);
    // The sign-in from frame 1, plus the score asked inside that answer and the posted unlock,
    // both answered in frame 2.
    ASSERT_EQ(answeredIn.size(), 3u);
    EXPECT_EQ(answeredIn[0], 1);
    EXPECT_EQ(answeredIn[1], 2);
    EXPECT_EQ(answeredIn[2], 2);
    EXPECT_EQ(a.client.PendingAnswers(), 0u);
}

TEST_P(GameServicesTest, SignInFailsForAnOfflineProfile) {
    // Each installation is a temporary that ends with its statement, so the two never run side by
    // side. The second differs in its last argument, which makes the profile offline.
    EXPECT_TRUE(Installation(store, "A").SignIn());
    EXPECT_FALSE(Installation(store, "B", "Player", true).SignIn());
}

TEST_F(SqliteStoreTest, SignInFailsWhenNoStoreCanBeHadAndTheLogSaysWhy) {
    // The address is a std::string because the first one is built from the test's folder; why is
    // the piece of the log text that tells this failure from the other two.
    struct Case {
        std::string services;
        const char* why;
    } cases[] = {
        {dir.File("no/such/folder/services.sqlite"), "cannot open"},
        {"ftp://example.org/store", "unknown scheme \"ftp\""},
        {"https://example.org", "no network client"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the message of an earlier address cannot satisfy the
        // check for a later one.
        engine::LogCapture log;
        Installation nowhere(c.services, "C");
        EXPECT_FALSE(nowhere.SignIn()) << c.services;
        EXPECT_FALSE(nowhere.client.IsAuthenticated());
        EXPECT_FALSE(nowhere.client.HasStore());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Game services: no store")) << c.services;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << c.services;
        // Even with no store at all the request is answered, with false, so a game waiting for its
        // callback still hears something.
        EXPECT_FALSE(nowhere.Call([&](auto cb) { nowhere.client.ReportScore("board", 1, cb); }));
    }
}

TEST_F(SqliteStoreTest, TheStoreRunsInWalModeSoTwoRunningGamesShareIt) {
    Installation a(store, "A");
    Installation b(store, "B");
    ASSERT_TRUE(a.SignIn());
    ASSERT_TRUE(b.SignIn());
    // Has to be checked while an installation is still open: SQLite normally removes the journal
    // file when the last connection closes.
    EXPECT_TRUE(engine::FileExists(store + "-wal")) << "write-ahead journal next to the store";
    EXPECT_TRUE(a.Call([&](auto cb) { a.client.ReportScore("board", 10, cb); }));
    // B writes while A still has the store open and has just written to it, which is the sharing
    // this test is about.
    EXPECT_TRUE(b.Call([&](auto cb) { b.client.ReportScore("board", 12, cb); }));
}

TEST_F(SqliteStoreTest, ADamagedStoreIsMovedAsideAndANewOneMade) {
    // Plain text does not begin with the header of an SQLite database, so SQLite refuses it as a
    // database.
    ASSERT_TRUE(engine::WriteFileAtomic(store, "this is not a database, it is a torn file of text"));
    engine::LogCapture log;
    Installation a(store, "A");
    EXPECT_TRUE(a.SignIn()) << "a new store was made";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "was damaged")) << "said once the store is opened";
    int aside = 0;
    // The end of the moved file's name is not fixed, so the folder is searched for the prefix. The
    // new store and its journal lie in the same folder but do not match, because "damaged-" is
    // part of the prefix.
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        if (f.path().filename().string().find("services.sqlite.damaged-") == 0) {
            ++aside;
            EXPECT_EQ(engine::ReadFile(f.path().string()).value_or(""),
                      "this is not a database, it is a torn file of text")
                << "kept as it was";
        }
    // Exactly one: the damaged file is moved a single time, and the newly made store is not taken
    // for damaged in turn.
    EXPECT_EQ(aside, 1);
}

TEST_P(GameServicesTest, SavedGamesNeedASignedInPlayerAndAValidName) {
    Installation a(store, "A");
    std::optional<SavedGameRequestStatus> status;
    // The status is cleared before each request, so an answer that never comes leaves it empty and
    // fails the comparison instead of passing on the result of the request before.
    auto open = [&](const std::string& name) {
        status.reset();
        // No conflict callback is given: A is the only installation here, so there is no competing
        // version to choose from.
        a.client.OpenWithManualConflictResolution(
            name, engine::DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](SavedGameRequestStatus s, const SavedGameMetadata&) { status = s; });
        a.Frames(2);
    };
    open("Regolith");
    EXPECT_EQ(status, SavedGameRequestStatus::AuthenticationError);
    ASSERT_TRUE(a.SignIn());
    // Quotes, spaces and SQL in a name must come back as bad input on both back ends. The
    // successful open that follows shows that saved games still answer afterwards.
    open("Regolith'; DROP TABLE saved_games; --");
    EXPECT_EQ(status, SavedGameRequestStatus::BadInputError);
    open("Regolith");
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    std::optional<SavedGameRequestStatus> read;
    // A default-made handle carries no opened name, so the read has to refuse it even though the
    // player is signed in.
    a.client.ReadBinaryData(SavedGameMetadata{}, [&](SavedGameRequestStatus s, const Bytes&) { read = s; });
    a.Frames(2);
    EXPECT_EQ(read, SavedGameRequestStatus::BadInputError) << "a handle that was never opened";
}

TEST_P(GameServicesTest, ANewSaveIsEmptyAndEachCommitIsTheNextVersion) {
    Installation a(store, "A");
    ASSERT_TRUE(a.SignIn());
    // Opening a name that was never written succeeds and gives version 0 with no bytes. The first
    // commit on that handle then makes version 1, so 0 always means "nothing stored yet" here.
    SavedGameMetadata m = a.Open();
    EXPECT_EQ(m.version, 0u);
    EXPECT_EQ(a.Read(m), "");
    EXPECT_EQ(a.Commit(m, "one"), 1u);
    // Opened afresh because the version and the last writer come from the store at the time of
    // opening; the next commit goes on from this handle, from 1 to 2.
    SavedGameMetadata again = a.Open();
    EXPECT_EQ(again.version, 1u);
    EXPECT_EQ(again.lastWriter, "A");
    EXPECT_EQ(a.Read(again), "one");
    EXPECT_EQ(a.Commit(again, "two"), 2u);
}

// A conflict arises when the store holds a version by someone else that is newer than the one this
// installation last had. A commits version 1, B reads it and commits version 2, and A, who last
// had 1, is then asked to choose.
TEST_P(GameServicesTest, AnotherInstallationsCommitSinceTheLastReadIsAConflictWithBothVersions) {
    Installation a(store, "A");
    Installation b(store, "B");
    ASSERT_TRUE(a.SignIn());
    ASSERT_TRUE(b.SignIn());
    a.Commit(a.Open(), "from A");
    int conflicts = 0;
    // B reads A's version here, which makes it the version B last had; its commit two lines on
    // therefore builds on it without a conflict.
    EXPECT_EQ(b.Read(b.Open(std::nullopt, &conflicts)), "from A");
    EXPECT_EQ(conflicts, 0) << "B never had a version: nothing to compete";
    b.Commit(b.Open(std::nullopt, &conflicts), "from B");
    EXPECT_EQ(conflicts, 0) << "B's own last version";

    Bytes original, unmerged;
    // The first argument answers the conflict: false takes the version the other installation
    // committed, true (used in the next test) keeps this installation's own.
    SavedGameMetadata chosen = a.Open(false, &conflicts, &original, &unmerged);
    EXPECT_EQ(conflicts, 1);
    EXPECT_EQ(S(original), "from A") << "what A last had";
    EXPECT_EQ(S(unmerged), "from B") << "what B committed since";
    EXPECT_EQ(a.Read(chosen), "from B");
    // Put back to zero so that the next check counts only what the next open reports.
    conflicts = 0;
    a.Open(std::nullopt, &conflicts);
    EXPECT_EQ(conflicts, 0) << "A has read the newer version now";
}

TEST_P(GameServicesTest, ChoosingTheOriginalVersionMakesItTheStoredOneAndLosesNothing) {
    Installation a(store, "A");
    Installation b(store, "B");
    ASSERT_TRUE(a.SignIn());
    ASSERT_TRUE(b.SignIn());
    a.Commit(a.Open(), "A1");
    // B must read version 1 before it commits, so that "B2" is an ordinary successor of "A1" and
    // the only conflict is the one A meets below.
    b.Read(b.Open());
    b.Commit(b.Open(), "B2");
    // Version 1 is "A1" and version 2 is "B2". Keeping the original does not go back to version 1:
    // the text "A1" is written once more as version 3, so the numbers only rise.
    SavedGameMetadata kept = a.Open(true);
    EXPECT_EQ(kept.version, 3u) << "A's version committed again over B's";
    EXPECT_EQ(a.Read(kept), "A1");
    int conflicts = 0;
    Bytes original, unmerged;
    // B last had version 2 and the store now holds 3, so the roles turn round: B's own text is the
    // original and A's is the unmerged one.
    b.Open(false, &conflicts, &original, &unmerged);
    EXPECT_EQ(conflicts, 1) << "B learns of it";
    EXPECT_EQ(S(original), "B2");
    EXPECT_EQ(S(unmerged), "A1");
}

// Steps belong to the player, not to the installation: A adds 4 and B adds 5, and both see 9.
// Three more would make 12, but the total of 10 caps the count and unlocks the achievement.
TEST_P(GameServicesTest, IncrementalAchievementsAddUpAcrossInstallationsAndUnlockAtTheirTotal) {
    Installation a(store, "A");
    Installation b(store, "B");
    ASSERT_TRUE(a.SignIn());
    ASSERT_TRUE(b.SignIn());
    EXPECT_TRUE(a.Call([&](auto cb) { a.client.IncrementAchievement("kills", 4, cb); }));
    EXPECT_TRUE(b.Call([&](auto cb) { b.client.IncrementAchievement("kills", 5, cb); }));
    // Loads the whole list and runs the frames its answer needs, so the checks below can read it
    // as if it were a plain call. With no answer it gives an empty list.
    auto state = [&](Installation& i) {
        std::vector<engine::AchievementState> list;
        i.client.LoadAchievements([&](bool ok, std::vector<engine::AchievementState> l) {
            EXPECT_TRUE(ok);
            list = std::move(l);
        });
        i.Frames(2);
        return list;
    };
    auto list = state(a);
    // The checks below go by position: index 0 is the incremental "kills", index 1 the standard
    // "finished". An assertion, because a shorter list would make those indexes invalid.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].currentSteps, 9);
    EXPECT_FALSE(list[0].unlocked);
    EXPECT_TRUE(a.Call([&](auto cb) { a.client.IncrementAchievement("kills", 3, cb); }));
    // Read through B although A sent the last steps, so the unlock is seen to reach the other
    // installation too.
    list = state(b);
    EXPECT_EQ(list[0].currentSteps, 10) << "capped at the total";
    EXPECT_TRUE(list[0].unlocked);
    EXPECT_FALSE(list[1].unlocked);

    // Each request takes its callback as a parameter, so one loop can hand it to Call and compare
    // the answer with ok.
    struct Case {
        const char* what;
        std::function<void(engine::SuccessCallback)> request;
        bool ok;
    } cases[] = {
        {"increment a standard one", [&](auto cb) { a.client.IncrementAchievement("finished", 1, cb); }, false},
        {"increment by nothing", [&](auto cb) { a.client.IncrementAchievement("kills", 0, cb); }, false},
        {"an unknown id", [&](auto cb) { a.client.UnlockAchievement("nope", cb); }, false},
        {"half of a standard one", [&](auto cb) { a.client.ReportProgress("finished", 50, cb); }, true},
    };
    // The last case answers true although it unlocks nothing: partial progress on a standard
    // achievement is accepted, not refused.
    for (const auto& c : cases) EXPECT_EQ(a.Call(c.request), c.ok) << c.what;
    // Checked before the 100 percent report below, since afterwards the achievement is unlocked
    // anyway and the effect of the 50 could no longer be seen.
    EXPECT_FALSE(state(a)[1].unlocked) << "50 percent does not unlock a standard achievement";
    EXPECT_TRUE(a.Call([&](auto cb) { a.client.ReportProgress("finished", 100, cb); }));
    EXPECT_TRUE(state(a)[1].unlocked);
}

TEST_P(GameServicesTest, LeaderboardsKeepEachProfilesBestAndRankThePlayer) {
    Installation ann(store, "A", "Ann");
    Installation bob(store, "B", "Bob");
    Installation cy(store, "C", "Cy");
    for (auto* i : {&ann, &bob, &cy}) ASSERT_TRUE(i->SignIn());
    EXPECT_TRUE(ann.Call([&](auto cb) { ann.client.ReportScore("board", 500, cb); }));
    // A lower score is still accepted with true; it just does not replace the 500, as the loaded
    // list shows.
    EXPECT_TRUE(ann.Call([&](auto cb) { ann.client.ReportScore("board", 300, cb); }));
    EXPECT_TRUE(bob.Call([&](auto cb) { bob.client.ReportScore("board", 900, cb); }));
    EXPECT_TRUE(cy.Call([&](auto cb) { cy.client.ReportScore("board", 100, cb); }));
    EXPECT_FALSE(cy.Call([&](auto cb) { cy.client.ReportScore("elsewhere", 100, cb); })) << "unknown board";
    engine::LeaderboardScores scores;
    // Asks for the best two of three players, so Cy with 100 falls out of the top list but still
    // has to be counted in players.
    ann.client.LoadScores("board", 2, [&](bool ok, engine::LeaderboardScores s) {
        EXPECT_TRUE(ok);
        scores = std::move(s);
    });
    ann.Frames(2);
    ASSERT_EQ(scores.top.size(), 2u);
    EXPECT_EQ(scores.top[0].player, "Bob");
    EXPECT_EQ(scores.top[1].player, "Ann");
    EXPECT_EQ(scores.top[1].score, 500) << "the best score is kept";
    ASSERT_TRUE(scores.mine.has_value());
    // Counted from 1: Bob's 900 is ahead of Ann's 500, so she is second.
    EXPECT_EQ(scores.mine->rank, 2);
    EXPECT_EQ(scores.players, 3);
}

TEST_P(GameServicesTest, NotSignedInEveryRequestAnswersFailedAndTheScreensStayShut) {
    Installation a(store, "A", "Player", true);
    EXPECT_FALSE(a.SignIn());
    EXPECT_FALSE(a.Call([&](auto cb) { a.client.ReportScore("board", 1, cb); }));
    EXPECT_FALSE(a.Call([&](auto cb) { a.client.IncrementAchievement("kills", 1, cb); }));
    bool shown = false;
    // The two handlers stand in for the game's screens; any call to either sets the flag.
    a.client.achievementsScreen = [&](const auto&) { shown = true; };
    a.client.leaderboardsScreen = [&](const auto&) { shown = true; };
    a.client.ShowAchievementsUI();
    a.client.ShowLeaderboardUI();
    // Several frames, so that a screen opened with a delay would be caught as well.
    a.Frames(3);
    EXPECT_FALSE(shown);
}

TEST_P(GameServicesTest, ManyRequestsAskedInOneFrameAreAllAnsweredInTheNextInTheirOrder) {
    Installation a(store, "A");
    ASSERT_TRUE(a.SignIn());
    std::vector<std::string> answers;
    // Makes a callback that writes down its label, with " failed" added when the answer is false.
    // The label is captured by value because the callback runs long after this call has returned.
    const auto note = [&](std::string what) -> engine::SuccessCallback {
        return [&answers, what](bool ok) { answers.push_back(what + (ok ? "" : " failed")); };
    };
    // All requests go into one posted function, so that they are asked within a single frame.
    a.e->Post([&] {
        for (int i = 0; i < 100; ++i) {
            // Nine steps out of ten ask for no reply; they must be carried out all the same, which
            // the stored count at the end proves.
            a.client.IncrementAchievement("shots", 1, i % 10 == 0 ? note("shots " + std::to_string(i)) : nullptr);
            if (i % 25 == 0) a.client.ReportScore("board", i, note("score " + std::to_string(i)));
        }
        // Two of these requests fail, this one and the unknown id. They stand between valid ones
        // to show that a refused request neither stops nor undoes its neighbours.
        a.client.IncrementAchievement("kills", 0, note("kills by nothing"));
        a.client.IncrementAchievement("kills", 12, note("kills"));
        a.client.UnlockAchievement("nope", note("unknown"));
        // A last step after the failures and without a reply; together with the 100 from the loop
        // it makes the 101 checked below.
        a.client.IncrementAchievement("shots", 1, nullptr);
    });
    // The first frame only runs the posted function and so asks; the second brings the answers.
    a.Frames(1);
    EXPECT_TRUE(answers.empty()) << "not in the frame that asked";
    a.Frames(1);
    std::vector<std::string> want;
    // Rebuilds the order of asking: ten "shots" notes and four "score" notes, for 0, 25, 50 and
    // 75. At 0 and 50 both are due and "shots" comes first, as in the loop above.
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0) want.push_back("shots " + std::to_string(i));
        if (i % 25 == 0) want.push_back("score " + std::to_string(i));
    }
    want.insert(want.end(), {"kills by nothing failed", "kills", "unknown failed"});
    EXPECT_EQ(answers, want);
    EXPECT_EQ(a.client.PendingAnswers(), 0u);
    EXPECT_EQ(StoredSteps(store, "shots"), 101) << "every step landed";
    EXPECT_EQ(StoredSteps(store, "kills"), 10) << "capped at its total";
}

TEST_P(GameServicesTest, EveryCommitIsKeptInTheHistoryUpToTheLastFiftyOldestFirst) {
    Installation a(store, "A");
    Installation b(store, "B");
    ASSERT_TRUE(a.SignIn());
    ASSERT_TRUE(b.SignIn());
    // Gives back the status and the versions together; the status stays empty if no answer came
    // within the two frames.
    auto history = [](Installation& i, const std::string& name = "Regolith") {
        std::pair<std::optional<SavedGameRequestStatus>, std::vector<engine::SavedVersion>> out;
        i.client.LoadHistory(name, [&](SavedGameRequestStatus s, std::vector<engine::SavedVersion> v) {
            out = {s, std::move(v)};
        });
        i.Frames(2);
        return out;
    };
    auto [status, versions] = history(a);
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(versions.empty()) << "a save never written has no history";
    a.Commit(a.Open(), "v1");
    // B has never had a version of this save, so its open brings no conflict and its commit simply
    // follows A's as version 2.
    b.Commit(b.Open(), "v2");
    versions = history(a).second;
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].version, 1u);
    EXPECT_EQ(S(versions[0].data), "v1");
    EXPECT_EQ(versions[0].writer, "A");
    EXPECT_EQ(versions[1].version, 2u);
    EXPECT_EQ(S(versions[1].data), "v2");
    EXPECT_EQ(versions[1].writer, "B");
    EXPECT_GT(versions[0].modifiedMs, 0);
    // Equal times are allowed, since two commits can fall within the same millisecond.
    EXPECT_LE(versions[0].modifiedMs, versions[1].modifiedMs);
    // Brings the save to 55 versions. Fifty are kept, so 1 to 5 drop out and the history runs from
    // 6 to 55.
    for (int v = 3; v <= 55; ++v) b.Commit(b.Open(), "v" + std::to_string(v));
    versions = history(a).second;
    ASSERT_EQ(versions.size(), 50u) << "the last fifty";
    EXPECT_EQ(versions.front().version, 6u);
    EXPECT_EQ(S(versions.front().data), "v6");
    EXPECT_EQ(versions.back().version, 55u);
    EXPECT_EQ(history(a, "no spaces allowed").first, SavedGameRequestStatus::BadInputError);
    // The name is valid this time, so the missing sign-in is the reason for the refusal.
    Installation offline(store, "C", "Player", true);
    EXPECT_FALSE(offline.SignIn());
    EXPECT_EQ(history(offline).first, SavedGameRequestStatus::AuthenticationError);
}

// A windowed game's frames never wait for the back end; its answers come in the first frame after
// they are ready, still never in the frame that asked and still in the order of the requests.
TEST_P(GameServicesTest, InAWindowedGameEachAnswerComesInALaterFrameInTheOrderOfTheRequests) {
    GameServicesConfig c = InstallationConfig(store, "A");
    // Set in the configuration before the installation is made from it, so the windowed timing
    // holds from the first request on.
    c.timing = GameServicesConfig::Timing::Windowed;
    Installation a(c);
    std::vector<std::pair<std::string, long long>> answers;
    // Notes the frame beside the label, since with this timing both the order and the frame of an
    // answer matter.
    const auto note = [&](std::string what) -> engine::SuccessCallback {
        return [&answers, &a, what](bool ok) {
            answers.push_back({what + (ok ? "" : " failed"), a.e->time().frameCount});
        };
    };
    a.client.Authenticate(note("signed in"));
    a.e->Post([&] {
        a.client.ReportScore("board", 7, note("score"));
        a.client.IncrementAchievement("kills", 2, note("kills"));
        a.client.UnlockAchievement("nope", note("unknown"));
    });
    EXPECT_TRUE(answers.empty()) << "not inside the call";
    // Runs frames until all four answers are in, because no fixed number of frames can be promised
    // when the game does not wait for the back end.
    ASSERT_TRUE(a.FramesUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers[0].first, "signed in");
    // A lower bound where the first test has an exact frame: the answer may come later, but not
    // before frame 1.
    EXPECT_GE(answers[0].second, 1);
    EXPECT_EQ(answers[1].first, "score");
    EXPECT_GE(answers[1].second, 2) << "asked in frame 1, answered in a later one";
    EXPECT_EQ(answers[2].first, "kills");
    EXPECT_EQ(answers[3].first, "unknown failed");
    // Equal frame numbers are fine, as several answers may be ready together; only a step
    // backwards would break the order.
    for (size_t i = 1; i < answers.size(); ++i) EXPECT_LE(answers[i - 1].second, answers[i].second);
    EXPECT_EQ(a.client.PendingAnswers(), 0u);
    EXPECT_EQ(StoredSteps(store, "kills"), 2);
}

// A game is killed (SIGKILL) at a random moment while it asks for achievement steps, four a frame
// as a destroyed tank asks, the last of them with a reply; every step up to an answered one is in
// the store afterwards.
TEST_F(SqliteStoreTest, AKillAfterAnAnsweredStepKeepsThatStep) {
    {
        // The inner scope ends this installation before the first fork, because an SQLite
        // connection must not be carried into a child process.
        Installation first(store, "A");
        ASSERT_TRUE(first.SignIn());  // the store and its tables exist before the first kill
    }
    // Steps in the store when the last round ended, the base for the next one; all rounds use the
    // same file.
    int stored = 0;
    // Each round after the first also opens a store whose last user was killed, so taking up such
    // a store is tested along with the steps.
    constexpr int kKills = 12;
    for (int round = 0; round < kKills; ++round) {
        // The child writes its running total of answered steps into the pipe and the parent reads
        // it. What was written stays readable after the child is dead.
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit or by the kill, so gtest's remaining code and the fixture's
        // destructors, TempDir's among them, run in the parent alone.
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            ::close(acks[0]);
            Installation game(store, "A");
            // The exit codes tell the ways of failing apart: 1 for the sign-in, 2 for a refused
            // step, 3 for a failed write to the pipe.
            if (!game.SignIn()) ::_exit(1);
            int answered = 0;
            // The limit merely keeps the child from running for ever; the parent is expected to
            // kill it long before.
            for (int frame = 0; frame < 100000; ++frame) {
                game.e->Post([&] {
                    // Three steps without a reply, as the hit handlers ask them, then one with.
                    for (int i = 0; i < 3; ++i) game.client.IncrementAchievement("shots", 1, nullptr);
                    game.client.IncrementAchievement("shots", 1, [&](bool ok) {
                        if (!ok) ::_exit(2);
                        // Answers come in the order of the requests, so this reply also vouches
                        // for the three steps before it that asked for none.
                        answered += 4;
                        // A single int is far below the size up to which a pipe write is atomic,
                        // so the parent reads whole numbers even when the kill comes at this
                        // moment.
                        if (::write(acks[1], &answered, sizeof answered) != sizeof answered) ::_exit(3);
                    });
                });
                game.Frames(1);
            }
            ::_exit(0);
        }
        ::close(acks[1]);
        // The kill comes after some number of answers (read as they come); the answers still in the
        // pipe then count too. Asked and not yet answered: at most two frames of four.
        const int killAfter = 1 + (round * 37) % 61;
        // Each number read is the total of the round so far, so the newest one replaces the others
        // and nothing is summed.
        int last = 0;
        int seen = 0;
        // Waits for between 1 and 61 answers, depending on the round: 1 in round 0, 1 + 37 = 38 in
        // round 1, 1 + 74 % 61 = 14 in round 2. The loop ends early if the child closes its end,
        // which the next check reports.
        for (int n; seen < killAfter && ::read(acks[0], &n, sizeof n) == sizeof n; ++seen) last = n;
        ASSERT_EQ(seen, killAfter) << "the child stopped answering in round " << round;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that left through _exit would have stopped asking by itself, and the round would
        // then say nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself in round " << round;
        // Ends because the parent has closed its own writing end and the child is dead, so read
        // returns 0 once the pipe is empty. With a writing end still open it would block.
        for (int n; ::read(acks[0], &n, sizeof n) == sizeof n;) last = n;
        ::close(acks[0]);
        // Read after waitpid, when the child is certainly gone and can add nothing more.
        const int now = StoredSteps(store, "shots");
        // With 100 stored before and a last answer of 40, the count must lie from 140 to 148:
        // fewer means an answered step is gone, more means a step was counted twice.
        ASSERT_GE(now, stored + last) << "round " << round << ": answered steps were lost in the kill";
        ASSERT_LE(now, stored + last + 8) << "round " << round << ": more steps than were asked";
        // Takes the real count and not stored + last, since steps that landed without being
        // answered in time belong to the base of the next round.
        stored = now;
    }
}

}  // namespace
