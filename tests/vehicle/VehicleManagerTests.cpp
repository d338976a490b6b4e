// The vehicle catalogue: the free vehicle, browsing, buying, the stored selection and
// leaderboard ids; and the controller's figures for the vehicle screen.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "vehicle/PlayerController.h"
#include "vehicle/VehicleManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TempDir;

namespace {

// Tests the vehicle catalogue by running the managers on a small engine and reading back what they
// store. Most tests build a GameRun, change the balance or the browsing index, call the manager,
// and then look at the catalogue, the cash and the saved records. A purchase acts on the browsing
// index and ends up in the stored vehicle data, while a selection ends up in the engine's settings
// under "VehicleToPlay", so the two are checked apart. Some stores are written only when a frame
// ends, so a test must run one more frame before it relies on them. The catalogue tests at the end
// call the reader directly and judge it by its error texts.
Vehicle TestVehicle(const std::string& name, int price, const std::string& leaderboard) {
    Vehicle v;
    v.vehicleName = "Vehicles.Name." + name;
    v.price = price;
    v.leaderboardName = leaderboard;
    return v;
}

// One run of the game on a data folder: the managers with three vehicles made here.
struct GameRun {
    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;
    CashManager* cash = nullptr;
    VehicleManager* manager = nullptr;

    // The hook runs once the catalogue is in place but before the first frame, so settings and
    // unlock flags changed there are what the manager finds when it starts. Changing them after
    // construction would test the running manager instead.
    explicit GameRun(const std::string& dataDir, const std::function<void(GameRun&)>& before = {}) {
        testing_support::TestEngineOptions o;
        o.systems = false;
        o.dataDir = dataDir;
        engine = testing_support::MakeEngine(o);
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        cash = engine->CreateObject("CashManager", root)->AddComponent<CashManager>();
        manager = engine->CreateObject("VehicleManager", root)->AddComponent<VehicleManager>();
        // The tests lean on these entries: price 0 makes the first the free vehicle, 300 and 900
        // are the amounts paid exactly or missed by one, and the third leaderboard name matches no
        // constant.
        manager->vehicles = {TestVehicle("Regolith", 0, "leaderboard_regolith"),
                             TestVehicle("MoonWalker", 300, "leaderboard_moon_walker"),
                             TestVehicle("Tank", 900, "leaderboard_tank_typo")};
        if (before) before(*this);
        engine->RunFrames(1);
    }

    // Sets the balance rather than adding to it, by changing a copy of the record and handing it
    // back. Tests read the update counter after this call, so that only what follows is counted.
    void Pay(int coins) {
        CustomData d = data->GetCustomData();
        d.coins = coins;
        data->SetData(d);
    }
};

TEST(VehicleManagerTest, AFirstRunHasOnlyTheFreeVehicleUnlockedAndSelected) {
    TempDir dir;
    GameRun run(dir.path(),
                [](GameRun& r) { r.manager->vehicles[1].unlocked = true; });  // content says so; the store does not
    EXPECT_TRUE(run.manager->vehicles[0].unlocked);
    EXPECT_FALSE(run.manager->vehicles[1].unlocked);
    EXPECT_FALSE(run.manager->vehicles[2].unlocked);
    EXPECT_EQ(run.manager->vehicleToPlayIndex, 0);
    // Comparing addresses proves that the getter hands out the catalogue's own entry and not a
    // copy.
    EXPECT_EQ(&run.manager->GetVehicleToPlay(), &run.manager->vehicles[0]);
}

TEST(VehicleManagerTest, BrowsingWrapsAroundBothWays) {
    GameRun run("");
    // Starts on the last of three entries, so next goes from 2 to 0. The previous call then goes
    // from 0 back to 2, which also proves that the first call moved the index.
    run.manager->index = 2;
    EXPECT_EQ(&run.manager->NextVehicle(), &run.manager->vehicles[0]);
    EXPECT_EQ(&run.manager->PreviousVehicle(), &run.manager->vehicles[2]);
    EXPECT_EQ(run.manager->GetVehicleCount(), 3);
}

TEST(VehicleManagerTest, ExactlyThePriceBuysTheVehicleWhichStaysUnselectedAndSurvivesARestart) {
    TempDir dir;
    {
        // The inner block destroys the first run before the second opens the same folder, so the
        // second starts from what the first left there.
        GameRun run(dir.path());
        run.Pay(300);
        run.manager->NextVehicle();
        // Taken after the payment, so the expected counter + 1 means that taking the 300 coins and
        // unlocking the vehicle reach the store as a single update.
        const auto counter = run.data->GetCustomData().updated;
        LogCapture log;
        run.manager->BuyVehicle();
        run.engine->RunFrames(1);  // the store writes at the end of the frame
        EXPECT_TRUE(run.manager->vehicles[1].unlocked);
        EXPECT_EQ(run.cash->GetCash(), 0);
        EXPECT_TRUE(run.data->GetVehicleData(1).unlocked);
        EXPECT_EQ(run.data->GetCustomData().updated, counter + 1);
        EXPECT_EQ(run.manager->vehicleToPlayIndex, 0) << "buying does not select";
        EXPECT_TRUE(log.Contains(LogLevel::Info,
                                 "context=\"Buy Vehicle\" amount=1 item=Vehicles.Name.MoonWalker type=Vehicles"));
        run.manager->SetVehicleToPlay();
        EXPECT_EQ(run.manager->vehicleToPlayIndex, 1);
        run.engine->RunFrames(1);  // the stored settings are written at the end of a frame
    }
    GameRun again(dir.path());
    EXPECT_TRUE(again.manager->vehicles[1].unlocked);
    EXPECT_EQ(again.manager->vehicleToPlayIndex, 1) << "the stored selection of an unlocked vehicle";
    // Browsing also starts at the stored selection, not at vehicle 0.
    EXPECT_EQ(again.manager->index, 1);
}

TEST(VehicleManagerTest, AVehicleTheBalanceCannotPayStaysLockedAndNothingElseHappens) {
    GameRun run("");
    // One coin short of the 900 asked for, the closest balance that must still be refused.
    run.Pay(899);
    run.manager->index = 2;
    const auto counter = run.data->GetCustomData().updated;
    LogCapture log;
    run.manager->BuyVehicle();
    run.engine->RunFrames(1);
    EXPECT_FALSE(run.manager->vehicles[2].unlocked);
    EXPECT_EQ(run.cash->GetCash(), 899);
    EXPECT_EQ(run.data->GetCustomData().updated, counter);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Analytics"));
}

TEST(VehicleManagerTest, ABoughtVehicleIsNeverBoughtAgain) {
    GameRun run("");
    // 1000 - 300 leaves 700, and a second charge would leave 400. The balance is then emptied to
    // show that a further attempt on an owned vehicle does not lock it.
    run.Pay(1000);
    run.manager->index = 1;
    run.manager->BuyVehicle();
    run.manager->BuyVehicle();
    EXPECT_EQ(run.cash->GetCash(), 700);
    run.Pay(0);
    run.manager->BuyVehicle();
    EXPECT_TRUE(run.manager->vehicles[1].unlocked) << "a refused payment does not take it away";
}

TEST(VehicleManagerTest, AStoredSelectionOutsideTheCatalogueOrOfALockedVehicleIsIgnored) {
    // 7 lies past the three entries, -1 before them, and 2 is a real entry that is still locked.
    // All three must fall back to the free vehicle.
    for (int stored : {7, -1, 2}) {
        GameRun run("", [&](GameRun& r) { r.engine->settings().SetInt("VehicleToPlay", stored); });
        EXPECT_EQ(run.manager->vehicleToPlayIndex, 0) << stored;
        EXPECT_EQ(run.manager->index, 0) << stored;
    }
}

// A stored vehicle outside the catalogue is repaired once, when the settings are read (and said in
// the log); the getters then change nothing even on indexes that code set outside the catalogue.
TEST(VehicleManagerTest, TheGettersReadAndChangeNothingEvenOnABadIndex) {
    TempDir dir;
    // Capturing starts before the run is built, because the warning is logged during the
    // constructor's first frame.
    LogCapture log;
    GameRun run(dir.path(), [](GameRun& r) { r.engine->settings().SetInt("VehicleToPlay", 7); });
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "the stored VehicleToPlay 7 names no vehicle of the 3 in the catalogue"));
    EXPECT_EQ(run.engine->settings().GetInt("VehicleToPlay", -1), 7) << "the stored value is not overwritten";
    // Saving clears the dirty flag, so a dirty store inside the loop can only come from a getter
    // that wrote something.
    ASSERT_TRUE(run.engine->settings().Save());
    VehicleManager& m = *run.manager;
    for (int bad : {-2, 3, 99}) {
        m.index = bad;
        m.vehicleToPlayIndex = bad;
        const std::vector<bool> unlockedBefore = {m.vehicles[0].unlocked, m.vehicles[1].unlocked,
                                                  m.vehicles[2].unlocked};
        // The const reference makes these calls go through const member functions, which must give
        // the same fallback.
        const VehicleManager& reader = m;
        EXPECT_EQ(&m.GetVehicleToPlay(), &m.vehicles[0]) << bad;
        EXPECT_EQ(&reader.GetVehicleToPlay(), &m.vehicles[0]) << bad;
        EXPECT_EQ(&m.GetVehicle(), &m.vehicles[0]) << bad;
        EXPECT_EQ(&reader.GetVehicle(), &m.vehicles[0]) << bad;
        EXPECT_EQ(m.index, bad);
        EXPECT_EQ(m.vehicleToPlayIndex, bad);
        EXPECT_EQ((std::vector<bool>{m.vehicles[0].unlocked, m.vehicles[1].unlocked, m.vehicles[2].unlocked}),
                  unlockedBefore);
        EXPECT_FALSE(run.engine->settings().Dirty()) << bad;
    }
}

TEST(VehicleManagerTest, SelectingALockedVehicleDoesNothing) {
    GameRun run("");
    run.manager->index = 2;
    run.manager->SetVehicleToPlay();
    EXPECT_EQ(run.manager->vehicleToPlayIndex, 0);
    // Reading 0 and not the default -1 shows that the settings really hold the free vehicle's
    // index.
    EXPECT_EQ(run.engine->settings().GetInt("VehicleToPlay", -1), 0);
}

TEST(VehicleManagerTest, LeaderboardIdsComeFromTheConstantsByExactName) {
    GameRun run("");
    EXPECT_EQ(run.manager->GetVehicleLeaderboardId(), "regolith.leaderboard.regolith");
    EXPECT_EQ(run.manager->GetVehicleLeaderboardId(1), "regolith.leaderboard.moon_walker");
    // A name without a matching constant yields an empty id rather than a near match.
    EXPECT_EQ(run.manager->GetVehicleLeaderboardId(2), "");
}

TEST(VehicleCatalogueTest, TheShippedCatalogueReadsCleanly) {
    auto engine = testing_support::MakeEngine({});
    std::vector<Vehicle> vehicles;
    std::vector<std::string> errors;
    VehicleManager::ReadCatalogue(*engine, "vehicles.json", vehicles, errors);
    // Each fault becomes a failure of its own, so one run shows them all before the assertion
    // below can stop the test.
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_FALSE(vehicles.empty());
    EXPECT_NE(vehicles[0].playerPrefab.get(), nullptr);
    EXPECT_NE(vehicles[0].aiPrefab.get(), nullptr);
}

TEST(VehicleCatalogueTest, FaultsOfTheEntriesAreNamedByFileAndField) {
    TempDir dir;
    engine::MakeDirectories(dir.File("templates"));
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("vehicles.json"), R"({"version": 1, "vehicles": [
        {"vehicleName": "A", "leaderboardName": "leaderboard_tank", "playerPrefab": "vehicles/Nowhere", "price": -1},
        {"vehicleName": "B", "leaderboardName": "leaderboard_map_tank", "speed": 3}]})"));
    engine::EngineConfig config;
    config.contentDir = dir.path();
    // The engine is built directly here, so the game's types are registered by hand before it
    // exists.
    testing_support::EnsureGameRegistered();
    engine::Engine engine(config);
    std::vector<Vehicle> vehicles;
    std::vector<std::string> errors;
    VehicleManager::ReadCatalogue(engine, "vehicles.json", vehicles, errors);
    // Searches for part of a message, so the expectations can leave out whatever the reader puts
    // around it. Three faults are expected of the first entry alone, so reading must go on after a
    // fault.
    auto has = [&](const std::string& part) {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("vehicles[0].playerPrefab: no template \"vehicles/Nowhere\""));
    EXPECT_TRUE(has("vehicles[0].aiPrefab: a vehicle needs the template that drives itself"));
    EXPECT_TRUE(has("vehicles[0].price: a price cannot be negative"));
    EXPECT_TRUE(has("vehicles[1].leaderboardName: \"leaderboard_map_tank\" is not a leaderboard"));
    EXPECT_TRUE(has("vehicles[1].speed: unknown field"));
    // The first entry's leaderboard name is valid, which shows that the check does not simply
    // reject every name.
    EXPECT_FALSE(has("vehicles[0].leaderboardName"));
}

TEST(PlayerControllerTest, TheVehicleScreenShowsTheControllersOwnTuning) {
    // The controller has no game object or engine here, so the figures must come from its own
    // fields alone.
    PlayerController c;
    c.m_MaxSpeed = 12;
    c.m_JumpForce = 450;
    c.m_ProjectileForce = 3000;
    c.fireRate = 0.4f;
    VehicleStats s = c.GetVehicleStats();
    EXPECT_EQ(s.speed, 12);
    EXPECT_EQ(s.jump, 450);
    EXPECT_EQ(s.firePower, 3000);
    EXPECT_FLOAT_EQ(s.fireRate, 0.4f);
}

}  // namespace
