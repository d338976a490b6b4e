/*
 * Builds a complete engine in a temporary folder for each test and loads the scene from the JSON
 * strings below, so a test drives the real flow frame by frame without any asset files. SetUp
 * replaces the map and vehicle catalogues and subscribes the recorder before it runs the first
 * frame, and that order matters because this frame already takes the game into the menu. Tests
 * then call GameManager or press virtual input, run frames, and compare the flow's state with what
 * Heard collected. The raw pointers lead into the loaded scene and are only good while the engine
 * lives.
 */
#pragma once
// A headless game scene for the flow tests: the run-long managers, the advert component, the
// controller object with GameManager and the ground scroller, one test map and one vehicle whose
// templates are stand-ins made here (a controller, a life and a "GroundCheck" child).
#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "support/TestEngine.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/VehicleManager.h"
#include "world/GroundAnimator.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace flow_tests {

using Regolith::FlowState;

// GameManager finds its scroller by the path "Flow/Ground", so renaming either object here breaks
// the link. The initial speed of 500 is the figure the tests time their stages by: 1000 units take
// 2 seconds.
constexpr const char* kScene = R"({"version": 1, "objects": [
  {"name": "Managers", "children": [
    {"name": "GameData", "components": [{"type": "GameData"}]},
    {"name": "PlayGamesScript", "components": [{"type": "PlayGamesScript"}]},
    {"name": "CashManager", "components": [{"type": "CashManager"}]},
    {"name": "MapManager", "components": [{"type": "MapManager"}]},
    {"name": "VehicleManager", "components": [{"type": "VehicleManager"}]},
    {"name": "AudioManager", "components": [{"type": "AudioManager"}]}]},
  {"name": "Flow", "children": [
    {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
    {"name": "GameController", "components": [{"type": "GameManager", "ground": "Flow/Ground"}]},
    {"name": "Ground", "components": [{"type": "GroundAnimator", "initialSpeed": 500}]}]}]})";

// The explosionPrefab text has to equal the key under which SetUp stores the explosion template.
// The spawned object is called TestExplosion, and that is the name tests look for.
constexpr const char* kVehicle = R"({"version": 1, "root": {"name": "TestVehicle",
  "components": [{"type": "PlayerController"}, {"type": "Player", "explosionPrefab": "test/Explosion"}],
  "children": [{"name": "GroundCheck", "position": [0, -0.7]}]}})";
// Its root name differs from the played vehicle's, which lets a test tell from gm->player->name
// whether the attract stage is running.
constexpr const char* kSelfDriving = R"({"version": 1, "root": {"name": "TestSelfDriving",
  "components": [{"type": "PlayerController"}, {"type": "Player"}]}})";
constexpr const char* kExplosion = R"({"version": 1, "root": {"name": "TestExplosion"}})";
constexpr const char* kEnemy = R"({"version": 1, "root": {"name": "TestEnemy"}})";

/// Everything a flow event said, in order.
struct Heard {
    // Score changes are left out of this list and kept in scoreChanges, so comparing its size
    // shows whether a flow event was raised, whatever was scored meanwhile.
    std::vector<std::string> events;
    // One entry per game over: true when the extra-life video was offered with it.
    std::vector<bool> gameOvers;
    // Level first, then stage, as newStageEvent passes them; the first stage of a new game on
    // level 0 is {0, 1}.
    std::vector<std::pair<int, int>> newStages;
    std::vector<int> scoreChanges;
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::MakeEngine(o);
        auto& library = engine->templates();
        // Templates go into the library before the scene is loaded, under the same keys that the
        // vehicle's prefab names and the explosionPrefab property use.
        library.Put("test/Explosion", testing_support::MakeTemplate(*engine, kExplosion, "test/Explosion.json"));
        library.Put("test/Vehicle", testing_support::MakeTemplate(*engine, kVehicle, "test/Vehicle.json"));
        library.Put("test/SelfDriving", testing_support::MakeTemplate(*engine, kSelfDriving, "test/SelfDriving.json"));
        library.Put("test/Enemy", testing_support::MakeTemplate(*engine, kEnemy, "test/Enemy.json"));
        scene = testing_support::MakeTemplate(*engine, kScene, "test/Scene.json");
        engine->settings().SetInt("IsFirstTime", 0);
        engine->LoadScene(*scene);

        gm = engine->Get<Regolith::GameManager>();
        ground = engine->FindObjectOfType<GroundAnimator>();
        ads = engine->FindObjectOfType<AdsManager>();
        data = engine->Get<GameData>();
        cash = engine->Get<CashManager>();
        maps = engine->Get<MapManager>();
        vehicles = engine->Get<VehicleManager>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with one
        // of these pointers null.
        ASSERT_TRUE(gm && ground && ads && data && cash && maps && vehicles);

        // The catalogues are the test's own, set before the first frame reads them.
        maps->maps.assign(1, Map());
        Map& m = maps->maps[0];
        m.name = "TestMap";
        m.mapName = "Maps.Name.Classic";
        m.stages.resize(7);
        // Stage 0 is the attract stage behind the menu; the stages a player goes through count
        // from 1.
        m.stages[0].menu = true;
        m.prices = {0, 100, 200, 400, 800};
        m.leaderboardName = "leaderboard_map_classic";
        m.achievementName = "achievement_mission_completed_on_map_classic";
        Vehicle v;
        v.vehicleName = "Vehicles.Name.Regolith";
        v.leaderboardName = "leaderboard_regolith";
        v.playerPrefab.name = "test/Vehicle";
        // This is the address of the library that templates() refers to, not of a local copy, so
        // it stays good after SetUp returns.
        v.playerPrefab.library = &library;
        v.aiPrefab.name = "test/SelfDriving";
        v.aiPrefab.library = &library;
        vehicles->vehicles.assign(1, v);

        // Subscribing before the first frame lets the recorder hear the events of that frame too.
        Listen();
        engine->RunFrames(1);  // the first frame: the ground puts the game into the menu
    }

    void Listen() {
        gm->menuEvent.Subscribe([this](Map&) { heard.events.push_back("menu"); });
        gm->newGameEvent.Subscribe([this](Map&) { heard.events.push_back("newGame"); });
        gm->settingsEvent.Subscribe([this](int m) { heard.events.push_back("settings" + std::to_string(m)); });
        gm->gameOverEvent.Subscribe([this](bool offer) {
            heard.events.push_back("gameOver");
            heard.gameOvers.push_back(offer);
        });
        gm->newStageEvent.Subscribe([this](int l, int s) {
            heard.events.push_back("newStage");
            heard.newStages.emplace_back(l, s);
        });
        gm->pauseEvent.Subscribe([this] { heard.events.push_back("pause"); });
        gm->gameContinueEvent.Subscribe([this] { heard.events.push_back("continue"); });
        gm->scoreChangedEvent.Subscribe([this](int v) { heard.scoreChanges.push_back(v); });
    }

    // Rounding matters because a product such as 3.1 * 60 may fall just below 186 in floating
    // point, and a plain cast would then drop a frame.
    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    /// One frame: the moves requested since the last frame are made at its start.
    void Step() { engine->RunFrames(1); }

    /// A new game, past its count-down: stage 1 is being played.
    void StartPlaying() {
        // The count-down takes 3 s, or 180 frames, so 3.1 s leaves a margin of 6. The ASSERT
        // returns only from this helper; a calling test carries on after a failure.
        gm->NewGame();
        RunSeconds(3.1);
        ASSERT_EQ(gm->StateName(), "play");
    }

    // Read gm->player again through this call after a move instead of keeping the pointer, since
    // the menu and a game use different vehicles. It gives null when there is no vehicle.
    Player* VehicleLife() const { return gm->player ? gm->player->GetComponent<Player>() : nullptr; }
    PlayerController* Controller() const { return gm->player ? gm->player->GetComponent<PlayerController>() : nullptr; }

    /// The vehicle is hit and dies; the frame of its death runs.
    void Kill() {
        // OnHit kills only an active vehicle that is not undead. The assertion catches a call
        // during a summary, when the vehicle is protected. Don't use the pointer after the frame
        // has run.
        Player* p = VehicleLife();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->active);
        p->OnHit();
        engine->RunFrames(1);
    }

    /// A virtual button goes down for one frame and up again.
    void Press(const char* button) {
        // The second frame lets the game see the button released, so pressing the same button
        // again counts as a new press. Tests that measure time must allow for these two frames.
        engine->input().SetButton(button, true);
        engine->RunFrames(1);
        engine->input().SetButton(button, false);
        engine->RunFrames(1);
    }
    void PressKey(engine::Key key) {
        engine->input().SetKey(key, true);
        engine->RunFrames(1);
        engine->input().SetKey(key, false);
        engine->RunFrames(1);
    }

    // An unknown name is reported as a failure instead of just returning false; otherwise a
    // misspelt sound would satisfy every EXPECT_FALSE. A sound without a source counts as not
    // playing.
    bool Playing(const std::string& sound) const {
        for (const Sound& s : engine->Get<AudioManager>()->sounds)
            if (s.name == sound) return s.source && s.source->isPlaying();
        ADD_FAILURE() << "no sound " << sound;
        return false;
    }

    // Parsing throws if the status line is not valid JSON, which fails the test.
    nlohmann::json Status() const { return nlohmann::json::parse(engine->status().Line(engine->time().frameCount)); }

    // Members are destroyed in reverse order, so the engine goes before the recorder its
    // subscriptions write to and before the folder it keeps its data in. Keep dir and heard
    // declared above engine.
    testing_support::TempDir dir;
    Heard heard;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
    GroundAnimator* ground = nullptr;
    AdsManager* ads = nullptr;
    GameData* data = nullptr;
    CashManager* cash = nullptr;
    MapManager* maps = nullptr;
    VehicleManager* vehicles = nullptr;
};

}  // namespace flow_tests
