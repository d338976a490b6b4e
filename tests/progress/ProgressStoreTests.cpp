// When the progress store writes: the changes of a frame in one write, changes that must not be
// lost by the end of their frame, changes that may wait at most an interval apart, everything at
// shutdown, and the cloud commit only after a merge and while signed in.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/GameServices.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TempDir;

namespace {

// A stand-in for the game-services bridge: says whether the player is signed in and keeps what
// the store commits (in a list the test owns, so it outlives the engine).
class FakeCloud : public engine::Component, public ProgressStore::Cloud {
public:
    std::vector<std::string>* commits = nullptr;
    bool signedIn = false;

    void Awake() override { engine().Provide<ProgressStore::Cloud>(this); }
    void LoadData() override { engine().Get<ProgressStore>()->Load(); }
    bool SignedIn() override { return signedIn; }
    void Commit(std::string text) override { commits->push_back(std::move(text)); }
};

// A headless engine on a data folder with the store in its scene, after its first frame (the
// record loaded, nothing written yet).
struct StoreRun {
    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;

    explicit StoreRun(const std::string& dataDir, const std::function<void(engine::Engine&)>& before = {}) {
        testing_support::TestEngineOptions o;
        o.dataDir = dataDir;
        o.systems = false;
        engine = testing_support::MakeEngine(o);
        data = engine->CreateObject("GameData")->AddComponent<GameData>();
        if (before) before(*engine);
        engine->RunFrames(1);
    }
    /// Runs one frame in which FN makes its changes, as a hook of that frame would.
    void Frame(std::function<void()> fn) {
        engine->Post(std::move(fn));
        engine->RunFrames(1);
    }
    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
};

std::optional<CustomData> OnDisk(const TempDir& dir) {
    auto text = engine::ReadFile(dir.File("GameData.json"));
    if (!text) return std::nullopt;
    CustomData d;
    std::string why;
    if (!CustomData::FromText(*text, d, why)) return std::nullopt;
    return d;
}

TEST(ProgressStoreTest, ManyChangesInOneFrameMakeOneWrite) {
    TempDir dir;
    StoreRun run(dir.path());
    ASSERT_FALSE(OnDisk(dir)) << "nothing changed in the first frame: nothing written";
    run.Frame([&] {
        run.data->SetCoins(40);
        run.data->Changed(ProgressStore::Now);  // a purchase
        run.data->SetLevelUnlocked(0, 1, true);
        run.data->SetLevelHighScore(0, 1, 1200);
        run.data->Changed(ProgressStore::Now);  // a death in the same frame
        run.data->SetVehicleHighScore(0, 1200);
        run.data->SetLevelStageTimeRecord(0, 1, 2, 61);
        run.data->Changed(ProgressStore::Now);  // a stage record
        run.data->SetCoins(52);
        EXPECT_FALSE(OnDisk(dir)) << "nothing is written before the frame ends";
    });
    auto disk = OnDisk(dir);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->updated, 1u) << "one write for the whole frame";
    EXPECT_EQ(run.data->GetCustomData().updated, 1u);
    EXPECT_EQ(disk->coins, 52) << "the last change of the frame is in it";
    EXPECT_TRUE(disk->maps[0].levels[1].unlocked);
    EXPECT_EQ(disk->maps[0].levels[1].highScore, 1200);
    EXPECT_EQ(disk->maps[0].levels[1].timeRecords[2], 61);
    EXPECT_EQ(disk->vehicles[0].highScore, 1200);
    EXPECT_FALSE(run.data->HasUnsavedChanges());
    run.RunSeconds(ProgressStore::kWriteInterval * 2);
    EXPECT_EQ(OnDisk(dir)->updated, 1u) << "no change, no write";
}

TEST(ProgressStoreTest, AChangeThatMustNotBeLostIsOnDiskByTheEndOfItsFrameAndOneThatMayWaitWithinTheInterval) {
    TempDir dir;
    StoreRun run(dir.path());
    run.Frame([&] { run.data->Changed(ProgressStore::Now); });
    ASSERT_EQ(OnDisk(dir)->updated, 1u);

    // Just after a write: a best score waits for the interval, a death does not.
    run.Frame([&] { run.data->SetLevelHighScore(0, 0, 300); });
    EXPECT_EQ(OnDisk(dir)->updated, 1u) << "a change that may wait is not written at once";
    EXPECT_TRUE(run.data->HasUnsavedChanges());
    run.Frame([&] {
        run.data->SetLevelHighScore(0, 0, 400);
        run.data->Changed(ProgressStore::Now);
    });
    auto disk = OnDisk(dir);
    EXPECT_EQ(disk->updated, 2u);
    EXPECT_EQ(disk->maps[0].levels[0].highScore, 400) << "on disk by the end of the frame, with what waited";

    // Changes every frame that may wait: one write per interval, the last value in each.
    const double start = run.engine->time().realtime;
    int score = 400;
    while (run.engine->time().realtime < start + ProgressStore::kWriteInterval * 3 - 0.5)
        run.Frame([&] { run.data->SetVehicleHighScore(0, ++score); });
    EXPECT_EQ(OnDisk(dir)->updated, 4u) << "5 and 10 seconds after the last write, not 60 times a second";
    EXPECT_LT(OnDisk(dir)->vehicles[0].highScore, score) << "the changes since the last write wait";
    run.RunSeconds(ProgressStore::kWriteInterval);
    EXPECT_EQ(OnDisk(dir)->vehicles[0].highScore, score);
    EXPECT_EQ(OnDisk(dir)->updated, 5u);
}

TEST(ProgressStoreTest, NothingIsLostWhenTheEngineGoesRightAfterAChange) {
    struct Case {
        const char* what;
        std::optional<ProgressStore::When> when;  // none: the setter's own word
    } cases[] = {{"a setter", std::nullopt}, {"Soon", ProgressStore::Soon}, {"Now", ProgressStore::Now}};
    for (const Case& c : cases) {
        TempDir dir;
        {
            StoreRun run(dir.path());
            run.Frame([&] { run.data->Changed(ProgressStore::Now); });  // a write just before
            run.data->SetCoins(777);
            run.data->SetVehicleUnlocked(4, true);
            if (c.when) run.data->Changed(*c.when);
        }
        auto disk = OnDisk(dir);
        ASSERT_TRUE(disk) << c.what;
        EXPECT_EQ(disk->coins, 777) << c.what;
        EXPECT_TRUE(disk->vehicles[4].unlocked) << c.what;
        EXPECT_EQ(disk->updated, 2u) << c.what << ": one write as the store goes";
        StoreRun again(dir.path());
        EXPECT_EQ(again.data->GetCoins(), 777) << c.what;
    }
}

TEST(ProgressStoreTest, ACloudCommitFollowsAWriteOnlyWhenTheCloudCopyWasMergedAndThePlayerIsSignedIn) {
    struct Case {
        bool merged, signedIn, commits;
        const char* line;
    } cases[] = {
        {false, false, false, "PlayGamesScript (SaveData): cloud data not loaded -> local save"},
        {false, true, false, "PlayGamesScript (SaveData): cloud data not loaded -> local save"},
        {true, false, false, "PlayGamesScript (SaveData): user not authenticated -> local save"},
        {true, true, true, "PlayGamesScript (SaveData): user authenticated -> cloud save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        std::vector<std::string> commits;
        {
            StoreRun run(dir.path(), [&](engine::Engine& e) {
                auto* cloud = e.CreateObject("Cloud")->AddComponent<FakeCloud>();
                cloud->commits = &commits;
                cloud->signedIn = c.signedIn;
            });
            if (c.merged) run.data->MarkCloudMerged();
            LogCapture log;
            run.Frame([&] {
                run.data->SetCoins(90);
                run.data->Changed(ProgressStore::Now);
                run.data->SetCoins(91);
                run.data->Changed(ProgressStore::Now);
            });
            EXPECT_EQ(log.Count(LogLevel::Info, c.line), 1);
            EXPECT_EQ(OnDisk(dir)->updated, 1u);
            ASSERT_EQ(commits.size(), c.commits ? 1u : 0u) << "one commit for the frame's one write";
            if (c.commits) {
                CustomData sent;
                std::string why;
                ASSERT_TRUE(CustomData::FromText(commits[0], sent, why)) << why;
                EXPECT_EQ(sent.coins, 91);
                EXPECT_EQ(sent.updated, 0u) << "the cloud copy carries the counter from before the local write";
            }
            run.data->SetCoins(92);
        }
        EXPECT_EQ(OnDisk(dir)->coins, 92) << "written as the engine goes";
        EXPECT_EQ(commits.size(), c.commits ? 1u : 0u) << "the write at shutdown stays local";
    }
}

// On the real bridge and client: a store write in each of three frames after the merge; the
// cloud copy ends as the last of them, one count below the local copy.
TEST(ProgressStoreTest, WritesAfterTheMergeReachTheCloudAndTheLastOneIsTheCloudCopy) {
    TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    auto engine = testing_support::MakeEngine(o);
    auto* data = engine->CreateObject("GameData")->AddComponent<GameData>();
    auto* bridge = engine->CreateObject("PlayGamesScript")->AddComponent<PlayGamesScript>();
    engine->RunFrames(8);
    ASSERT_TRUE(bridge->IsCloudDataLoaded());
    ASSERT_TRUE(data->CloudMerged()) << "the store keeps the state of its cloud copy";
    for (int coins : {10, 20, 30}) {
        engine->Post([&, coins] {
            data->SetCoins(coins);
            data->Changed(ProgressStore::Now);
        });
        engine->RunFrames(1);
    }
    engine->RunFrames(6);
    std::optional<CustomData> cloud;
    bridge->Client().OpenWithManualConflictResolution(
        PlayGamesScript::SAVE_NAME, engine::DataSource::ReadNetworkOnly, true, nullptr,
        [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& m) {
            bridge->Client().ReadBinaryData(m, [&](engine::SavedGameRequestStatus, const engine::Bytes& b) {
                CustomData d;
                std::string why;
                if (CustomData::FromText(std::string(b.begin(), b.end()), d, why)) cloud = d;
            });
        });
    engine->RunFrames(4);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->coins, 30);
    EXPECT_EQ(data->GetCustomData().updated, 3u);
    EXPECT_EQ(cloud->updated, 2u);
}

}  // namespace
