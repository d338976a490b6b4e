// The self-driving vehicle's look-ahead on flat ground: a shell it cannot shoot down in time is
// jumped, and with an attacker flying above a jump that keeps clear of it is taken early.
#include "VehicleFixture.h"

#include "platform/core/Transform.h"
#include "vehicle/AIControl.h"

#include <memory>
#include <string>
#include <vector>

namespace vehicle_tests {
namespace {

/// A kinematic box on LAYER, W wide and H high.
std::string MoverJson(const std::string& name, const std::string& layer, float w, float h) {
    return R"({"version": 1, "root": {"name": ")" + name + R"(", "layer": ")" + layer + R"(", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}]}})";
}

// The planning control, and a body above the wheels.
const std::string kPlanning = R"(, {"type": "AIControl", "speed": 0, "planAhead": true},
    {"type": "BoxCollider2D", "size": [2.6, 1.0], "friction": 0})";

class AIPlanTest : public VehicleTest {
protected:
    /// A box of SIZE named NAME on LAYER at AT, moving at V.
    engine::GameObject* Mover(const std::string& name, const std::string& layer, engine::Vec2 size, engine::Vec2 v,
                              engine::Vec2 at) {
        movers.push_back(testing_support::MakeTemplate(*engine, MoverJson(name, layer, size.x, size.y), "mover.json"));
        engine::GameObject* o = engine->Spawn(movers.back().get(), {at.x, at.y, 0.0f}, 0.0f);
        if (auto* b = o->GetComponent<engine::Rigidbody2D>()) b->SetVelocity(v);
        return o;
    }

    /// Runs until the vehicle jumps (or SECONDS pass); the distance from the vehicle's front to
    /// THING's near edge at take-off, or a large number when it never jumped.
    float GapAtTakeOff(PlayerController& c, engine::GameObject& thing, float seconds) {
        const float before = c.lastJumpTime;
        const engine::Ref<engine::GameObject> watched(&thing);  // it may be shot and freed meanwhile
        float gap = 1e9f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (const engine::GameObject* t = watched.get())
                gap = t->transform().position().x - vehicle->transform().position().x;
            engine->RunFrames(1);
            if (c.lastJumpTime != before) return gap;
        }
        return 1e9f;
    }

    std::vector<std::shared_ptr<engine::ObjectTemplate>> movers;
};

TEST_F(AIPlanTest, AShellComingWhileTheGunWaitsIsJumpedAndOneItCanShootIsShotDown) {
    for (bool gunWaits : {false, true}) {
        SetUp();
        movers.clear();
        PlayerController* c = SpawnVehicle(-8.0f, VehicleJson(kPlanning));
        ASSERT_NE(c, nullptr);
        c->StartEngine();
        AdvanceRealTime(5.0);
        // The game's own shots: an attacker's shell in the forward gun's line, coming fast.
        c->m_ProjectileHorizontalPrefab = {"shots/PlayerShotHorizontal", &engine->templates()};
        engine::GameObject* shell =
            engine->Spawn(engine->templates().Get("hazards/Shell").get(), {-1.0f, -0.1f, 0.0f}, 0.0f);
        ASSERT_NE(shell, nullptr);
        shell->GetComponent<engine::Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
        engine::Ref<engine::GameObject> alive(shell);
        if (gunWaits) {
            c->lastShootTime = engine->time().Real();  // the gun has just fired
            c->fireRate = 5.0f;
        }
        const float gap = GapAtTakeOff(*c, *shell, 1.0f);
        if (gunWaits) {
            EXPECT_LT(gap, 1e8f) << "the vehicle waited for a gun that could not fire in time";
            EXPECT_FALSE(vehicle->IsDestroyed());
        } else {
            EXPECT_GT(gap, 1e8f) << "the vehicle jumped a shell it could shoot";
            EXPECT_EQ(alive.get(), nullptr) << "the shell was shot down";
        }
    }
}

// With an attacker flying about, a jump that keeps clear of it is taken early, to be down again
// before the attacker comes over; when every jump would meet it, the jump comes at its usual moment.
TEST_F(AIPlanTest, AnAttackerFlyingAboveMakesTheJumpComeEarlyWhenThatKeepsClearOfIt) {
    enum { kNone, kClear, kInTheWay };
    float gaps[3] = {0.0f, 0.0f, 0.0f};
    for (int flyer : {kNone, kClear, kInTheWay}) {
        SetUp();
        movers.clear();
        PlayerController* c = SpawnVehicle(-8.0f, VehicleJson(kPlanning));
        ASSERT_NE(c, nullptr);
        c->StartEngine();
        AdvanceRealTime(5.0);
        engine::GameObject* block = Mover("Block", "Enemy", {1.0f, 0.3f}, {-10.0f, 0.0f}, {2.0f, -0.78f});
        // Drifting slowly to the right, far above any jump or hovering where every jump meets it.
        if (flyer == kClear) Mover("Flyer", "Enemy", {3.0f, 0.4f}, {0.6f, 0.0f}, {-8.5f, 5.0f});
        if (flyer == kInTheWay) Mover("Flyer", "Enemy", {3.0f, 0.4f}, {0.6f, 0.0f}, {-8.5f, 1.2f});
        gaps[flyer] = GapAtTakeOff(*c, *block, 2.0f);
        ASSERT_LT(gaps[flyer], 1e8f) << "case " << flyer << ": the block was not jumped";
    }
    EXPECT_GT(gaps[kClear], gaps[kNone] + 0.3f) << "a jump clear of the flyer is taken early";
    EXPECT_NEAR(gaps[kInTheWay], gaps[kNone], 0.2f) << "with every jump meeting it, the usual moment";
}

}  // namespace
}  // namespace vehicle_tests
