// The attacker, hazard and piece templates of the course, put together: what the self-driving
// vehicle aims at, what a real shot does to them, and what the wake-up zones release.
#include "HazardsTestKit.h"

#include "hazards/ShootOnPlayer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <ostream>

namespace hazards_tests {
namespace {

class HazardTemplatesTest : public HazardsTest {
protected:
    // Takes the authored template out of the engine's library by name, where Spawn of the kit
    // builds one from JSON written in the test. The position comes from the caller and the
    // rotation is 0.
    engine::GameObject* SpawnNamed(const std::string& name, engine::Vec3 position,
                                   engine::GameObject* parent = nullptr) {
        return e->Spawn(e->templates().Get(name).get(), position, 0.0f, parent);
    }
};

// One row of the table below. The stream operator makes a failing case print its template name
// instead of raw bytes.
struct TargetCase {
    const char* templateName;
    const char* tag;  // of the root, which carries the solid collider
    friend std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.templateName; }
};

class TargetTest : public HazardTemplatesTest, public ::testing::WithParamInterface<TargetCase> {};

// Runs once per row of the table. The null check has to be fatal, because the lines after it
// dereference the spawned object.
TEST_P(TargetTest, EachAttackerIsASolidColliderOnTheEnemyLayerTaggedForTheSelfDrivingVehicle) {
    engine::GameObject* o = SpawnNamed(GetParam().templateName, {0, 0, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, GetParam().tag);
    EXPECT_EQ(o->layer, e->layers().IndexOf("Enemy"));
    auto* collider = o->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger());
}

INSTANTIATE_TEST_SUITE_P(
    Attackers, TargetTest,
    ::testing::Values(TargetCase{"hazards/Ufo", "AITarget"}, TargetCase{"hazards/Virus", "AITarget"},
                      TargetCase{"hazards/Tank", "AITarget"}, TargetCase{"hazards/Bunker", "AITarget"},
                      TargetCase{"hazards/Rock", "AITarget"}, TargetCase{"hazards/Boulder", "AITarget"},
                      // it comes from behind, where the vehicle cannot shoot
                      TargetCase{"hazards/Speeder", "Enemy"},
                      // the self-driving vehicle jumps it by its name
                      TargetCase{"hazards/Mine", "Untagged"}));

TEST_F(HazardTemplatesTest, TheVehiclesForwardShotDestroysASaucerForFiveHundredPoints) {
    engine::GameObject* ufo = SpawnNamed("hazards/Ufo", {6, 0.2f, 0}, &gm->gameObject());
    // The reference turns false once the saucer is destroyed, which the raw pointer could not
    // show. It is what the wait below watches.
    engine::Ref<engine::GameObject> saucer = ufo;
    Step();
    // Stopped after a first frame, so that a velocity the saucer has by then is overwritten as
    // well and it stays at the height of the shot.
    ufo->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    engine::GameObject* shot = SpawnNamed("shots/PlayerShotHorizontal", {2, 0.2f, 0});
    ASSERT_NE(shot, nullptr);
    shot->GetComponent<engine::Rigidbody2D>()->SetVelocity({40, 0});
    // At 40 units a second the shot covers 0.8 a frame, so the 4 units to the saucer's centre take
    // about 5 of the 60 frames allowed.
    ASSERT_TRUE(StepUntil([&] { return !saucer; }, 60));
    EXPECT_EQ(gm->score, 500);
    EXPECT_EQ(Named("ExplosionBurning").size(), 1u);
    EXPECT_EQ(Steps("achievement_ufo_destroyer_bronze"), 1);
    EXPECT_EQ(Steps("achievement_ufo_destroyer_platinum"), 1);
}

TEST_F(HazardTemplatesTest, ASaucerZoneReleasesASaucerBehindTheVehicleUnderTheController) {
    engine::GameObject* piece = SpawnNamed("pieces/UfoZone", {0, -0.93f, 0});
    engine::GameObject* vehicle = SpawnVehicle({-20, 0, 0});
    Step();
    // Shows that a vehicle 20 units short of the piece releases nothing, so the saucer found later
    // is due to the move to -5.
    EXPECT_TRUE(Named("Ufo").empty());
    vehicle->transform().SetPosition({-5, 0, 0});
    Step();
    std::vector<engine::GameObject*> ufos = Named("Ufo");
    ASSERT_EQ(ufos.size(), 1u);
    EXPECT_EQ(ufos[0]->parent(), &gm->gameObject());
    // The piece stands at x 0, so the saucer is expected near -18, which is 13 units behind the
    // vehicle at -5.
    EXPECT_NEAR(ufos[0]->transform().position().x, piece->transform().position().x - 18.0f, 0.5f);
}

TEST_F(HazardTemplatesTest, ATankFiresAheadAtTheVehicleAndItsShellKillsIt) {
    SpawnNamed("pieces/TankPost", {20, -0.93f, 0});
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    vehicle->transform().SetPosition({0, 0, 0});
    // Ten frames are 0.2 seconds, so the tank has to fire almost as soon as the vehicle is 20
    // units away.
    ASSERT_TRUE(StepUntil([&] { return !Named("Shell").empty(); }, 10)) << "the tank did not fire";
    engine::GameObject* shell = Named("Shell")[0];
    EXPECT_EQ(shell->parent(), &gm->gameObject());
    EXPECT_LT(shell->GetComponent<engine::Rigidbody2D>()->velocity().x, 0.0f) << "towards the vehicle";
    EXPECT_TRUE(StepUntil([&] { return !vehicle; }, 300)) << "the shell should hit the vehicle";
    EXPECT_FALSE(Named("ExplosionSmall").empty());
}

TEST_F(HazardTemplatesTest, ASaucersBombKillsTheVehicleUnderIt) {
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({0, 0, 0});
    // The vehicle needs its first frame before a hit can kill it, so this step comes before the
    // bomb.
    Step();
    engine::Ref<engine::GameObject> bomb = SpawnNamed("hazards/Bomb", {0, 4, 0}, &gm->gameObject());
    bomb->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -2});
    // The vehicle's top is at 0.5, so a bomb falling at a steady 2 units a second has at most 3.5
    // to go, or 88 frames of the 200.
    ASSERT_TRUE(StepUntil([&] { return !vehicle; }, 200));
    EXPECT_FALSE(bomb);
    EXPECT_EQ(Named("ExplosionSmall").size(), 1u);
}

TEST_F(HazardTemplatesTest, ARockRainOnLevelFourDropsThreeRocksThatComeTowardsTheVehicle) {
    // Set before the piece is spawned and woken, so the level is already 4 whenever the rain reads
    // it.
    gm->gameLevel = 4;
    SpawnNamed("pieces/RockRain", {0, -0.93f, 0});
    engine::GameObject* vehicle = SpawnVehicle({-20, 0, 0});
    Step();
    vehicle->transform().SetPosition({-5, 0, 0});
    Step(3);
    std::vector<engine::GameObject*> rocks = Named("Rock");
    ASSERT_EQ(rocks.size(), 3u);
    for (engine::GameObject* r : rocks)
        EXPECT_LT(r->GetComponent<engine::Rigidbody2D>()->velocity().x, -5.0f) << "pushed towards the vehicle";
}

}  // namespace
}  // namespace hazards_tests
