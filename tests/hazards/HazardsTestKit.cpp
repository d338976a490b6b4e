/*
 * Builds a fresh engine with a game controller for each test, and gives the tests their means to
 * spawn objects, run frames and look at the outcome. JSON text is wrapped as a template, parsed,
 * kept in a list that outlives the engine, and spawned from there. Game time moves when Step runs
 * frames, and the other waiting helpers go through it. Achievement reports made during those
 * frames are summed by name in a map. The helpers that spawn, step or search need the engine, so
 * they work between SetUp and TearDown.
 */
#include "HazardsTestKit.h"

#include "hazards/AchievementSteps.h"
#include "platform/physics/Rigidbody2D.h"

namespace hazards_tests {

void HazardsTest::SetUp() {
    e = testing_support::MakeEngine();
    engine::GameObject* controller = Spawn(R"({"name": "Controller", "components": [{"type": "GameManager"}]})");
    gm = controller->GetComponent<Regolith::GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(e->Get<Regolith::GameManager>(), gm);
    // Fixed here so that scores and lives in the tests do not hang on the component's defaults.
    gm->extraLifeThreshold = 10000;
    gm->extraLifeCounter = 1;
    gm->lives = 3;
    AchievementSteps::SetReporter(*e, [this](const std::string& name, int n) { steps[name] += n; });
}

void HazardsTest::TearDown() {
    // The reporter captured this fixture, and unhooking it needs the engine, so it goes before the
    // reset.
    AchievementSteps::SetReporter(*e, nullptr);
    e.reset();
}

std::string HazardsTest::Template(const std::string& root) { return R"({"version": 1, "root": )" + root + "}"; }

void HazardsTest::Put(const std::string& name, const std::string& root) {
    auto t = testing_support::MakeTemplate(*e, Template(root), name + ".json");
    ASSERT_NE(t, nullptr) << name;
    e->templates().Put(name, t);
    templates.push_back(t);
}

engine::GameObject* HazardsTest::Spawn(const std::string& root, engine::GameObject* parent) {
    auto t = testing_support::MakeTemplate(*e, Template(root));
    // Text that makes no template gives null instead of an object.
    if (!t) return nullptr;
    templates.push_back(t);
    return e->Spawn(t.get(), parent);
}

engine::GameObject* HazardsTest::SpawnVehicle(engine::Vec3 position, bool undead) {
    engine::GameObject* v = Spawn(R"({"name": "Vehicle", "layer": "Player", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": true},
        {"type": "BoxCollider2D", "size": [2, 1]},
        {"type": "Player", "undead": )" +
                                  std::string(undead ? "true" : "false") + "}]}");
    v->transform().SetPosition(position);
    return v;
}

engine::GameObject* HazardsTest::SpawnShot(engine::Vec3 position, engine::Vec2 velocity) {
    engine::GameObject* s = Spawn(R"({"name": "Shot", "layer": "PlayerShot", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "bullet": true},
        {"type": "CircleCollider2D", "radius": 0.1},
        {"type": "Disable"}]})");
    s->transform().SetPosition(position);
    s->GetComponent<engine::Rigidbody2D>()->SetVelocity(velocity);
    return s;
}

void HazardsTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) e->Frame(0.02);
}

void HazardsTest::EnterMenu() {
    gm->Menu();
    Step();
}

void HazardsTest::EnterGame() {
    gm->NewGame();
    Step();
}

bool HazardsTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A frame runs before the first check, so even a condition that already holds costs one.
        Step();
        if (done()) return true;
    }
    return false;
}

int HazardsTest::Steps(const std::string& name) const {
    // Looked up without the index operator, which would add an entry and upset tests that check
    // the map's size.
    auto it = steps.find(name);
    return it == steps.end() ? 0 : it->second;
}

std::vector<engine::GameObject*> HazardsTest::Named(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (const auto& root : e->roots())
        root->ForEachInTree([&](engine::GameObject& o) {
            // Objects already marked destroyed but still in the tree are left out.
            if (o.name == name && !o.IsDestroyed()) out.push_back(&o);
        });
    return out;
}

}  // namespace hazards_tests
