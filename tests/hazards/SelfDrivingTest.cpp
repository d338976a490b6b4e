// The self-driving vehicle against the attackers, on a strip of real ground: what its sensor
// sees it shoots, which is how the menu's attract mode and --autoplay earn their explosions.
#include "HazardsTestKit.h"

#include "platform/physics/Rigidbody2D.h"
#include "vehicle/PlayerController.h"

#include <ostream>

namespace hazards_tests {
namespace {

class SelfDrivingTest : public HazardsTest {
protected:
    void SetUp() override {
        HazardsTest::SetUp();
        // Flat ground from x = −40 to 40, its surface at y = 0 (the course is not scrolling).
        for (int i = -4; i < 4; ++i) Place("ground/Flat2", {10.0f * static_cast<float>(i) + 5.0f, 0, 0});
        vehicle = Place("vehicles/BuggyAI", {-10, 1, 0});
        Step(60);  // it settles on the ground
        vehicle->GetComponent<PlayerController>()->StartEngine();
    }
    engine::GameObject* Place(const std::string& name, engine::Vec3 at, engine::GameObject* parent = nullptr) {
        return e->Spawn(e->templates().Get(name).get(), at, 0.0f, parent);
    }
    engine::Ref<engine::GameObject> vehicle;
};

struct AttackerCase {
    const char* templateName;
    engine::Vec3 start;  // released under the controller, as the wake-up zones do
    engine::Vec2 push;   // its velocity at the start, for those that do not move by themselves
    friend std::ostream& operator<<(std::ostream& os, const AttackerCase& c) { return os << c.templateName; }
};

class ShootsTest : public SelfDrivingTest, public ::testing::WithParamInterface<AttackerCase> {};

TEST_P(ShootsTest, TheSelfDrivingVehicleShootsAnAttackerComingAtIt) {
    engine::Ref<engine::GameObject> attacker = Place(GetParam().templateName, GetParam().start, &gm->gameObject());
    ASSERT_TRUE(attacker);
    if (GetParam().push != engine::Vec2{}) attacker->GetComponent<engine::Rigidbody2D>()->SetVelocity(GetParam().push);
    ASSERT_TRUE(StepUntil([&] { return !attacker || !vehicle; }, 60 * 30));
    EXPECT_TRUE(vehicle) << "the attacker reached the vehicle";
    EXPECT_GT(gm->score, 0);
}

INSTANTIATE_TEST_SUITE_P(Attackers, ShootsTest,
                         ::testing::Values(
                             // a virus floats 0.45 above the ground it rides (here it creeps on its own)
                             AttackerCase{"hazards/Virus", {-3, 0.45f, 0}, {}},
                             // a rock falls ahead and slides at the vehicle
                             AttackerCase{"hazards/Rock", {8, 6, 0}, {-8, 0}},
                             // a boulder rolls at it
                             AttackerCase{"hazards/Boulder", {12, 1, 0}, {-7, 0}}));

}  // namespace
}  // namespace hazards_tests
