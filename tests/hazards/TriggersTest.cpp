// Waking attackers and traps: the wake-up zone narrowed by level, single and interval shots and
// their spacing by level, and obstacles released singly or in rows.
#include "HazardsTestKit.h"

#include "hazards/ActivateOnPlayer.h"
#include "hazards/ShootOnPlayer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <ostream>

namespace hazards_tests {
namespace {

// Checks how a vehicle entering a trigger zone wakes guns and traps, and what they then release. A
// test sets gameLevel where it matters, spawns the gun or trap, parks the vehicle far away at −40
// and steps once so that everything has had its first frame. Moving the vehicle into the zone and
// stepping again wakes the object. Bullets and obstacles come from templates stored by SetUp and
// are then found by name. Intervals are measured in game time, with frames of 0.02 s.
class TriggersTest : public HazardsTest {
protected:
    void SetUp() override {
        HazardsTest::SetUp();
        // The gun refers to this template by name, so it must be stored before a shot is fired.
        // Without gravity a bullet keeps its launch velocity exactly, which the tests compare.
        Put("test/Bullet", R"({"name": "Bullet", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]})");
    }

    // A gun at (20, 0) with a 12 × 4 wake-up zone and a muzzle 1 unit to its left, shots under the
    // controller flying left at 8.
    engine::GameObject* SpawnGun(float shootTime, bool withMuzzle = true) {
        // The muzzle is either a quoted child name or a bare null, so the quotes belong to the
        // inserted text. The child sits at (−1, 0.5) from the gun, which is (19, 0.5) in the
        // world.
        return Spawn(R"({"name": "Gun", "layer": "Trigger", "position": [20, 0], "components": [
            {"type": "BoxCollider2D", "size": [12, 4], "isTrigger": true},
            {"type": "ShootOnPlayer", "projectilePrefab": "test/Bullet", "muzzlePosition": )" +
                     std::string(withMuzzle ? "\"Muzzle\"" : "null") + R"(, "force": [-8, 0, 0],
             "shootTime": )" +
                     std::to_string(shootTime) + R"(, "gameObjectAsParent": false}],
            "children": [{"name": "Muzzle", "position": [-1, 0.5], "rotation": 180}]})");
    }
    int Bullets() const { return static_cast<int>(Named("Bullet").size()); }
    // Drives the vehicle into the zone of the thing at world x X.
    void Enter(engine::GameObject* vehicle, float x) {
        // Moving the transform is not enough: the overlap with the zone is noticed in the step
        // that follows, so the caller sees the gun or trap already woken.
        vehicle->transform().SetPosition({x, 0, 0});
        Step();
    }
    void Leave(engine::GameObject* vehicle) {
        vehicle->transform().SetPosition({-40, 0, 0});
        Step();
    }
};

// ---------------------------------------------------------------- ShootOnPlayer

struct LevelCase {
    int gameLevel;
    float zoneWidth;       // of a 12-wide zone
    // The actual wait is this times shootTime, plus a random extra of up to half a second.
    float intervalFactor;  // times shootTime
    friend std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << "level " << c.gameLevel; }
};

class LevelTest : public TriggersTest, public ::testing::WithParamInterface<LevelCase> {};

// Reads TimeToFire, the moment when the next shot is due, right after each shot. With a shootTime
// of 1 the wait equals the interval factor plus the random extra: 3 to 3.5 s at level 0.
TEST_P(LevelTest, TheZoneNarrowsAndTheIntervalsShortenAsTheLevelRises) {
    const LevelCase& c = GetParam();
    // Set before the gun's first frame, by whose end the zone has been narrowed.
    gm->gameLevel = c.gameLevel;
    engine::GameObject* gun = SpawnGun(1.0f);
    Step();
    auto* zone = gun->GetComponent<engine::BoxCollider2D>();
    EXPECT_FLOAT_EQ(zone->size().x, c.zoneWidth);
    EXPECT_FLOAT_EQ(zone->size().y, 4.0f) << "the height stays";

    auto* shooter = gun->GetComponent<ShootOnPlayer>();
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 20.0f);
    ASSERT_TRUE(shooter->activated);
    // Waking has already fired the first shot, so the first wait measured here is the one before
    // the second shot.
    for (int shot = 0; shot < 5; ++shot) {
        const float now = e->time().Now();
        const float wait = shooter->TimeToFire - now;
        EXPECT_GE(wait, c.intervalFactor - 1e-4f) << "shot " << shot;
        EXPECT_LE(wait, c.intervalFactor + 0.5f + 1e-4f) << "shot " << shot;
        // TimeToFire moves on only when a shot has been fired, so the loop goes on in the frame of
        // that shot and now is its time. 400 steps are 8 s, more than the longest wait of 3.5.
        ASSERT_TRUE(StepUntil([&] { return shooter->TimeToFire > now + 1e-3f; }, 400));
    }
}

// The width is 12 divided by level + 1: 12, 6, 4, 3, 2.4 and 2. The factor falls from 3 by a half
// per level. Level 7 gives the same as level 5, so both stop changing there; otherwise the factor
// would drop below zero.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTest,
                         ::testing::Values(LevelCase{0, 12.0f, 3.0f}, LevelCase{1, 6.0f, 2.5f},
                                           LevelCase{2, 4.0f, 2.0f}, LevelCase{3, 3.0f, 1.5f}, LevelCase{4, 2.4f, 1.0f},
                                           LevelCase{5, 2.0f, 0.5f}, LevelCase{7, 2.0f, 0.5f}));

// Times the bullets themselves instead of trusting TimeToFire. At level 3 the zone is only 3 wide,
// from 18.5 to 21.5, and the vehicle at 20 is still inside it.
TEST_F(TriggersTest, AtLevelThreeIntervalShotsLeaveOneAndAHalfToTwoSecondsApart) {
    gm->gameLevel = 3;
    SpawnGun(1.0f);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    vehicle->transform().SetPosition({20, 0, 0});
    std::vector<double> times;
    // Eight shots have seven gaps of at most about 2.02 s, some 14 s together, so 1000 steps or 20
    // s are enough.
    for (int i = 0; i < 1000 && times.size() < 8; ++i) {
        const int before = Bullets();
        Step();
        if (Bullets() > before) times.push_back(e->time().time);
    }
    ASSERT_EQ(times.size(), 8u);
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, 1.5 - 1e-4) << "between shots " << i - 1 << " and " << i;
        // A shot leaves in the first frame at or after its due time, which can add up to one frame
        // to the wait.
        EXPECT_LE(gap, 2.0 + 0.02 + 1e-4) << "between shots " << i - 1 << " and " << i << " (frames of 0.02 s)";
    }
}

TEST_F(TriggersTest, TheFirstIntervalShotLeavesOnTheFrameOfWakingAtTheMuzzleWithItsVelocity) {
    SpawnGun(2.0f);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    EXPECT_EQ(Bullets(), 0) << "asleep until the vehicle comes";
    Enter(vehicle, 20.0f);
    std::vector<engine::GameObject*> bullets = Named("Bullet");
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->parent(), &gm->gameObject()) << "shots go under the controller";
    // At speed 8 a bullet covers 0.16 in a step, so a match this close means that it has not moved
    // yet in the frame in which it appears.
    EXPECT_NEAR(bullets[0]->transform().position().x, 19.0f, 1e-4f);
    EXPECT_NEAR(bullets[0]->transform().position().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(bullets[0]->transform().rotation(), 180.0f);
    // The muzzle's half turn changes the bullet's rotation but not its course: the force is taken
    // along the world axes, so −8 still flies left.
    EXPECT_EQ(bullets[0]->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{-8, 0}));
}

TEST_F(TriggersTest, ShotsMayBelongToTheAttacker) {
    engine::GameObject* gun = SpawnGun(0.0f);
    gun->GetComponent<ShootOnPlayer>()->gameObjectAsParent = true;
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 20.0f);
    ASSERT_EQ(Bullets(), 1);
    EXPECT_EQ(Named("Bullet")[0]->parent(), gun);
}

struct ShotCountCase {
    const char* name;
    float shootTime;
    bool muzzle;
    int shots;  // after waking, leaving, coming back and 8 seconds
    friend std::ostream& operator<<(std::ostream& os, const ShotCountCase& c) { return os << c.name; }
};

class ShotCountTest : public TriggersTest, public ::testing::WithParamInterface<ShotCountCase> {};

// Enters, leaves and enters again, so that a gun which could be woken twice would show an extra
// shot.
TEST_P(ShotCountTest, AGunWakesOnceAndFiresAsItsIntervalSays) {
    const ShotCountCase& c = GetParam();
    SpawnGun(c.shootTime, c.muzzle);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 20.0f);
    Leave(vehicle);
    Enter(vehicle, 20.0f);
    // 400 steps are 8 s. At an interval of 3 to 3.5 s the third shot is due by about 7 s and a
    // fourth not before 9, so the count of 3 does not depend on the random extra.
    Step(400);
    EXPECT_EQ(Bullets(), c.shots);
}

// A shootTime of 0 means one shot on waking, and a negative one means none. Without a muzzle
// nothing is fired even when the gun is woken.
INSTANTIATE_TEST_SUITE_P(Intervals, ShotCountTest,
                         ::testing::Values(ShotCountCase{"SingleShot", 0.0f, true, 1},
                                           ShotCountCase{"Never", -1.0f, true, 0},
                                           ShotCountCase{"NoMuzzle", 0.0f, false, 0},
                                           // level 0: 3 to 3.5 s apart, the first at once: 0, 3+, 6+
                                           ShotCountCase{"EveryThreeSeconds", 1.0f, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggersTest, OnlyTheVehicleWakesAGun) {
    engine::GameObject* gun = SpawnGun(0.0f);
    engine::GameObject* crate = Spawn(R"({"name": "Crate", "position": [-40, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
    // The crate has a body, a collider and the layer Player, so it can reach the zone much as a
    // vehicle does. It must still not wake the gun, which shows that the layer alone is not
    // enough.
    crate->layer = e->layers().IndexOf("Player");
    Step();
    crate->transform().SetPosition({20, 0, 0});
    Step(5);
    EXPECT_FALSE(gun->GetComponent<ShootOnPlayer>()->activated);
    EXPECT_EQ(Bullets(), 0);
}

TEST_F(TriggersTest, NoIntervalShotFallsDueWhileThePauseHoldsGameTime) {
    SpawnGun(1.0f);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 20.0f);
    ASSERT_EQ(Bullets(), 1);
    e->time().timeScale = 0.0f;
    // At normal speed these 600 steps would be 12 s, long enough for several shots, so any use of
    // unscaled time would show up.
    Step(600);
    EXPECT_EQ(Bullets(), 1);
    e->time().timeScale = 1.0f;
    Step(200);  // 4 s: the next one is due within 3.5 s
    // Exactly one more: the second shot is due within 3.5 s, but the third not before 6 s of game
    // time.
    EXPECT_EQ(Bullets(), 2);
}

// ---------------------------------------------------------------- ActivateOnPlayer

class ReleaseTest : public TriggersTest {
protected:
    // A trap at (10, 0) with a 4 × 4 zone; its marker stands at (12, 5).
    engine::GameObject* SpawnTrap(bool multi, const std::string& obstacle = "test/Rock", float forceX = 0.0f) {
        // The marker's offset of (2, 5) puts released obstacles at (12, 5), turned by 15 degrees.
        // The obstacle is a template name that must have been stored by SetUp.
        return Spawn(R"({"name": "Trap", "layer": "Trigger", "position": [10, 0], "components": [
            {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true},
            {"type": "ActivateOnPlayer", "obstaclePrefab": ")" +
                     obstacle + R"(", "obstaclePosition": "Marker",
             "force": [)" +
                     std::to_string(forceX) + R"(, 0, 0], "multi": )" + (multi ? "true" : "false") + R"(}],
            "children": [{"name": "Marker", "position": [2, 5], "rotation": 15}]})");
    }
    void SetUp() override {
        TriggersTest::SetUp();
        Put("test/Rock", R"({"name": "Rock", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]})");
        // Unlike the rock, the cart has its body on a child and none on its root. The push tests
        // rely on this difference.
        Put("test/Cart", R"({"name": "Cart", "children": [
            {"name": "Wheel", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]}]})");
    }
    std::vector<engine::GameObject*> Released(const std::string& name = "Rock") const { return Named(name); }
};

struct RowCase {
    int gameLevel;
    int copies;
    friend std::ostream& operator<<(std::ostream& os, const RowCase& c) { return os << "level " << c.gameLevel; }
};

class RowTest : public ReleaseTest, public ::testing::WithParamInterface<RowCase> {};

// The copies start at the marker and go on to the right: 12, 15, 18 and so on, all with the
// marker's height and rotation.
TEST_P(RowTest, AMultiTrapReleasesARowThreeUnitsApartThatGrowsWithTheLevel) {
    gm->gameLevel = GetParam().gameLevel;
    SpawnTrap(true);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 10.0f);
    std::vector<engine::GameObject*> rocks = Released();
    ASSERT_EQ(static_cast<int>(rocks.size()), GetParam().copies);
    for (size_t i = 0; i < rocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rocks[i]->parent(), &gm->gameObject());
        EXPECT_NEAR(rocks[i]->transform().position().x, 12.0f + 3.0f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(rocks[i]->transform().position().y, 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(rocks[i]->transform().rotation(), 15.0f);
    }
    // A second visit must add nothing, so the total still equals the size of one row.
    Leave(vehicle);
    Enter(vehicle, 10.0f);
    EXPECT_EQ(static_cast<int>(Released().size()), GetParam().copies) << "a trap is released once";
}

// The row has level / 2 + 1 copies in whole numbers, so it grows at every second level: 1, 1, 2,
// 2, 3, 3, 4.
INSTANTIATE_TEST_SUITE_P(Levels, RowTest,
                         ::testing::Values(RowCase{0, 1}, RowCase{1, 1}, RowCase{2, 2}, RowCase{3, 2}, RowCase{4, 3},
                                           RowCase{5, 3}, RowCase{6, 4}));

TEST_F(ReleaseTest, ASingleTrapReleasesOneObstacleWhateverTheLevel) {
    // A trap with multi set would release three here, so a count of one shows that the level is
    // not used.
    gm->gameLevel = 4;
    SpawnTrap(false);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 10.0f);
    ASSERT_EQ(Released().size(), 1u);
    EXPECT_NEAR(Released()[0]->transform().position().x, 12.0f, 1e-4f);
}

struct PushCase {
    const char* name;
    bool multi;
    const char* obstacle;
    const char* bodyObject;
    // A force of 100 on mass 1 for 0.02 s adds 100 × 0.02 = 2 to the speed.
    float vx;  // after the push of 100 for one step on a body of mass 1: 2 per push
    friend std::ostream& operator<<(std::ostream& os, const PushCase& c) { return os << c.name; }
};

class PushTest : public ReleaseTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, TheReleasedObstacleIsPushedForOnePhysicsStep) {
    const PushCase& c = GetParam();
    SpawnTrap(c.multi, c.obstacle, 100.0f);
    engine::GameObject* vehicle = SpawnVehicle({-40, 0, 0});
    Step();
    Enter(vehicle, 10.0f);
    // The extra steps let the push take effect and show that it ends: a force that went on would
    // keep adding 2 in each step.
    Step(3);
    std::vector<engine::GameObject*> bodies = Named(c.bodyObject);
    // The level is left at 0, where even a trap with multi set releases a single copy, so there is
    // just one body to look at.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(bodies[0]->GetComponent<engine::Rigidbody2D>()->velocity().x, c.vx, 1e-3f);
}

// A single release pushes only a body on the root, so the cart's wheel stays at 0. A row also
// searches downwards from the root, which finds the wheel once but finds the rock's root body a
// second time, for 2 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PushTest,
    ::testing::Values(PushCase{"SingleRootBody", false, "test/Rock", "Rock", 2.0f},
                      // the row pushes the root body, then the first body found from the root: the same one
                      PushCase{"RowRootBodyTwice", true, "test/Rock", "Rock", 4.0f},
                      PushCase{"RowBodyOnAChildOnce", true, "test/Cart", "Wheel", 2.0f},
                      PushCase{"SingleBodyOnAChildNotPushed", false, "test/Cart", "Wheel", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hazards_tests
