// The map catalogue: browsing, owned levels, the stored selection, buying and unlocking levels,
// leaderboard ids, and reading the catalogue from content.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TempDir;

namespace {

// Exercises the map manager in two ways: a fixture with three hand-made maps beside the progress
// and cash components, and plain tests that read catalogue files from a content folder. In the
// fixture, SetUp builds the scene but runs no frame, so a test can prepare settings and unlocked
// levels before Begin lets the manager take them in. The tests then drive the manager and compare
// its maps and indexes with the progress record, the settings and the log. TestMap gives each map
// seven stages, the fewest the catalogue check accepts, and one price for each of the levels 0 to
// 4.
Map TestMap(const std::string& name, const std::string& leaderboard) {
    Map m;
    m.name = name;
    m.mapName = "Maps.Name." + name;
    m.stages.resize(7);
    m.stages[0].menu = true;
    m.prices = {0, 100, 200, 400, 800};
    m.leaderboardName = leaderboard;
    return m;
}

// The managers in a headless scene; the catalogue is three maps made here. The settings and the
// progress record may be prepared before the first frame (Begin).
class MapManagerTest : public ::testing::Test {
protected:
    // One test calls SetUp again for each of its cases, so the old engine is destroyed before the
    // folder it uses for its data is replaced.
    void SetUp() override {
        engine.reset();
        dir = std::make_unique<TempDir>();
        testing_support::TestEngineOptions o;
        o.systems = false;
        o.dataDir = dir->path();
        engine = testing_support::MakeEngine(o);
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        cash = engine->CreateObject("CashManager", root)->AddComponent<CashManager>();
        manager = engine->CreateObject("MapManager", root)->AddComponent<MapManager>();
        // The manager already fills its maps when it is added, as the catalogue tests below show
        // without running a frame. The assignment must therefore come after AddComponent to
        // replace them, and before Begin so that the first frame works on these three.
        manager->maps = {TestMap("Classic", "leaderboard_map_classic"), TestMap("City", "leaderboard_map_city"),
                         TestMap("Vulcano", "no_such_constant")};
        engine->settings().SetInt("IsFirstTime", 0);
    }

    // Runs the first frame, in which the manager reads the stored selection and the owned levels.
    // Whatever it should find there has to be set before this call.
    void Begin() { engine->RunFrames(1); }

    // Writes to the progress record, not to the owned array of the map. Tests that need the
    // manager to start with the level owned call this before Begin.
    void Unlock(int map, int level) { data->SetLevelUnlocked(map, level, true); }

    // Sets the balance to this amount rather than adding to it. The whole record is read, changed
    // and written back, so its other fields keep their values.
    void Pay(int coins) {
        CustomData d = data->GetCustomData();
        d.coins = coins;
        data->SetData(d);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder declared above
    // it. The raw pointers below belong to the engine's objects and are valid only until the next
    // SetUp.
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;
    CashManager* cash = nullptr;
    MapManager* manager = nullptr;
};

TEST_F(MapManagerTest, AFreshInstallOwnsOnlyTheFirstLevelOfTheFirstMapAndSelectsIt) {
    Begin();
    for (int i = 0; i < manager->GetMapCount(); ++i)
        for (int level = 0; level < Map::kOwnedSlots; ++level)
            EXPECT_EQ(manager->maps[i].owned[level], i == 0 && level == 0) << i << "," << level;
    EXPECT_EQ(manager->GetMapToPlayIndex(), 0);
    EXPECT_EQ(&manager->GetMapToPlay(), &manager->maps[0]);
    // TestMap leaves the index alone; the manager numbers the maps by their place in the list.
    EXPECT_EQ(manager->maps[2].index, 2);
}

TEST_F(MapManagerTest, TheStoredSelectionIsRestoredOnlyWhenThatLevelIsOwned) {
    struct Case {
        int map, level;
        bool owned;
        int expectedMap;
    };
    // Only the first case names an existing level that is owned. The others fall back to map 0:
    // level 2 not unlocked, map 3 one past the last of three, map -1 before the first, and level
    // 6, which the condition on Unlock below leaves out.
    for (Case c :
         {Case{1, 2, true, 1}, Case{1, 2, false, 0}, Case{3, 0, true, 0}, Case{-1, 0, true, 0}, Case{1, 6, true, 0}}) {
        // A new engine and folder for each case, so that a level unlocked in one does not count as
        // owned in the next.
        SetUp();
        engine->settings().SetInt("MapToPlay", c.map);
        engine->settings().SetInt("MapLevelToPlay", c.level);
        if (c.owned && c.map >= 0 && c.map < 3 && c.level < 6) Unlock(c.map, c.level);
        // A marker that differs from every stored level in the cases (2, 0 and 6). Afterwards a 2
        // means the selection was restored, and a 1 that the map was left alone.
        manager->maps[1].levelToPlay = 1;
        Begin();
        EXPECT_EQ(manager->mapToPlayIndex, c.expectedMap) << c.map << "," << c.level << "," << c.owned;
        EXPECT_EQ(manager->maps[1].levelToPlay, c.expectedMap == 1 ? c.level : 1) << c.map << "," << c.level;
    }
}

// A stored selection that names no map is repaired once, when the settings are read (and said in
// the log), without writing over what was stored; the getters then read and change nothing, even
// on indexes that code set outside the catalogue: they read the first map and leave the indexes,
// the maps and the settings as they were.
TEST_F(MapManagerTest, TheGettersReadAndChangeNothingEvenOnABadIndex) {
    engine->settings().SetInt("MapToPlay", 9);
    engine->settings().SetInt("MapLevelToPlay", 1);
    // Must exist before Begin, since the warning is logged during that first frame.
    LogCapture log;
    Begin();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the stored MapToPlay 9 names no map of the 3 in the catalogue"));
    EXPECT_EQ(manager->mapToPlayIndex, 0);
    EXPECT_EQ(engine->settings().GetInt("MapToPlay", -1), 9) << "the stored value is not overwritten";
    // Saving clears the changes this test made itself. Without it the Dirty checks below could not
    // tell a write by a getter from the two SetInt calls above.
    ASSERT_TRUE(engine->settings().Save());

    // Holds what a getter might be tempted to repair. The defaulted comparison covers both indexes
    // and, for each map, the difficulty, the level to play and the owned levels.
    struct Snapshot {
        int index, toPlay;
        std::vector<std::tuple<int, int, std::array<bool, Map::kOwnedSlots>>> maps;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        Snapshot s{manager->index, manager->mapToPlayIndex, {}};
        for (const Map& m : manager->maps) s.maps.emplace_back(m.difficulty, m.levelToPlay, m.owned);
        return s;
    };
    for (int bad : {-1, 3, 1000}) {
        manager->index = bad;
        manager->mapToPlayIndex = bad;
        // Taken after the bad indexes are set, so equality later means that -1, 3 or 1000 is still
        // there and was not corrected to 0.
        const Snapshot before = snapshot();
        const std::string stored = engine::ReadFile(engine->settings().File()).value_or("");
        // A const reference picks the const overloads, so both forms of each getter are checked.
        const MapManager& reader = *manager;
        EXPECT_EQ(&manager->GetMapToPlay(), &manager->maps[0]) << bad;
        EXPECT_EQ(&reader.GetMapToPlay(), &manager->maps[0]) << bad;
        EXPECT_EQ(&manager->GetMap(), &manager->maps[0]) << bad;
        EXPECT_EQ(&reader.GetMap(), &manager->maps[0]) << bad;
        EXPECT_TRUE(snapshot() == before) << bad << ": the indexes and the maps are as they were";
        EXPECT_FALSE(engine->settings().Dirty()) << bad;
        // Two more frames give a delayed save the chance to reach the disk before the file is
        // compared with its earlier text.
        engine->RunFrames(2);
        EXPECT_EQ(engine::ReadFile(engine->settings().File()).value_or(""), stored) << bad;
    }
}

TEST_F(MapManagerTest, BrowsingWrapsAroundAndTheDifficultyStaysWithinTheLevels) {
    Begin();
    // Browsing starts at map 0, so stepping back goes to 2 and stepping on returns to 0. The next
    // three steps go to 1, 2 and 0.
    EXPECT_EQ(&manager->PreviousMap(), &manager->maps[2]);
    EXPECT_EQ(&manager->NextMap(), &manager->maps[0]);
    manager->NextMap();
    EXPECT_EQ(&manager->NextMap(), &manager->maps[2]);
    EXPECT_EQ(&manager->NextMap(), &manager->maps[0]);
    // Six steps exceed the five levels. With wrapping they would end at level 1; here they stop at
    // 4, and on the way back at 0.
    for (int i = 0; i < 6; ++i) manager->NextDifficulty();
    EXPECT_EQ(manager->GetMap().difficulty, 4);
    for (int i = 0; i < 6; ++i) manager->PrevDifficulty();
    EXPECT_EQ(manager->GetMap().difficulty, 0);
}

TEST_F(MapManagerTest, SelectingALevelThatIsNotOwnedIsRefused) {
    Begin();
    manager->NextMap();
    manager->SetMapToPlay();
    EXPECT_EQ(manager->mapToPlayIndex, 0);
    // Asks for the key and not for a value, because a refused selection must write nothing, not
    // even the 0 that is already in force.
    EXPECT_FALSE(engine->settings().HasKey("MapToPlay"));
}

TEST_F(MapManagerTest, BuyingALevelWhoseLevelBelowIsMissingDoesNothing) {
    Begin();
    // Level 2 costs 200, so the money is plentiful and only the missing level 1 can stop the
    // purchase.
    Pay(1000);
    manager->NextMap();  // City: level 0 not owned
    manager->NextDifficulty();
    manager->NextDifficulty();  // level 2
    Unlock(1, 0);               // owned in the store, but level 1 is not
    // Read after all the preparation, so that only a save made by BuyMap could move it.
    const auto counter = data->GetCustomData().updated;
    LogCapture log;
    manager->BuyMap();
    EXPECT_FALSE(manager->GetMap().owned[2]);
    EXPECT_EQ(cash->GetCash(), 1000);
    EXPECT_EQ(data->GetCustomData().updated, counter) << "nothing is saved";
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Analytics"));
}

TEST_F(MapManagerTest, ABoughtLevelIsOwnedRecordedSavedSelectedAndReported) {
    // Levels 0 and 1 are unlocked before Begin, because level 2 can be bought only when the level
    // below it is owned.
    Unlock(1, 0);
    Unlock(1, 1);
    Begin();
    Pay(250);
    manager->NextMap();
    manager->NextDifficulty();
    manager->NextDifficulty();
    const auto counter = data->GetCustomData().updated;
    LogCapture log;
    manager->BuyMap();
    engine->RunFrames(1);  // the store writes at the end of the frame
    EXPECT_TRUE(manager->maps[1].owned[2]);
    // The price at index 2 is 200, and 250 - 200 leaves 50.
    EXPECT_EQ(cash->GetCash(), 50);
    EXPECT_TRUE(data->GetLevelData(1, 2).unlocked);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    EXPECT_EQ(manager->mapToPlayIndex, 1);
    EXPECT_EQ(manager->maps[1].levelToPlay, 2);
    EXPECT_EQ(engine->settings().GetInt("MapToPlay", -1), 1);
    EXPECT_EQ(engine->settings().GetInt("MapLevelToPlay", -1), 2);
    // The report names the item by mapName, which TestMap builds as Maps.Name.City, and not by the
    // short name City.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "context=\"Buy Map\" amount=1 item=Maps.Name.City type=Map level=2"));
}

TEST_F(MapManagerTest, APurchaseTheBalanceCannotPayIsStillRecordedSavedAndReported) {
    Unlock(1, 0);
    Begin();
    // One coin short of the 100 that level 1 costs; level 0 is owned, so the balance is the only
    // obstacle.
    Pay(99);
    manager->NextMap();
    manager->NextDifficulty();
    const auto counter = data->GetCustomData().updated;
    LogCapture log;
    manager->BuyMap();
    engine->RunFrames(1);
    EXPECT_FALSE(manager->maps[1].owned[1]);
    EXPECT_EQ(cash->GetCash(), 99);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    EXPECT_EQ(manager->mapToPlayIndex, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "context=\"Buy Map\""));
}

TEST_F(MapManagerTest, PlayReachesLevelsUpToFourWithoutChangingTheSelectedLevel) {
    Begin();
    const auto counter = data->GetCustomData().updated;
    // Level 1 is not owned here. Unlike BuyMap, this call does not need the level below, and it
    // leaves levelToPlay at 0.
    manager->EnableMapLevel(2);
    engine->RunFrames(1);
    EXPECT_TRUE(manager->maps[0].owned[2]);
    EXPECT_TRUE(data->GetLevelData(0, 2).unlocked);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    EXPECT_EQ(manager->maps[0].levelToPlay, 0);
    // Level 5 has a slot in the owned array but lies above the last playable level, 4. The call
    // changes nothing, so the counter still shows just the one save from level 2.
    manager->EnableMapLevel(5);
    engine->RunFrames(1);
    EXPECT_FALSE(manager->maps[0].owned[5]);
    EXPECT_FALSE(data->GetLevelData(0, 5).unlocked);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
}

TEST_F(MapManagerTest, LeaderboardIdsComeFromTheConstantsByExactName) {
    Begin();
    EXPECT_EQ(manager->GetMapLeaderboardId(0), "regolith.leaderboard.map_classic");
    EXPECT_EQ(manager->GetMapLeaderboardId(1), "regolith.leaderboard.map_city");
    // The third map's leaderboardName matches no constant, which gives an empty id rather than an
    // error.
    EXPECT_EQ(manager->GetMapLeaderboardId(2), "");
    EXPECT_EQ(manager->GetMapLeaderboardId(), "regolith.leaderboard.map_classic");
}

TEST_F(MapManagerTest, ResetDifficultyLevelPutsEveryMapBackAtLevelZero) {
    Begin();
    // The changed values sit on two maps other than the current one, so a reset of the current map
    // alone would not pass.
    manager->maps[1].difficulty = 3;
    manager->maps[2].levelToPlay = 4;
    manager->ResetDifficultyLevel();
    for (const Map& m : manager->maps) {
        EXPECT_EQ(m.difficulty, 0);
        EXPECT_EQ(m.levelToPlay, 0);
    }
}

TEST(MapCatalogueTest, TheShippedCatalogueReadsCleanlyWithClassicFirst) {
    auto engine = testing_support::MakeEngine({});
    std::vector<Map> maps;
    std::vector<std::string> errors;
    MapManager::ReadCatalogue(*engine, "maps/maps.json", maps, errors);
    // Each fault becomes a failure of its own that does not stop the test, so one run lists them
    // all.
    for (const auto& e : errors) ADD_FAILURE() << e;
    // Stops the test here when the list is empty, because the lines below read maps[0].
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps[0].name, "Classic");
    EXPECT_GE(maps[0].stages.size(), 7u);
    EXPECT_TRUE(maps[0].stages[0].menu);
    EXPECT_EQ(maps[0].leaderboardName, "leaderboard_map_classic");
}

// A content folder of its own, with a catalogue made in the test.
struct Content {
    // Declared before the engine, so the folder is destroyed after the engine that reads from it.
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    // Points the engine at a new folder without a catalogue; a test that wants one adds it with
    // Write.
    Content() {
        engine::MakeDirectories(dir.File("maps"));
        engine::MakeDirectories(dir.File("templates"));
        engine::EngineConfig config;
        config.contentDir = dir.path();
        testing_support::EnsureGameRegistered();
        engine = std::make_unique<engine::Engine>(config);
    }
    // ASSERT_TRUE needs a function that returns void. If it fails it leaves only Write, and the
    // calling test goes on.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File(name), text));
    }
};

// Matches a part of any message, so a test can give the file and field without repeating the full
// wording.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

TEST(MapCatalogueTest, FaultsOfTheRecordsAreNamedByFileAndField) {
    Content c;
    // Each name stands for maps/<name>.json. No file is written for Missing, and the text of
    // Broken ends in the middle of the JSON.
    c.Write("maps/maps.json", R"({"version": 1, "maps": ["Good", "Missing", "Short", "Broken"]})");
    // Many faults in one record: all of them must be reported in a single reading, not just the
    // first.
    c.Write("maps/Short.json", R"({"version": 1, "stages": [{"menu": false}], "prices": [0, -5],
                                   "difficulty": 7, "leaderboardName": "leaderboard_map_nowhere",
                                   "achievementName": "leaderboard_map_city", "colour": 3})");
    c.Write("maps/Broken.json", R"({"version": 1, "stages": )");
    std::string stages = R"([{"menu": true}, {}, {}, {}, {}, {}, {}])";
    // Has exactly seven stages and five prices, so it passes those checks and is faulted for its
    // empty prefabs list.
    c.Write("maps/Good.json", R"({"version": 1, "stages": )" + stages + R"(, "prices": [0, 1, 2, 3, 4],
        "leaderboardName": "leaderboard_map_classic", "prefabs": [], "backgroundPrefabs": [], "farBackgroundPrefabs": []})");
    std::vector<Map> maps;
    std::vector<std::string> errors;
    MapManager::ReadCatalogue(*c.engine, "maps/maps.json", maps, errors);
    // Progress is stored by map index, so dropping an unreadable record would shift the later maps
    // onto the progress of others.
    ASSERT_EQ(maps.size(), 4u) << "every listed map keeps its place";
    EXPECT_EQ(maps[1].name, "Missing");
    EXPECT_TRUE(Mentions(errors, "maps/Missing.json: the map record cannot be read"));
    EXPECT_TRUE(Mentions(errors, "maps/Broken.json: not valid JSON"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.stages: 1 stages; a map needs at least 7"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.stages[0].menu"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.prices: one price per level"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.prices[1]: a price cannot be negative"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.difficulty"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.leaderboardName: \"leaderboard_map_nowhere\""));
    EXPECT_TRUE(
        Mentions(errors, "maps/Short.json: map.achievementName: \"leaderboard_map_city\" is not an achievement"));
    EXPECT_TRUE(Mentions(errors, "maps/Short.json: map.colour: unknown field"));
    EXPECT_TRUE(Mentions(errors, "maps/Good.json: map.prefabs: a map needs at least one ground piece"));
    EXPECT_FALSE(Mentions(errors, "Good.json: map.stages"));
}

TEST(MapCatalogueTest, MoreMapsThanTheProgressStoreKeepsIsAFault) {
    Content c;
    // Eight names, one more than the store keeps. None has a file, so other errors are reported
    // too and Mentions picks out this one.
    c.Write("maps/maps.json", R"({"version": 1, "maps": ["A", "B", "C", "D", "E", "F", "G", "H"]})");
    std::vector<Map> maps;
    std::vector<std::string> errors;
    MapManager::ReadCatalogue(*c.engine, "maps/maps.json", maps, errors);
    EXPECT_TRUE(Mentions(errors, "maps.json: maps: 8 maps, but the progress store keeps 7 map records"));
}

TEST(MapCatalogueTest, AManagerWithABrokenCatalogueStillHasSevenStagesOnEveryMap) {
    Content c;
    c.Write("maps/maps.json", R"({"version": 1, "maps": ["Missing"]})");
    // The catalogue is read inside AddComponent, so the capture has to start before it.
    LogCapture log;
    auto* manager = c.engine->CreateObject("MapManager")->AddComponent<MapManager>();
    ASSERT_EQ(manager->GetMapCount(), 1);
    // The record could not be read, yet the map that keeps its place is filled up to seven stages.
    EXPECT_EQ(manager->maps[0].stages.size(), 7u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing.json: the map record cannot be read"));
    c.engine->Clear();
}

TEST(MapCatalogueTest, NoCatalogueAtAllGivesOneDefaultMap) {
    Content c;
    // Nothing was written to the content folder. The failed reading is logged first as its own
    // error, and the empty list that follows brings the default map.
    LogCapture log;
    auto* manager = c.engine->CreateObject("MapManager")->AddComponent<MapManager>();
    EXPECT_EQ(manager->GetMapCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the map catalogue cannot be read"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no map in the catalogue; a default map stands in"));
    c.engine->Clear();
}

// An empty catalogue is a fault of the content, told by the check and at load; the game goes on
// with one default map, which the getters read.
TEST(MapCatalogueTest, AnEmptyCatalogueIsAFaultAndADefaultMapIsRead) {
    Content c;
    c.Write("maps/maps.json", R"({"version": 1, "maps": []})");
    std::vector<Map> maps;
    std::vector<std::string> errors;
    MapManager::ReadCatalogue(*c.engine, "maps/maps.json", maps, errors);
    EXPECT_TRUE(Mentions(errors, "maps.json: maps: the catalogue lists no map"));
    // Started after the direct reading above, so the line found below comes from the manager's own
    // load.
    LogCapture log;
    auto* manager = c.engine->CreateObject("MapManager")->AddComponent<MapManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no map in the catalogue; a default map stands in"));
    ASSERT_EQ(manager->GetMapCount(), 1);
    EXPECT_EQ(&manager->GetMapToPlay(), &manager->maps[0]);
    EXPECT_EQ(&manager->GetMap(), &manager->maps[0]);
    c.engine->Clear();
}

}  // namespace
