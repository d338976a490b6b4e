// The game-services bridge without a client: local saves and loads, the merge of a cloud copy
// with the local one, and the identifiers by constant name.
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::LogCapture;
using engine::LogLevel;

namespace {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.systems = false;
        engine = testing_support::MakeEngine(o);
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        bridge = engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        maps = engine->CreateObject("MapManager", root)->AddComponent<MapManager>();
        vehicles = engine->CreateObject("VehicleManager", root)->AddComponent<VehicleManager>();
    }

    // Best scores per map and per vehicle, in a record with that counter.
    static CustomData Record(std::uint64_t counter, int mapBest, int vehicleBest) {
        CustomData d;
        d.updated = counter;
        d.maps[0].highscore = mapBest;
        d.vehicles[0].highScore = vehicleBest;
        return d;
    }

    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;
    PlayGamesScript* bridge = nullptr;
    MapManager* maps = nullptr;
    VehicleManager* vehicles = nullptr;
};

TEST_F(BridgeTest, TheFirstRunEverResetsTheDifficultyCursorsAndMarksTheInstallation) {
    maps->maps[0].difficulty = 3;
    maps->maps[0].levelToPlay = 2;
    LogCapture log;
    engine->RunFrames(1);
    EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 1);
    EXPECT_EQ(maps->maps[0].difficulty, 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Authentication failed"), 1) << "no client answers in this build";
    EXPECT_TRUE(data->IsLoaded()) << "the store asked the bridge to load, which loaded locally";
}

TEST_F(BridgeTest, SavesStayLocalAndSayWhy) {
    engine->RunFrames(1);
    LogCapture log;
    const auto counter = data->GetCustomData().updated;
    bridge->SaveData();
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript (SaveData): cloud data not loaded -> local save"), 1);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    bridge->StringToGameData(data->GetDataString(), data->GetDataString());
    bridge->SaveData();
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript (SaveData): user not authenticated -> local save"), 1);
}

TEST_F(BridgeTest, TheFirstMergeAdoptsTheCloudCopyAndNamesBothCounters) {
    engine->RunFrames(1);
    ASSERT_EQ(engine->settings().GetInt("IsFirstTime"), 1);
    LogCapture log;
    CustomData cloud = Record(40, 0, 0);
    cloud.coins = 77;
    bridge->StringToGameData(cloud.ToText(), Record(3, 0, 0).ToText());
    EXPECT_EQ(log.Count(LogLevel::Info, "First time: cloud data (40) > local data (3)"), 1);
    EXPECT_EQ(data->GetCoins(), 77);
    EXPECT_EQ(engine->settings().GetInt("IsFirstTime", -1), 0);
    EXPECT_TRUE(bridge->IsCloudDataLoaded());
}

TEST_F(BridgeTest, AnEmptyCloudSaveOnTheFirstRunIsAFreshRecord) {
    engine->RunFrames(1);
    data->SetCoins(30);
    bridge->StringToGameData(CustomData().ToText(), data->GetDataString());
    EXPECT_EQ(data->GetCustomData(), CustomData());
}

TEST_F(BridgeTest, ANewerLocalCopyReportsOnlyTheBestScoresThatAreHigherAndIsWrittenBack) {
    engine->RunFrames(1);
    engine->settings().SetInt("IsFirstTime", 0);
    CustomData local = Record(12, 5000, 100);
    data->SetData(local);
    LogCapture log;
    bridge->StringToGameData(Record(11, 4000, 300).ToText(), local.ToText());
    EXPECT_EQ(log.Count(LogLevel::Info, "Not fist time: local data (12) > cloud data (11)"), 1);
    EXPECT_EQ(
        log.Count(LogLevel::Info, "PlayGamesScript.AddScoreToLeaderboard(regolith.leaderboard.map_classic, 5000)"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "AddScoreToLeaderboard(regolith.leaderboard.regolith"))
        << "the vehicle's best is higher in the cloud";
    EXPECT_EQ(data->GetCustomData().maps[0].highscore, 5000) << "the live record stays the local one";
    EXPECT_EQ(data->GetCustomData().updated, 13u) << "and it is saved";
}

TEST_F(BridgeTest, ACloudCopyAsNewAsTheLocalOneBecomesLiveWithoutALogLine) {
    engine->RunFrames(1);
    engine->settings().SetInt("IsFirstTime", 0);
    CustomData cloud = Record(12, 1, 2);
    cloud.coins = 5;
    LogCapture log;
    bridge->StringToGameData(cloud.ToText(), Record(12, 9, 9).ToText());
    EXPECT_EQ(data->GetCoins(), 5);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "data ("));
}

TEST(GPGSIdsTest, FortyNamesAndTheirIdentifiersByExactName) {
    EXPECT_EQ(GPGSIds::Names().size(), 40u);
    int achievements = 0;
    for (const char* n : GPGSIds::Names()) achievements += GPGSIds::IsAchievement(n) ? 1 : 0;
    EXPECT_EQ(achievements, 22);
    EXPECT_TRUE(GPGSIds::IsName("achievement_virus_killer_platinium"));
    EXPECT_TRUE(GPGSIds::IsName("achievement_mission_completed_on_winter_map"));
    EXPECT_FALSE(GPGSIds::IsName("achievement_virus_killer_platinum"));
    std::vector<std::string> errors;
    GPGSIds::Load(std::string(REGOLITH_CONTENT_DIR) + "/services.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("leaderboard_map_classic"), "regolith.leaderboard.map_classic");
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("Leaderboard_map_classic"), "") << "names are case-sensitive";
    EXPECT_EQ(PlayGamesScript::GetGPSIdId("leaderboard_nowhere"), "");
}

TEST(GPGSIdsTest, AServicesFileWithUnknownMissingOrEmptyEntriesIsReported) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("services.json"),
                                        R"({"version": 1, "ids": {"leaderboard_map_classic": "x",
                                            "leaderboard_map_clasic": "y", "leaderboard_tank": ""}})"));
    std::vector<std::string> errors;
    GPGSIds::Load(dir.File("services.json"), errors);
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("ids.leaderboard_map_clasic: not a game-services constant name"));
    EXPECT_TRUE(has("ids.leaderboard_tank: expected a non-empty identifier"));
    EXPECT_TRUE(has("ids.achievement_tank_killer_bronze: missing"));
    EXPECT_FALSE(has("ids.leaderboard_tank: missing"));
    EXPECT_EQ(GPGSIds::Get("leaderboard_map_classic"), "x");
    GPGSIds::Clear();
}

}  // namespace
