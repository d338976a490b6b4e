// The game-services bridge on the real client and a real store file: sign-in, the merge of the
// cloud copy with the local one, conflicts, the not-signed-in paths, scores and achievements, and
// the identifiers by constant name.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Copies the characters one for one, without a terminating zero, which is the form the client
// takes for a saved game.
engine::Bytes Ascii(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

// Runs one installation against a store file that other clients also open. A test first sets
// local, offline and notFirstTime, then calls Start, which is the only place that applies them;
// changing them later has no effect until the next Start. Sign-in and cloud answers arrive in
// later frames, so tests run frames before they check results.
class BridgeTest : public ::testing::Test {
protected:
    // Best scores per map and per vehicle, in a record with that counter.
    static CustomData Record(std::uint64_t counter, int mapBest = 0, int vehicleBest = 0, int coins = 0) {
        CustomData d;
        d.updated = counter;
        d.maps[0].highscore = mapBest;
        d.vehicles[0].highScore = vehicleBest;
        d.coins = coins;
        return d;
    }

    // An installation in its own data directory, with the default store file there (or STORE).
    void Start(const std::string& store = "") {
        // Settings and the local record are written before the components are created, so their
        // first load already sees them.
        testing_support::TestEngineOptions o;
        o.systems = false;
        o.dataDir = dir.path();
        // The new engine is built before the assignment drops the old one. A restart on the same
        // folder must therefore call engine.reset() first, or two engines would share the folder
        // and the old one would save last.
        engine = testing_support::MakeEngine(o);
        if (!store.empty()) engine->settings().SetString("ServicesStore", store);
        if (offline)
            engine->settings().SetInt("ServicesOffline", 1);
        else
            engine->settings().DeleteKey("ServicesOffline");  // a restart after an offline run
        // When the flag is false the setting is left as it is and not set to 1, so a restart keeps
        // what the previous run stored.
        if (notFirstTime) engine->settings().SetInt("IsFirstTime", 0);
        // Without a value the file on disk stays untouched, which lets a restart continue from the
        // record the last run saved.
        if (local) engine->saves().Write("GameData", local->ToText());
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        bridge = engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        maps = engine->CreateObject("MapManager", root)->AddComponent<MapManager>();
        vehicles = engine->CreateObject("VehicleManager", root)->AddComponent<VehicleManager>();
    }
    // Where the bridge puts its store when ServicesStore is not set. The helper clients open the
    // same path, which is how they meet the installation under test.
    std::string StoreFile() const { return engine::JoinPath(dir.path(), "services.sqlite"); }

    // Another installation (device) of the same player commits TEXT to the cloud save.
    void OtherDeviceCommits(const std::string& text, const std::string& store = "") {
        // Uses an engine and client of its own, so it works before Start as well as while the
        // installation under test is running.
        auto other = testing_support::MakeEngine({});
        engine::GameServices client;
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.services = store.empty() ? StoreFile() : store;
        // A different installation name makes the store see this commit as coming from another
        // device, which is what can produce a conflict.
        c.installation = "other-device";
        client.Initialize(*other, c);
        client.Authenticate([](bool ok) { ASSERT_TRUE(ok); });
        bool done = false;
        client.OpenWithManualConflictResolution(
            PlayGamesScript::SAVE_NAME, engine::DataSource::ReadCacheOrNetwork, true,
            [](engine::ConflictResolver& r, const auto&, const auto&, const auto& u, const auto&) {
                // If this commit itself meets a conflict, the unmerged version is chosen so that
                // the open can complete and the text can be written.
                r.ChooseMetadata(u);
            },
            [&](engine::SavedGameRequestStatus s, const engine::SavedGameMetadata& m) {
                // A failed ASSERT leaves only this callback, not the helper. The flag done then
                // stays false and the check after the loop reports it.
                ASSERT_EQ(s, engine::SavedGameRequestStatus::Success);
                client.CommitUpdate(m, {}, Ascii(text), [&](engine::SavedGameRequestStatus w, const auto&) {
                    EXPECT_EQ(w, engine::SavedGameRequestStatus::Success);
                    done = true;
                });
            });
        // The callbacks need frames to arrive. The loop stops at the first frame that completes
        // the write and gives up after 10.
        for (int i = 0; i < 10 && !done; ++i) other->RunFrames(1);
        ASSERT_TRUE(done);
    }

    // The cloud copy as it is in the store now.
    std::optional<CustomData> Cloud() {
        // Reads through a separate client, so the result is what the store holds and not what the
        // bridge believes it wrote. Empty means that no answer came or that the stored bytes are
        // not a record.
        auto other = testing_support::MakeEngine({});
        engine::GameServices client;
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.services = StoreFile();
        c.installation = "reader";
        client.Initialize(*other, c);
        client.Authenticate(nullptr);
        std::optional<CustomData> out;
        bool answered = false;
        client.OpenWithManualConflictResolution(
            PlayGamesScript::SAVE_NAME, engine::DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& m) {
                client.ReadBinaryData(m, [&](engine::SavedGameRequestStatus, const engine::Bytes& b) {
                    // Set before parsing, so a copy that is not a record still ends the wait and
                    // is returned as empty.
                    answered = true;
                    CustomData d;
                    std::string why;
                    if (CustomData::FromText(std::string(b.begin(), b.end()), d, why)) out = d;
                });
            });
        for (int i = 0; i < 10 && !answered; ++i) other->RunFrames(1);
        return out;
    }

    // Declared before the engine and so destroyed after it: the save made at engine shutdown still
    // has its folder.
    testing_support::TempDir dir;
    std::optional<CustomData> local;  // the local record on disk before the start
    bool offline = false;
    bool notFirstTime = false;
    std::unique_ptr<engine::Engine> engine;
    // These four point into the engine's scene. After engine.reset() they dangle until the next
    // Start sets them again.
    GameData* data = nullptr;
    PlayGamesScript* bridge = nullptr;
    MapManager* maps = nullptr;
    VehicleManager* vehicles = nullptr;
};

TEST_F(BridgeTest, TheFirstRunEverResetsTheDifficultyCursorsAndSignsIn) {
    Start();
    // Non-zero before the first frame, so the 0 checked below can only come from the first-run
    // reset.
    maps->maps[0].difficulty = 3;
    maps->maps[0].levelToPlay = 2;
    bool raised = false;
    bridge->signInEvent.Subscribe([&] { raised = true; });
    LogCapture log;
    engine->RunFrames(1);
    // The default of -1 tells a missing key from a stored value. The setting stays 1 until the
    // first merge has finished, which sets it to 0.
    EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 1);
    EXPECT_EQ(maps->maps[0].difficulty, 0);
    EXPECT_TRUE(data->IsLoaded()) << "the store asked the bridge to load, which loaded locally";
    EXPECT_FALSE(PlayGamesScript::IsAuthenticated(*engine)) << "the answer comes in a later frame";
    engine->RunFrames(1);
    // Log texts are compared exactly, with the spelling the code logs.
    EXPECT_EQ(log.Count(LogLevel::Info, "Authentication succedded"), 1);
    EXPECT_TRUE(PlayGamesScript::IsAuthenticated(*engine));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(engine::FileExists(StoreFile())) << "the store is in the data directory";
}

TEST_F(BridgeTest, AFirstRunWithANewEmptyCloudSaveAdoptsADefaultRecordAndTheNextSaveWritesTheCloud) {
    Start();
    LogCapture log;
    engine->RunFrames(6);
    ASSERT_TRUE(bridge->IsCloudDataLoaded());
    EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 0);
    // Comparing with a default record covers the counter too: it is still 0, so adopting the
    // record did not count as a save.
    EXPECT_EQ(data->GetCustomData(), CustomData());
    EXPECT_EQ(log.Count(LogLevel::Info, "First time: cloud data (0) = local data (0); the cloud record is used"), 1)
        << "cloud 0 is not above local 0";
    data->SetCoins(25);
    bridge->SaveData();
    engine->RunFrames(4);
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript (SaveData): user authenticated -> cloud save"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Written to the cloud was succesful"), 1);
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->coins, 25);
    // The upload carries counter 0 and the live record then steps to 1, so the cloud copy stays
    // one behind after each cloud save.
    EXPECT_EQ(cloud->updated + 1, data->GetCustomData().updated) << "the cloud copy carries the counter from before";
}

TEST_F(BridgeTest, ANewInstallationAdoptsTheCloudCopyOfCounter40OverItsLocalCounter3) {
    OtherDeviceCommits(Record(40, 0, 0, 770).ToText());
    local = Record(3);
    Start();
    // Capturing starts after the objects exist but before their first frame, which is early enough
    // for the merge lines.
    LogCapture log;
    engine->RunFrames(10);
    EXPECT_EQ(log.Count(LogLevel::Info, "First time: cloud data (40) > local data (3)"), 1);
    EXPECT_EQ(data->GetCoins(), 770);
    EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 0);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Written to the cloud")) << "nothing is saved by the first merge";
}

// The catalogues follow a record adopted after their first frame: the levels and vehicles it
// owns can be chosen, and the stored choice, refused against the local record, is taken now.
TEST_F(BridgeTest, TheMapsAndVehiclesFollowAnAdoptedCloudCopyAndItsStoredChoice) {
    CustomData cloud = Record(40, 0, 0, 770);
    cloud.maps[0].levels[1].SetUnlocked(true);
    cloud.maps[0].levels[2].SetUnlocked(true);
    cloud.vehicles[3].unlocked = true;
    OtherDeviceCommits(cloud.ToText());
    local = Record(3, 0, 0, 5);
    Start();
    // Set between Start and the first frame, because the managers read the stored choice in that
    // frame.
    engine->settings().SetInt("MapLevelToPlay", 2);
    engine->settings().SetInt("VehicleToPlay", 3);
    engine->RunFrames(1);
    ASSERT_FALSE(bridge->IsCloudDataLoaded());
    // After one frame only the local record is there. It owns neither level 2 nor vehicle 3, so
    // both choices fall back to index 0 until the cloud copy arrives.
    EXPECT_EQ(maps->GetMapToPlay().levelToPlay, 0) << "not owned by the local record";
    EXPECT_EQ(vehicles->vehicleToPlayIndex, 0);
    engine->RunFrames(6);
    ASSERT_EQ(data->GetCoins(), 770) << "the cloud copy was adopted";
    EXPECT_TRUE(maps->maps[0].owned[2]);
    EXPECT_EQ(maps->GetMapToPlay().levelToPlay, 2);
    EXPECT_TRUE(vehicles->vehicles[3].unlocked);
    EXPECT_EQ(vehicles->vehicleToPlayIndex, 3);
}

TEST_F(BridgeTest, ANewerLocalCopyReReportsOnlyTheHigherBestScoresAndRewritesTheCloud) {
    // The two records disagree on purpose: the map's best is higher locally (5000 against 4000),
    // the vehicle's is higher in the cloud (300 against 100). Only the map's score may be
    // reported, although the local record wins as a whole.
    OtherDeviceCommits(Record(11, 4000, 300).ToText());
    local = Record(12, 5000, 100);
    notFirstTime = true;
    Start();
    LogCapture log;
    engine->RunFrames(10);
    EXPECT_EQ(log.Count(LogLevel::Info, "Not fist time: local data (12) > cloud data (11)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Add Score to leaderboard: regolith.leaderboard.map_classic => succedded"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "regolith.leaderboard.regolith"))
        << "the vehicle's best is higher in the cloud";
    EXPECT_EQ(data->GetCustomData().maps[0].highscore, 5000) << "the live record stays the local one";
    EXPECT_EQ(log.Count(LogLevel::Info, "Written to the cloud was succesful"), 1);
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->updated, 12u);
    EXPECT_EQ(cloud->maps[0].highscore, 5000);
    // The merge uploaded the record with counter 12 and then advanced the live one, so the next
    // save starts above the cloud copy.
    EXPECT_EQ(data->GetCustomData().updated, 13u);
}

TEST_F(BridgeTest, EqualCountersAdoptTheCloudCopyWithoutALogLine) {
    OtherDeviceCommits(Record(12, 1, 2, 5).ToText());
    // Each value is higher than in the cloud copy, so the 5 coins checked below can only come from
    // adopting the cloud record.
    local = Record(12, 9, 9, 99);
    notFirstTime = true;
    Start();
    LogCapture log;
    engine->RunFrames(8);
    EXPECT_EQ(data->GetCoins(), 5);
    // This fragment is common to the lines that compare the two counters. A first merge does log a
    // line for equal counters; a later one does not.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "data ("));
}

TEST_F(BridgeTest, AConflictBetweenTwoDevicesIsResolvedByTheirCountersAndEqualOnesChooseTheUnmerged) {
    // This installation reads and writes the cloud (counter 7), then the other device commits its
    // own counter-7 copy: the next open of this installation is a conflict.
    local = Record(6, 0, 0, 1);
    notFirstTime = true;
    Start();
    engine->RunFrames(8);
    ASSERT_TRUE(bridge->IsCloudDataLoaded());
    ASSERT_EQ(Cloud()->updated, 6u);
    OtherDeviceCommits(Record(7, 0, 0, 222).ToText());
    // The same counter as the other device's copy but different coins, so the coins show which
    // version won.
    data->SetData(Record(7, 0, 0, 111));
    LogCapture log;
    bridge->LoadData();
    engine->RunFrames(8);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "conflict between version")) << "the client saw a conflict";
    EXPECT_EQ(data->GetCoins(), 222) << "7 against 7: the unmerged version, then adopted as equal";

    // Calls ResolveConflict directly, without a store. The original wins only with a strictly
    // higher counter or when the unmerged data is missing; a tie goes to the unmerged version.
    struct Case {
        const char* what;
        std::optional<std::uint64_t> original, unmerged;
        bool chooseUnmerged;
    } cases[] = {
        {"equal counters", 7, 7, true},
        {"original newer", 8, 7, false},
        {"unmerged newer", 7, 8, true},
        {"original missing", std::nullopt, 3, true},
        {"unmerged missing", 3, std::nullopt, false},
    };
    for (const auto& c : cases) {
        engine::SavedGameMetadata o, u;
        // The versions serve only as marks: 1 for the original and 2 for the unmerged, so the
        // resolver's callback can tell which was chosen.
        o.version = 1;
        u.version = 2;
        std::optional<engine::Bytes> od, ud;
        if (c.original) od = Ascii(Record(*c.original).ToText());
        if (c.unmerged) ud = Ascii(Record(*c.unmerged).ToText());
        // Stays empty if the resolver is never asked to choose, and an empty optional equals
        // neither 1 nor 2, so that case fails as well.
        std::optional<std::uint64_t> chosen;
        engine::ConflictResolver resolver([&](const engine::SavedGameMetadata& m) { chosen = m.version; });
        PlayGamesScript::ResolveConflict(resolver, o, od, u, ud);
        EXPECT_EQ(chosen, c.chooseUnmerged ? 2u : 1u) << c.what;
    }
}

TEST_F(BridgeTest, ACloudCopyThatIsNotJsonNeverReplacesTheLiveRecord) {
    // The counter 90 in the torn text would beat the local 4 if it were taken at face value. The
    // text has no closing brace and does not parse, so the counter must not count.
    OtherDeviceCommits("{\"updated\": 90, \"coins\": 1");  // torn
    local = Record(4, 0, 0, 321);
    Start();
    LogCapture log;
    engine->RunFrames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the cloud copy is not a progress record"));
    EXPECT_EQ(data->GetCoins(), 321) << "the local record is kept";
    auto cloud = Cloud();
    ASSERT_TRUE(cloud) << "the cloud holds a good record again";
    EXPECT_EQ(cloud->coins, 321);
}

// Signed in and merged: the reset record goes up to the cloud at once, its counter carrying on
// from the old one, and nothing is left pending.
TEST_F(BridgeTest, AResetWhenSignedInWritesTheNewRecordToTheCloudWithTheCounterGoingOn) {
    local = Record(10, 5200, 5200, 900);
    notFirstTime = true;
    // The cloud copy is one behind the local record, so the merge at start keeps the local one and
    // uploads it. The counter is then 11 when the reset is made.
    OtherDeviceCommits(Record(9, 5200, 5200, 900).ToText());
    Start();
    engine->RunFrames(10);
    ASSERT_TRUE(bridge->IsCloudDataLoaded());
    const std::uint64_t before = data->GetCustomData().updated;
    // Started after the merge, so the one cloud write counted below is the reset's and not the
    // merge's upload.
    LogCapture log;
    bridge->ResetProgress();
    EXPECT_EQ(data->GetCoins(), 0);
    EXPECT_EQ(data->GetCustomData().maps[0].highscore, 0);
    engine->RunFrames(6);
    EXPECT_GT(data->GetCustomData().updated, before) << "never back to 0";
    EXPECT_EQ(log.Count(LogLevel::Info, "Written to the cloud was succesful"), 1);
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->coins, 0);
    EXPECT_EQ(cloud->maps[0].highscore, 0);
    // At least, not above: an upload carries the counter from before its own save, so the cloud
    // may hold exactly the value read before the reset.
    EXPECT_GE(cloud->updated, before) << "above every copy the cloud held";
    EXPECT_FALSE(engine->settings().HasKey(PlayGamesScript::kResetSetting)) << "the cloud has the new record";
}

// A reset made while the cloud cannot be reached (offline, or never signed in on this new
// installation) is kept until it reaches the cloud: the next merge takes the reset record over a
// cloud copy with a far higher counter, which would otherwise bring the old progress back.
TEST_F(BridgeTest, AResetMadeOfflineWinsTheNextMergeOverTheOldCloudCopy) {
    // Both cases must end the same way, although without a reset a first merge and a later merge
    // follow different rules.
    struct Case {
        const char* what;
        bool newInstallation;  // never merged before (the first merge would adopt the cloud copy)
    };
    for (const Case c : {Case{"merged before", false}, Case{"a new installation", true}}) {
        // Ends the previous round's engine before its folder is deleted, since it saves when it
        // shuts down and would otherwise write into the next round's folder.
        engine.reset();
        std::filesystem::remove_all(dir.path());
        // The TempDir keeps its path for the whole test, so the folder has to exist again before
        // the other device creates the store in it.
        std::filesystem::create_directories(dir.path());
        OtherDeviceCommits(Record(40, 5200, 5200, 7777).ToText());
        local = Record(5, 5200, 5200, 900);
        notFirstTime = !c.newInstallation;
        offline = true;
        Start();
        engine->RunFrames(4);
        bridge->ResetProgress();
        EXPECT_EQ(data->GetCoins(), 0) << c.what;
        // The setting marks a reset that the cloud has not received yet. It outlives the engine,
        // and the next run's merge goes by it.
        EXPECT_EQ(engine->settings().GetInt(PlayGamesScript::kResetSetting, 0), 1) << c.what;
        engine.reset();  // the reset record and the setting are on disk

        // With no local record given and notFirstTime false, the second Start writes neither the
        // record nor IsFirstTime, so the run begins with exactly what the offline run left on
        // disk.
        local.reset();
        notFirstTime = false;
        offline = false;
        Start();
        LogCapture log;
        engine->RunFrames(12);
        ASSERT_TRUE(bridge->IsCloudDataLoaded()) << c.what;
        EXPECT_EQ(data->GetCoins(), 0) << c.what << ": the old progress did not come back";
        EXPECT_EQ(data->GetCustomData().maps[0].highscore, 0) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Progress reset on this installation")) << c.what;
        auto cloud = Cloud();
        ASSERT_TRUE(cloud) << c.what;
        EXPECT_EQ(cloud->coins, 0) << c.what << ": the cloud holds the new record";
        // The reset record started near counter 5. It has to pass 40, or a later comparison with
        // the old copy would go against it.
        EXPECT_GT(cloud->updated, 40u) << c.what << ": above the old copy's counter";
        EXPECT_GT(data->GetCustomData().updated, cloud->updated) << c.what;
        EXPECT_FALSE(engine->settings().HasKey(PlayGamesScript::kResetSetting)) << c.what;
        // The merge that applies a reset also counts as the first merge, so a new installation
        // does not go through the first-time rules again.
        EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 0) << c.what;
    }
}

TEST_F(BridgeTest, NotSignedInSavesStayLocalAchievementsDoNothingAndScoresAnswerFailedLater) {
    offline = true;
    Start();
    LogCapture log;
    engine->RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Authentication failed"), 1);
    const auto counter = data->GetCustomData().updated;
    // Offline, the cloud copy is neither loaded nor reachable. The log line shows that the missing
    // merge is checked before the sign-in.
    bridge->SaveData();
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript (SaveData): cloud data not loaded -> local save"), 1);
    // A local save is done by the time SaveData returns; no frame is needed, unlike for a cloud
    // save.
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    PlayGamesScript::IncrementAchievementByName(*engine, "achievement_tank_killer_bronze", 1);
    PlayGamesScript::AddScoreToLeaderboard(*engine, "regolith.leaderboard.map_classic", 100);
    EXPECT_FALSE(log.Contains(LogLevel::Info, " => failed")) << "the client answers in a later frame";
    // The score's answer is delivered through the client even when not signed in, so it takes
    // frames as a successful one does.
    engine->RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Add Score to leaderboard: regolith.leaderboard.map_classic => failed"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "[Game services] increment")) << "nothing asked of the client";

    // Signed out after a merge: saves say so and stay local.
    bridge->StringToGameData(data->GetDataString(), data->GetDataString());
    // Handing over the same text for both copies has just marked the cloud data as loaded without
    // a sign-in. The first check now passes, and the sign-in check is the one that sends the save
    // to the local file.
    bridge->SaveData();
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript (SaveData): user not authenticated -> local save"), 1);
}

TEST_F(BridgeTest, ASaveAndALoadAskedBeforeTheOpenAnswersBothFollowTheLastFlag) {
    Start();
    engine->RunFrames(8);
    ASSERT_TRUE(bridge->IsCloudDataLoaded());
    const auto counter = data->GetCustomData().updated;
    LogCapture log;
    // Both calls start an open, and the answers come in later frames. By then SaveData has set the
    // flag they share, so the open asked for by LoadData also ends in a write and no merge takes
    // place.
    bridge->LoadData();
    bridge->SaveData();
    engine->RunFrames(8);
    EXPECT_EQ(log.Count(LogLevel::Info, "Written to the cloud was succesful"), 2) << "both opens complete as saves";
    // One step for each of the two writes.
    EXPECT_EQ(data->GetCustomData().updated, counter + 2);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "data ("));
}

TEST_F(BridgeTest, SignedInScoresKeepTheBestAndIncrementsAdvanceTheAchievement) {
    Start();
    engine->RunFrames(6);
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*engine));
    LogCapture log;
    PlayGamesScript::AddScoreToLeaderboard(*engine, "regolith.leaderboard.map_classic", 700);
    // A lower score is still accepted and answered as a success, hence two log lines, but the
    // board keeps 700.
    PlayGamesScript::AddScoreToLeaderboard(*engine, "regolith.leaderboard.map_classic", 300);
    // Twelve steps on an achievement that needs 10: the count must stop at 10 and unlock it, not
    // run past the total.
    for (int i = 0; i < 12; ++i)
        PlayGamesScript::IncrementAchievementByName(*engine, "achievement_tank_killer_bronze", 1);
    PlayGamesScript::AchievementUnlockedByName(*engine, "achievement_mission_completed_on_map_classic");
    engine->RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Add Score to leaderboard: regolith.leaderboard.map_classic => succedded"), 2);
    engine::LeaderboardScores scores;
    std::vector<engine::AchievementState> list;
    auto& client = bridge->Client();
    client.LoadScores("regolith.leaderboard.map_classic", 5, [&](bool, engine::LeaderboardScores s) { scores = s; });
    client.LoadAchievements([&](bool, std::vector<engine::AchievementState> l) { list = l; });
    // The scores and the list are filled by callbacks, so they are empty until frames have run.
    engine->RunFrames(2);
    ASSERT_TRUE(scores.mine);
    EXPECT_EQ(scores.mine->score, 700);
    auto find = [&](const std::string& name) {
        // The client lists achievements by identifier, so the constant name is translated first.
        // The name has to be one the list contains. The result is a copy.
        return *std::find_if(list.begin(), list.end(), [&](const auto& a) { return a.id == GPGSIds::Get(name); });
    };
    EXPECT_EQ(find("achievement_tank_killer_bronze").currentSteps, 10);
    EXPECT_TRUE(find("achievement_tank_killer_bronze").unlocked);
    // Nothing was reported for this one, so the list also carries achievements without progress,
    // with their totals.
    EXPECT_EQ(find("achievement_tank_killer_silver").totalSteps, 50);
    EXPECT_TRUE(find("achievement_mission_completed_on_map_classic").unlocked);
    auto analytics = engine::AnalyticsOf(*engine).Lines();
    ASSERT_FALSE(analytics.empty());
    // The mission achievement was the last one unlocked, so its event is the last line.
    EXPECT_NE(analytics.back().find("\"event\":\"achievement_unlocked\""), std::string::npos);
    EXPECT_NE(analytics.back().find("regolith.achievement.mission_completed_on_map_classic"), std::string::npos);
}

TEST_F(BridgeTest, TheServicesSettingAndTheCommandLinePointAtAnotherStore) {
    testing_support::TempDir shared;
    const std::string store = shared.File("shared.sqlite");
    Start(store);
    engine->RunFrames(6);
    // The setting holds a plain path; the "sqlite:" prefix is added when the address is built.
    EXPECT_EQ(bridge->Client().Config().services, "sqlite:" + store);
    EXPECT_TRUE(engine::FileExists(store));
    EXPECT_FALSE(engine::FileExists(StoreFile()));
    engine::EngineConfig config;
    config.dataDir = dir.path();
    config.services = shared.File("other.sqlite");
    engine::Engine withOption(config);
    // The setting and the option name different files, so the result shows which of them takes
    // precedence.
    withOption.settings().SetString("ServicesStore", store);
    EXPECT_EQ(engine::GameServicesUri(withOption), "sqlite:" + shared.File("other.sqlite")) << "the option wins";
}

TEST(GPGSIdsTest, FortyNamesAndTheirIdentifiersByExactName) {
    EXPECT_EQ(GPGSIds::Names().size(), 40u);
    int achievements = 0;
    for (const char* n : GPGSIds::Names()) achievements += GPGSIds::IsAchievement(n) ? 1 : 0;
    EXPECT_EQ(achievements, 22);
    // "platinium" is how this constant is spelled, and names must match exactly, so the usual
    // spelling is rejected below.
    EXPECT_TRUE(GPGSIds::IsName("achievement_virus_killer_platinium"));
    EXPECT_TRUE(GPGSIds::IsName("achievement_mission_completed_on_winter_map"));
    EXPECT_FALSE(GPGSIds::IsName("achievement_virus_killer_platinum"));
    std::vector<std::string> errors;
    GPGSIds::Load(std::string(REGOLITH_CONTENT_DIR) + "/services.json", errors);
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("leaderboard_map_classic"), "regolith.leaderboard.map_classic");
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("Leaderboard_map_classic"), "") << "names are case-sensitive";
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("leaderboard_nowhere"), "");
    // The kill and jump achievements are incremental with rising totals; the map ones standard.
    for (const char* group : {"tank_killer", "ufo_destroyer", "virus_killer", "bunny_hopper"}) {
        // Starts at 0 for each group, so bronze needs at least one step and each later tier
        // strictly more than the one before.
        int last = 0;
        for (const char* tier : {"bronze", "silver", "gold", "platinum"}) {
            std::string name = std::string("achievement_") + group + "_" + tier;
            // Groups differ in how the top tier is spelled. If the first spelling is not a
            // constant the other is tried, and a name that matches neither has no kind and fails
            // below.
            if (!GPGSIds::IsName(name)) name = std::string("achievement_") + group + "_platinium";
            auto kind = GPGSIds::KindOf(name);
            ASSERT_TRUE(kind) << name;
            EXPECT_TRUE(kind->incremental) << name;
            EXPECT_GT(kind->steps, last) << name;
            last = kind->steps;
        }
    }
    EXPECT_FALSE(GPGSIds::KindOf("achievement_mission_completed_on_map_city")->incremental);
}

TEST(GPGSIdsTest, AServicesFileWithUnknownMissingOrEmptyEntriesIsReported) {
    testing_support::TempDir dir;
    // Each entry but the first has one thing wrong with it, and most constants are left out, so a
    // single load has to report several kinds of error and not stop at the first.
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("services.json"),
                                        R"({"version": 1, "ids": {"leaderboard_map_classic": "x",
                                            "leaderboard_map_clasic": "y", "leaderboard_tank": ""},
                                            "achievements": {"achievement_tank_killer_gold": {"kind": "incremental"},
                                              "achievement_tank_killer_silver": {"kind": "standard", "steps": 3},
                                              "achievement_tank_killer_bronze": {"kind": "big"},
                                              "leaderboard_tank": {"kind": "standard"}}})"));
    std::vector<std::string> errors;
    GPGSIds::Load(dir.File("services.json"), errors);
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("ids.leaderboard_map_clasic: not a game-services constant name"));
    EXPECT_TRUE(has("ids.leaderboard_tank: expected a non-empty identifier"));
    EXPECT_TRUE(has("ids.achievement_tank_killer_bronze: missing"));
    // The entry is there but empty. It is reported once for that reason and must not be reported
    // as missing too.
    EXPECT_FALSE(has("ids.leaderboard_tank: missing"));
    EXPECT_TRUE(has("achievements.achievement_tank_killer_gold.steps: expected a whole number"));
    EXPECT_TRUE(has("achievements.achievement_tank_killer_silver.steps: a standard achievement has no steps"));
    EXPECT_TRUE(has("achievements.achievement_tank_killer_bronze.kind: expected \"standard\" or \"incremental\""));
    EXPECT_TRUE(has("achievements.leaderboard_tank: not an achievement constant name"));
    EXPECT_TRUE(has("achievements.achievement_ufo_destroyer_bronze: missing"));
    // The valid entry is loaded even though the same file produced errors.
    EXPECT_EQ(GPGSIds::Get("leaderboard_map_classic"), "x");
    // GPGSIds is used through static calls, so without this the identifier "x" would still be
    // there for tests that run later in the same process.
    GPGSIds::Clear();
}

}  // namespace
