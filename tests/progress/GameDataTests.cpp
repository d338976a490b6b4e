// The progress store: loading, saving, the save counter, index errors and damaged files.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "progress/GameData.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TempDir;

namespace {

// The exact log text, kept in one place so the first-run test can count how often it appears.
const char* kNotFound = "File with game data not found. Create new CustomData";

// A headless engine on a data folder, with one GameData in its scene.
struct Store {
    // Owns the scene, so destroying a Store ends the engine and GameData saves once more on the
    // way out. Tests that read the file afterwards put the Store in an inner scope.
    std::unique_ptr<engine::Engine> engine;
    // Points into the engine's scene and is valid only as long as the engine is.
    GameData* data = nullptr;

    // No load happens here: the record is read by the first getter or by an explicit Load. Tests
    // that look at no file pass an empty folder name.
    explicit Store(const std::string& dataDir) {
        testing_support::TestEngineOptions o;
        o.dataDir = dataDir;
        o.systems = false;
        engine = testing_support::MakeEngine(o);
        data = engine->CreateObject("GameData")->AddComponent<GameData>();
    }
};

// A missing file gives an empty string, which nlohmann::json::parse rejects by throwing, so a save
// that wrote nothing still fails the tests that parse the result.
std::string FileText(const std::string& path) { return engine::ReadFile(path).value_or(""); }

// Matches by prefix, so whatever follows "damaged" in the name does not matter. The order of a
// directory listing is unspecified; callers check the count before they use the first entry.
std::vector<std::string> DamagedCopies(const TempDir& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("GameData.json.damaged", 0) == 0) out.push_back(e.path().string());
    return out;
}

TEST(GameDataTest, AFirstRunLogsTheMissingRecordOnceAndWritesNothingUntilASave) {
    TempDir dir;
    LogCapture log;
    {
        Store s(dir.path());
        // This first getter triggers the load that logs the missing file. The two getters after it
        // must find the record loaded, or the count below would exceed one.
        EXPECT_EQ(s.data->GetCoins(), 0);
        s.data->GetLevelData(0, 0);
        s.data->GetVehicleData(0);
        EXPECT_EQ(log.Count(LogLevel::Info, kNotFound), 1);
        EXPECT_EQ(s.data->GetCustomData(), CustomData());
        EXPECT_FALSE(engine::FileExists(dir.File("GameData.json")));
    }
    EXPECT_TRUE(engine::FileExists(dir.File("GameData.json"))) << "the store saves when it is disabled";
}

TEST(GameDataTest, TheFirstSaveStoresCounterOneAndEachFurtherSaveAddsOne) {
    TempDir dir;
    Store s(dir.path());
    s.data->Load();
    for (std::uint64_t expected = 1; expected <= 3; ++expected) {
        s.data->Save();
        auto j = nlohmann::json::parse(FileText(dir.File("GameData.json")));
        EXPECT_EQ(j["updated"].get<std::uint64_t>(), expected);
    }
}

TEST(GameDataTest, ASaveKeepsWhatANewerGameWroteIntoTheRecord) {
    TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(
        dir.File("GameData.json"),
        R"({"updated": 9, "coins": 40, "maps": [], "vehicles": [{"unlocked": true, "skin": 2}], "garage": [1]})"));
    {
        Store s(dir.path());
        s.data->Load();
        s.data->Save();
    }
    auto j = nlohmann::json::parse(FileText(dir.File("GameData.json")));
    // The explicit Save makes the counter 10 and the save at shutdown makes it 11, so only
    // "greater than 9" is asked here.
    EXPECT_GT(j["updated"].get<std::uint64_t>(), 9u);
    EXPECT_EQ(j["coins"], 40);
    EXPECT_EQ(j["garage"], nlohmann::json::parse("[1]"));
    EXPECT_EQ(j["vehicles"][0]["skin"], 2);
}

TEST(GameDataTest, AGetterBeforeAnyLoadReadsTheStoredRecord) {
    TempDir dir;
    CustomData stored;
    stored.coins = 55;
    // 2^53 + 7 is odd, and a double cannot hold odd integers above 2^53. A counter that passed
    // through a double on its way to or from the JSON text would come back changed.
    stored.updated = (1ull << 53) + 7;
    stored.vehicles[3].unlocked = true;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("GameData.json"), stored.ToText()));
    {
        Store s(dir.path());
        EXPECT_FALSE(s.data->IsLoaded());
        EXPECT_EQ(s.data->GetCoins(), 55);
        EXPECT_TRUE(s.data->GetVehicleData(3).unlocked);
        s.data->Save();
    }
    Store again(dir.path());
    EXPECT_EQ(again.data->GetCustomData().updated, (1ull << 53) + 9) << "one save above, one when disabled";
}

TEST(GameDataTest, AnIndexOutsideTheRecordChangesNothingAndLogsAnError) {
    Store s("");
    // The whole record as text, so a stray write to any member in it shows up, not just one to the
    // field an operation names.
    const std::string before = s.data->GetDataString();
    GameData& d = *s.data;
    // Each name is the method expected in the log line. Where a method takes several indices only
    // one is wrong, as in (0, 0, 6, 12), where map and level are valid and the stage is not, so
    // each index check is tried by itself.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"SetLevelUnlocked", [&] { d.SetLevelUnlocked(7, 0, true); }},
        {"SetLevelUnlocked", [&] { d.SetLevelUnlocked(0, 6, true); }},
        {"SetLevelCompleted", [&] { d.SetLevelCompleted(-1, 0, true); }},
        {"SetLevelHighScore", [&] { d.SetLevelHighScore(0, -1, 500); }},
        {"SetLevelStageTimeRecord", [&] { d.SetLevelStageTimeRecord(0, 0, 6, 12); }},
        {"SetLevelStageTimeRecord", [&] { d.SetLevelStageTimeRecord(0, 0, -1, 12); }},
        {"SetVehicleHighScore", [&] { d.SetVehicleHighScore(11, 500); }},
        {"SetVehicleUnlocked", [&] { d.SetVehicleUnlocked(-1, true); }},
        {"GetLevelData", [&] { EXPECT_EQ(d.GetLevelData(0, 6), LevelData()); }},
        {"GetVehicleData", [&] { d.GetVehicleData(11).highScore = 12; }},
    };
    for (const auto& [name, op] : ops) {
        // A new capture for each operation, so an error logged by an earlier one cannot satisfy
        // the checks.
        LogCapture log;
        op();
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("GameData.") + name)) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the record")) << name;
        EXPECT_EQ(d.GetDataString(), before) << name;
    }
    EXPECT_EQ(d.GetVehicleData(11), VehicleData()) << "a scratch record is handed out fresh each time";
}

TEST(GameDataTest, SettersWriteTheLiveRecordWithoutSaving) {
    TempDir dir;
    Store s(dir.path());
    s.data->Load();
    s.data->SetLevelUnlocked(1, 2, true);
    s.data->SetLevelCompleted(1, 2, true);
    s.data->SetLevelHighScore(1, 2, 900);
    s.data->SetLevelStageTimeRecord(1, 2, 3, 44);
    s.data->SetVehicleHighScore(4, 800);
    s.data->SetVehicleUnlocked(4, true);
    s.data->SetCoins(70);
    // Checked while the store is still alive, because its shutdown would write the file.
    EXPECT_FALSE(engine::FileExists(dir.File("GameData.json")));
    const CustomData& r = s.data->GetCustomData();
    EXPECT_TRUE(r.maps[1].levels[2].unlocked);
    EXPECT_TRUE(r.maps[1].levels[2].completed);
    EXPECT_EQ(r.maps[1].levels[2].highScore, 900);
    EXPECT_EQ(r.maps[1].levels[2].timeRecords[3], 44);
    EXPECT_EQ(r.maps[1].highscore, 0) << "the map's best score is raised only by SetLevelData";
    EXPECT_EQ(r.vehicles[4], (VehicleData{true, 800}));
    EXPECT_EQ(r.coins, 70);
}

TEST(GameDataTest, ChangingALevelCopyLeavesTheStoredLevelAlone) {
    Store s("");
    s.data->SetLevelUnlocked(0, 1, true);
    s.data->SetLevelHighScore(0, 1, 400);
    GameData::LevelData copy = s.data->GetLevelData(0, 1);
    copy.unlocked = false;
    copy.highScore = 1;
    copy.completed = true;
    copy.timeRecords[2] = 3;
    GameData::LevelData again = s.data->GetLevelData(0, 1);
    EXPECT_TRUE(again.unlocked);
    EXPECT_FALSE(again.completed);
    EXPECT_EQ(again.highScore, 400);
    // No time was set for this stage, so it still reads the default of 100 and not the 3 written
    // to the copy.
    EXPECT_EQ(again.timeRecords[2], 100);
}

TEST(GameDataTest, ADamagedRecordIsKeptAsideAndNoLaterSaveDestroysIt) {
    struct Case {
        const char* what;
        std::string text;
    };
    CustomData good;
    good.coins = 300;
    const std::string whole = good.ToText();
    // The first two texts do not parse at all. The last two are valid JSON that does not fit a
    // record: a string where a number belongs, and an array at the top.
    const std::vector<Case> cases = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"not JSON", "\x01\x02garbage"},
        {"wrong shape", R"({"updated": 3, "coins": "three hundred"})"},
        {"not an object", "[300]"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("GameData.json"), c.text));
        LogCapture log;
        {
            Store s(dir.path());
            // This getter triggers the load, and that load puts the damaged text aside. The copy
            // therefore exists before anything has been saved.
            EXPECT_EQ(s.data->GetCustomData(), CustomData()) << c.what << ": the default record is used";
            EXPECT_TRUE(log.Contains(LogLevel::Warning, dir.File("GameData.json"))) << c.what << ": the file is named";
            auto copies = DamagedCopies(dir);
            ASSERT_EQ(copies.size(), 1u) << c.what;
            EXPECT_EQ(FileText(copies[0]), c.text) << c.what;
            s.data->SetCoins(5);
            // Two saves, because the first replaces the damaged file and the second replaces a
            // good one; neither may touch the copy or add another. Shutdown adds a third save
            // before the final checks.
            s.data->Save();
            s.data->Save();
        }
        auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_EQ(FileText(copies[0]), c.text) << c.what << ": the player's copy survives every later save";
        EXPECT_EQ(nlohmann::json::parse(FileText(dir.File("GameData.json")))["coins"], 5) << c.what;
    }
}

TEST(GameDataTest, SetDataReplacesTheLiveRecordAndTellsItsFollowers) {
    Store s("");
    int told = 0;
    s.data->dataReplacedEvent.Subscribe([&] { ++told; });
    CustomData other;
    other.coins = 17;
    s.data->SetData(other);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(s.data->GetCoins(), 17);
    // Load also puts a new record in place, so followers hear about it just as they do for
    // SetData.
    s.data->Load();
    EXPECT_EQ(told, 2);
}

}  // namespace
