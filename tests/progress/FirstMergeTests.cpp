// The first merge of an installation's local record with the cloud copy, on the real client and
// a real store file shared by installations in data folders of their own: the newer record wins
// on either side, a copy that holds progress is never replaced by one that holds none, and a
// replaced copy is kept beside the save and in the cloud save's history.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/GameServices.h"
#include "platform/services/detail/SqliteServicesBackend.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using engine::LogCapture;
using engine::LogLevel;

namespace {

std::optional<CustomData> Parse(const std::string& text) {
    CustomData d;
    std::string why;
    if (!CustomData::FromText(text, d, why)) return std::nullopt;
    return d;
}

// A record with that counter and that many coins; with vehicle VEHICLE bought when it is given.
CustomData Record(std::uint64_t counter, int coins, int vehicle = -1) {
    CustomData d;
    d.updated = counter;
    d.coins = coins;
    if (vehicle >= 0) d.vehicles[static_cast<size_t>(vehicle)].unlocked = true;
    return d;
}

// One installation of the game: a data folder of its own, the shared store, the managers of the
// progress. Start runs it (signed in, or offline), Stop ends it as the game would.
struct Installation {
    explicit Installation(std::string storeFile) : store(std::move(storeFile)) {}

    void Start(bool offline = false) {
        testing_support::TestEngineOptions o;
        o.systems = false;
        o.dataDir = dir.path();
        engine = testing_support::MakeEngine(o);
        engine->settings().SetString("ServicesStore", store);
        engine->settings().SetInt("ServicesOffline", offline ? 1 : 0);
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        bridge = engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        engine->CreateObject("MapManager", root)->AddComponent<MapManager>();
        engine->CreateObject("VehicleManager", root)->AddComponent<VehicleManager>();
    }
    void Stop() {
        engine.reset();
        data = nullptr;
        bridge = nullptr;
    }
    void WriteLocal(const std::string& text) const { engine::WriteFileAtomic(dir.File("GameData.json"), text); }
    std::string LocalText() const { return engine::ReadFile(dir.File("GameData.json")).value_or(""); }
    // The copies kept beside the save, as their texts.
    std::vector<std::string> Kept() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("GameData.json.replaced-"))
                out.push_back(engine::ReadFile(e.path().string()).value_or(""));
        return out;
    }

    testing_support::TempDir dir;
    std::string store;
    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;
    PlayGamesScript* bridge = nullptr;
};

// Every committed version of the cloud save, oldest first, as records (null: not a record).
std::vector<std::optional<CustomData>> History(const std::string& store) {
    engine::detail::SqliteServicesBackend s(store);
    std::string why;
    EXPECT_EQ(s.Open(why), engine::BackendStatus::Ok) << why;
    std::vector<engine::SavedVersion> rows;
    EXPECT_EQ(s.SaveHistory("Player", PlayGamesScript::SAVE_NAME, rows), engine::BackendStatus::Ok);
    std::vector<std::optional<CustomData>> out;
    for (const auto& r : rows) out.push_back(Parse(std::string(r.data.begin(), r.data.end())));
    return out;
}

bool HistoryHolds(const std::string& store, std::uint64_t counter, int coins) {
    for (const auto& v : History(store))
        if (v && v->updated == counter && v->coins == coins) return true;
    return false;
}

// Another installation (device) of the player commits TEXT as the cloud copy, as its game would.
void OtherDeviceCommits(const std::string& store, const std::string& text) {
    auto other = testing_support::MakeEngine({});
    engine::GameServices client;
    engine::GameServicesConfig c;
    c.savedGames = true;
    c.services = "sqlite:" + store;
    c.installation = "other-device";
    client.Initialize(*other, c);
    client.Authenticate(nullptr);
    bool done = false;
    client.OpenWithManualConflictResolution(
        PlayGamesScript::SAVE_NAME, engine::DataSource::ReadNetworkOnly, true, nullptr,
        [&](engine::SavedGameRequestStatus s, const engine::SavedGameMetadata& m) {
            ASSERT_EQ(s, engine::SavedGameRequestStatus::Success);
            client.CommitUpdate(m, {}, engine::Bytes(text.begin(), text.end()),
                                [&](engine::SavedGameRequestStatus, const auto&) { done = true; });
        });
    for (int i = 0; i < 10 && !done; ++i) other->RunFrames(1);
    ASSERT_TRUE(done);
}

// Installation A plays offline up to save counter 18 with 684 coins, while installation B has
// already put its own copy (counter 3, with a vehicle bought) in the cloud. A's first sign-in
// keeps A's record, and B's copy stays in the store's history and in a file beside A's save.
TEST(FirstMergeTest, AnOfflineInstallationsNewerRecordSurvivesItsFirstSignInAndTheOlderCloudCopyIsKept) {
    testing_support::TempDir shared;
    const std::string store = shared.File("services.sqlite");

    Installation b(store);
    b.Start();
    b.engine->RunFrames(8);
    ASSERT_TRUE(b.bridge->IsCloudDataLoaded());
    b.data->SetCoins(30);
    b.data->SetVehicleUnlocked(1, true);
    for (int i = 0; i < 4; ++i) {  // each cloud save carries the counter from before it: 0 to 3
        b.bridge->SaveData();
        b.engine->RunFrames(4);
    }
    b.Stop();
    const auto history = History(store);
    ASSERT_FALSE(history.empty());
    ASSERT_TRUE(history.back());
    ASSERT_EQ(history.back()->updated, 3u) << "B's cloud copy";

    Installation a(store);
    a.Start(/*offline=*/true);
    a.engine->RunFrames(3);
    ASSERT_FALSE(PlayGamesScript::IsAuthenticated(*a.engine));
    a.data->SetCoins(684);
    a.data->SetLevelUnlocked(0, 1, true);
    while (a.data->GetCustomData().updated < 17) a.bridge->SaveData();
    a.Stop();  // the game saves as it closes: counter 18
    ASSERT_EQ(Parse(a.LocalText())->updated, 18u);

    LogCapture log;
    a.Start();
    a.engine->RunFrames(12);
    EXPECT_EQ(log.Count(LogLevel::Info, "First time: local data (18) > cloud data (3); the local record is kept"), 1);
    const CustomData& live = a.data->GetCustomData();
    EXPECT_GE(live.updated, 18u);
    EXPECT_EQ(live.coins, 684);
    EXPECT_TRUE(live.maps[0].levels[1].unlocked);
    EXPECT_FALSE(live.vehicles[1].unlocked) << "the winner is kept whole, not mixed with B's copy";
    auto onDisk = Parse(a.LocalText());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->coins, 684);
    EXPECT_GE(onDisk->updated, 18u);

    EXPECT_TRUE(HistoryHolds(store, 3, 30)) << "B's copy is a version in the store's history";
    const auto after = History(store);
    ASSERT_TRUE(after.back());
    EXPECT_EQ(after.back()->coins, 684) << "A's record is the cloud copy now";
    EXPECT_EQ(after.back()->updated, 18u);
    const auto kept = a.Kept();
    ASSERT_EQ(kept.size(), 1u);
    auto keptRecord = Parse(kept[0]);
    ASSERT_TRUE(keptRecord);
    EXPECT_EQ(keptRecord->updated, 3u);
    EXPECT_EQ(keptRecord->coins, 30);
    EXPECT_TRUE(keptRecord->vehicles[1].unlocked);
    bool named = false;
    for (const auto& line : log.Lines())
        named |= line.level == LogLevel::Info &&
                 line.text.starts_with("First time: the replaced cloud data (3) is kept in " + a.dir.path()) &&
                 line.text.ends_with(" and in the cloud save's history");
    EXPECT_TRUE(named) << "the log says where B's copy went";
    EXPECT_EQ(a.engine->settings().GetInt("IsFirstTime", -1), 0);
}

// A record written before the save counter existed (or by hand) holds 77 coins and members this
// game does not know; the store is new. The record stays, members and all, and becomes the cloud
// copy; a second start still has it.
TEST(FirstMergeTest, ARecordWithoutACounterIsNeverReplacedByANewCloudSaveAndKeepsItsUnknownMembers) {
    testing_support::TempDir shared;
    const std::string store = shared.File("services.sqlite");
    Installation a(store);
    a.WriteLocal(R"({"coins": 77, "trophies": ["gold"],
                     "maps": [{"levels": [{"unlocked": true, "sparkle": 3}], "highscore": 0}],
                     "vehicles": [{"unlocked": true, "paint": "red"}]})");
    LogCapture log;
    a.Start();
    a.engine->RunFrames(10);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "First time: local data (0) holds progress, cloud data (0) none; the local record is kept"),
              1);
    EXPECT_EQ(a.data->GetCoins(), 77);
    const auto history = History(store);
    ASSERT_EQ(history.size(), 1u) << "the record became the cloud copy";
    ASSERT_TRUE(history[0]);
    EXPECT_EQ(history[0]->coins, 77);
    EXPECT_TRUE(a.Kept().empty()) << "a new cloud save holds nothing to keep";
    a.Stop();

    a.Start();
    a.engine->RunFrames(10);
    EXPECT_EQ(a.data->GetCoins(), 77);
    a.Stop();
    const std::string local = a.LocalText();
    for (const char* member : {"\"trophies\"", "\"gold\"", "\"sparkle\"", "\"paint\""}) {
        EXPECT_NE(local.find(member), std::string::npos) << member << " in the local record";
        engine::detail::SqliteServicesBackend s(store);
        std::string why;
        ASSERT_EQ(s.Open(why), engine::BackendStatus::Ok) << why;
        std::vector<engine::SavedVersion> rows;
        ASSERT_EQ(s.SaveHistory("Player", PlayGamesScript::SAVE_NAME, rows), engine::BackendStatus::Ok);
        ASSERT_FALSE(rows.empty());
        const engine::SavedVersion* row = &rows.back();  // the current cloud copy
        EXPECT_NE(std::string(row->data.begin(), row->data.end()).find(member), std::string::npos)
            << member << " in the cloud copy";
    }
}

// The first merge, case by case: which record is live afterwards, what the cloud copy is, what
// was kept aside, and the line that says why.
TEST(FirstMergeTest, TheFirstMergeChoosesByProgressThenByCounterAndKeepsAReplacedCopyThatHeldOtherProgress) {
    struct Case {
        const char* what;
        std::optional<CustomData> cloud;  // none: a new cloud save
        std::optional<CustomData> local;  // none: no local record
        int liveCoins;
        std::optional<int> keptCoins;   // the copy kept beside the save and in the history
        std::optional<int> cloudCoins;  // the cloud copy afterwards; none: never written
        const char* line;
    } cases[] = {
        {"cloud newer wins, local kept", Record(40, 770), Record(3, 5), 770, 5, 770,
         "First time: cloud data (40) > local data (3)"},
        {"local newer wins, cloud kept", Record(3, 30, 1), Record(18, 684), 684, 30, 684,
         "First time: local data (18) > cloud data (3); the local record is kept"},
        {"equal counters: the cloud copy, local kept", Record(12, 5), Record(12, 99), 5, 99, 5,
         "First time: cloud data (12) = local data (12); the cloud record is used"},
        {"the same progress: nothing to keep", Record(7, 50), Record(9, 50), 50, std::nullopt, 50,
         "First time: local data (9) > cloud data (7); the local record is kept"},
        {"both empty", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt,
         "First time: cloud data (0) = local data (0); the cloud record is used"},
        {"cloud empty", std::nullopt, Record(9, 2000), 2000, std::nullopt, 2000,
         "First time: local data (9) > cloud data (0); the local record is kept"},
        {"a default cloud copy with a higher counter", Record(5, 0), Record(2, 60), 60, std::nullopt, 60,
         "First time: local data (2) holds progress, cloud data (5) none; the local record is kept"},
        {"a local record without progress and a higher counter", Record(3, 40), Record(6, 0), 40, std::nullopt, 40,
         "First time: cloud data (3) holds progress, local data (6) none; the cloud record is used"},
    };
    // One case on a new store and a new data folder; a failed assertion ends that case only.
    auto run = [](const Case& c) {
        testing_support::TempDir shared;
        const std::string store = shared.File("services.sqlite");
        if (c.cloud) OtherDeviceCommits(store, c.cloud->ToText());
        Installation a(store);
        if (c.local) a.WriteLocal(c.local->ToText());
        LogCapture log;
        a.Start();
        a.engine->RunFrames(14);
        EXPECT_EQ(log.Count(LogLevel::Info, c.line), 1);
        EXPECT_EQ(a.data->GetCoins(), c.liveCoins);
        const auto history = History(store);
        if (c.cloudCoins) {
            ASSERT_FALSE(history.empty());
            ASSERT_TRUE(history.back());
            EXPECT_EQ(history.back()->coins, *c.cloudCoins);
        } else {
            EXPECT_TRUE(history.empty());
        }
        const auto kept = a.Kept();
        if (c.keptCoins) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(Parse(kept[0])->coins, *c.keptCoins);
            bool inHistory = false;
            for (const auto& v : history) inHistory |= v && v->coins == *c.keptCoins;
            EXPECT_TRUE(inHistory);
        } else {
            EXPECT_TRUE(kept.empty());
        }
        // The cloud copy never lost its counter to the kept one.
        if (c.cloud && c.cloudCoins) {
            EXPECT_GE(history.back()->updated, c.cloud->updated);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
    }
}

}  // namespace
