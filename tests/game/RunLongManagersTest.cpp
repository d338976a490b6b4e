// The run-long managers and the flow controller are kept per engine: two engines in one process
// each reach their own through engine.Get, and a second copy only counts against the first in the
// same engine.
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

// Builds small engines from one scene of eight managers and compares what the engine's Get answers
// with what a search of the same engine by type finds. World owns an engine with its own data
// directory and has already run a frame when its constructor returns, so a test can ask for
// managers at once. The tests then add a second engine, load the scene again, drop an engine or
// destroy a manager. A manager added to this scene needs its own line in ExpectOwnManagers, or its
// slot goes unchecked.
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
    // Members are destroyed in reverse order, so the directory is declared first to outlast the
    // engine that was given its path.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    // Kept after the first load so that a test can load the same managers into the engine again.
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

// Each manager ENGINE answers is that engine's own component.
void ExpectOwnManagers(const World& w, const std::string& which) {
    engine::Engine& e = *w.engine;
    EXPECT_EQ(e.Get<GameData>(), w.Own<GameData>()) << which;
    EXPECT_EQ(e.Get<CashManager>(), w.Own<CashManager>()) << which;
    EXPECT_EQ(e.Get<MapManager>(), w.Own<MapManager>()) << which;
    EXPECT_EQ(e.Get<VehicleManager>(), w.Own<VehicleManager>()) << which;
    EXPECT_EQ(e.Get<AudioManager>(), w.Own<AudioManager>()) << which;
    EXPECT_EQ(e.Get<LanguageManager>(), w.Own<LanguageManager>()) << which;
    EXPECT_EQ(e.Get<PlayGamesScript>(), w.Own<PlayGamesScript>()) << which;
    EXPECT_EQ(e.Get<KonamiCode>(), w.Own<KonamiCode>()) << which;
}

TEST(RunLongManagersTest, TwoEnginesEachReachTheirOwnManagers) {
    World a;
    World b;  // made after A: B's managers did not destroy themselves as second copies
    for (const World* w : {&a, &b}) {
        // Two null pointers would compare equal in ExpectOwnManagers, so the presence of GameData
        // is established first.
        ASSERT_NE(w->Own<GameData>(), nullptr);
        EXPECT_FALSE(w->Own<GameData>()->gameObject().IsDestroyed());
    }
    EXPECT_NE(a.Own<GameData>(), b.Own<GameData>());
    ExpectOwnManagers(a, "A");
    ExpectOwnManagers(b, "B");

    // A coin earned in A's frame goes to A's balance only.
    a.engine->Post([&a] { a.engine->Get<CashManager>()->AddCash(40); });
    // The posted call runs in this frame, while B runs none, so 0 + 40 shows up in A alone.
    a.engine->RunFrames(1);
    EXPECT_EQ(a.Own<CashManager>()->GetCash(), 40);
    EXPECT_EQ(b.Own<CashManager>()->GetCash(), 0);
}

TEST(RunLongManagersTest, ASecondCopyInTheSameEngineDestroysItselfAndTheFirstStays) {
    World w;
    // Taken before the second load, so that the survivor can be told from a copy by its address.
    GameData* first = w.Own<GameData>();
    // The console switch belongs to the Log class and not to this engine, so it is turned back on
    // before the checks; left off, it would silence later tests in the same process.
    engine::Log::SetConsoleEnabled(false);
    w.engine->LoadScene(*w.scene);  // the managers survive the load; the scene brings copies
    w.engine->RunFrames(1);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(w.engine->FindObjectsOfType<GameData>().size(), 1u);
    EXPECT_EQ(w.engine->Get<GameData>(), first);
}

TEST(RunLongManagersTest, AnEngineThatGoesTakesItsManagersWithItAndLeavesTheOtherAlone) {
    World a;
    {
        // The inner scope destroys B, engine and managers, before A is asked again.
        World b;
        ExpectOwnManagers(b, "B");
    }
    ExpectOwnManagers(a, "A");
}

TEST(RunLongManagersTest, AFreedManagerIsNoLongerAnswered) {
    World w;
    CashManager* cash = w.Own<CashManager>();
    ASSERT_EQ(w.engine->Get<CashManager>(), cash);
    w.engine->Destroy(&cash->gameObject());
    // The destruction needs this frame to take effect; after it, cash must not be dereferenced.
    w.engine->RunFrames(1);
    EXPECT_EQ(w.engine->Get<CashManager>(), nullptr) << "the slot empties when its manager is freed";
    EXPECT_EQ(w.engine->Get<GameData>(), w.Own<GameData>()) << "the others stay";
}

}  // namespace
