// The run-long managers and the flow controller are kept per engine: two engines in one process
// each reach their own through the class-wide fields, and a second copy only counts against the
// first in the same engine.
#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "languages/LanguageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "vehicle/KonamiCode.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kManagers = R"({"version": 1, "objects": [
  {"name": "Managers", "children": [
    {"name": "GameData", "components": [{"type": "GameData"}]},
    {"name": "PlayGamesScript", "components": [{"type": "PlayGamesScript"}]},
    {"name": "CashManager", "components": [{"type": "CashManager"}]},
    {"name": "MapManager", "components": [{"type": "MapManager"}]},
    {"name": "VehicleManager", "components": [{"type": "VehicleManager"}]},
    {"name": "AudioManager", "components": [{"type": "AudioManager"}]},
    {"name": "LanguageManager", "components": [{"type": "LanguageManager"}]},
    {"name": "Konami", "components": [{"type": "KonamiCode"}]}]}]})";

struct World {
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;

    World() {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.systems = false;
        engine = testing_support::MakeEngine(o);
        scene = testing_support::MakeTemplate(*engine, kManagers, "managers.json");
        engine->LoadScene(*scene);
        engine->RunFrames(1);
    }
    template <class T>
    T* Own() const {
        return engine->FindObjectOfType<T>();
    }
};

// Each class-wide field, read while ENGINE is the current one, names that engine's component.
void ExpectFieldsRead(const World& w, const std::string& which) {
    w.engine->MakeCurrent();
    EXPECT_EQ(GameData::instance.get(), w.Own<GameData>()) << which;
    EXPECT_EQ(CashManager::instance.get(), w.Own<CashManager>()) << which;
    EXPECT_EQ(MapManager::instance.get(), w.Own<MapManager>()) << which;
    EXPECT_EQ(VehicleManager::instance.get(), w.Own<VehicleManager>()) << which;
    EXPECT_EQ(AudioManager::instance.get(), w.Own<AudioManager>()) << which;
    EXPECT_EQ(LanguageManager::instance.get(), w.Own<LanguageManager>()) << which;
    EXPECT_EQ(PlayGamesScript::Instance.get(), w.Own<PlayGamesScript>()) << which;
    EXPECT_EQ(KonamiCode::Instance.get(), w.Own<KonamiCode>()) << which;
}

TEST(RunLongManagersTest, TwoEnginesEachReachTheirOwnManagers) {
    World a;
    World b;  // made after A: B's managers did not destroy themselves as second copies
    for (const World* w : {&a, &b}) {
        ASSERT_NE(w->Own<GameData>(), nullptr);
        EXPECT_FALSE(w->Own<GameData>()->gameObject().IsDestroyed());
    }
    EXPECT_NE(a.Own<GameData>(), b.Own<GameData>());
    ExpectFieldsRead(a, "A");
    ExpectFieldsRead(b, "B");
    EXPECT_EQ(a.engine->Instance<CashManager>(), a.Own<CashManager>()) << "the engine's own lookup";

    // A coin earned in A's frame goes to A's balance only.
    a.engine->Post([] { CashManager::instance->AddCash(40); });
    a.engine->RunFrames(1);
    EXPECT_EQ(a.Own<CashManager>()->GetCash(), 40);
    EXPECT_EQ(b.Own<CashManager>()->GetCash(), 0);
}

TEST(RunLongManagersTest, ASecondCopyInTheSameEngineDestroysItselfAndTheFirstStays) {
    World w;
    GameData* first = w.Own<GameData>();
    engine::Log::SetConsoleEnabled(false);
    w.engine->LoadScene(*w.scene);  // the managers survive the load; the scene brings copies
    w.engine->RunFrames(1);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(w.engine->FindObjectsOfType<GameData>().size(), 1u);
    EXPECT_EQ(GameData::instance.get(), first);
}

TEST(RunLongManagersTest, AnEngineThatGoesTakesItsManagersWithItAndLeavesTheOtherAlone) {
    World a;
    {
        World b;
        ExpectFieldsRead(b, "B");
    }
    EXPECT_EQ(engine::Engine::Current(), a.engine.get()) << "the one left is current again";
    ExpectFieldsRead(a, "A");
    a.engine.reset();
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_EQ(GameData::instance.get(), nullptr) << "no engine, no manager";
    EXPECT_EQ(Regolith::GameManager::Instance.get(), nullptr);
}

}  // namespace
