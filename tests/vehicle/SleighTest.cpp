// The sleigh of the catalogue on flat ground: its reindeer fly ahead of it wherever it goes, hold
// their leaping pose in the air, come down only once the sleigh has been up for more than half a
// second, and fly off to the right when the sleigh is hit.
#include "VehicleFixture.h"

#include "hazards/Explosion.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/Player.h"
#include "vehicle/Raindeer.h"
#include "vehicle/ReindeerAnimator.h"

#include <vector>

namespace vehicle_tests {
namespace {

// Flies the catalogue's sleigh through driving, a jump and a hit, and watches its reindeer. SetUp
// spawns it, lets it settle for thirty frames, collects the ReindeerAnimator parts and starts the
// engine. Driving and jumping go through the engine's input, as in play, and Offsets gives the
// places of the reindeer against the sleigh, to be compared with those at the start. The hit test
// calls OnHit directly and then follows the separate object that carries the reindeer away.
class SleighTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The console switch is not part of the engine that SetUp builds, so TearDown has to turn
        // it on again for the tests that follow.
        engine::Log::SetConsoleEnabled(false);
        sleigh = engine->Spawn(engine->templates().Get("vehicles/Sleigh").get(), {-8.0f, 0.0f, 0.0f}, 0.0f);
        ASSERT_NE(sleigh, nullptr);
        engine->RunFrames(30);
        for (auto* r : sleigh->GetComponentsInChildren<ReindeerAnimator>()) reindeer.push_back(r);
        // ASSERT ends SetUp on a wrong count, before the controller is fetched. The tests index
        // reindeer[0] and loop over the pair on the strength of this.
        ASSERT_EQ(reindeer.size(), 2u);
        controller = sleigh->GetComponent<PlayerController>();
        controller->StartEngine();
        // Moves past the half second of real time that a jump needs since lastJumpTime, which
        // starts at 0.
        AdvanceRealTime(5.0);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    /// Each reindeer's place against the sleigh's root.
    std::vector<engine::Vec3> Offsets() const {
        std::vector<engine::Vec3> out;
        for (auto* r : reindeer) out.push_back(r->transform().position() - sleigh->transform().position());
        return out;
    }

    engine::GameObject* sleigh = nullptr;
    PlayerController* controller = nullptr;
    std::vector<ReindeerAnimator*> reindeer;
};

TEST_F(SleighTest, TheReindeerFlyAheadOfTheSleighAsItDrivesBackAndForth) {
    const std::vector<engine::Vec3> start = Offsets();
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(start[static_cast<size_t>(i)].x, 1.5f) << "ahead of the sleigh";
        EXPECT_GT(start[static_cast<size_t>(i)].y, -0.2f) << "flying above the ground";
    }
    for (float steer : {1.0f, -1.0f}) {
        const float x0 = sleigh->transform().position().x;
        engine->input().SetAxis("Horizontal", steer);
        engine->RunFrames(60);
        // Without real movement, the unchanged offsets below would prove nothing.
        EXPECT_NE(sleigh->transform().position().x, x0);
        for (size_t i = 0; i < reindeer.size(); ++i) {
            EXPECT_EQ(reindeer[i]->mode, SpriteAnimator::Mode::Normal);
            EXPECT_NEAR(Offsets()[i].x, start[i].x, 1e-3f) << "reindeer " << i << " keeps its place ahead";
            EXPECT_NEAR(Offsets()[i].y, start[i].y, 0.15f) << "reindeer " << i << " rides the ground's bumps only";
        }
    }
}

TEST_F(SleighTest, InTheAirTheReindeerLeapAndTheyLandOnlyAfterHalfASecond) {
    const std::vector<engine::Vec3> start = Offsets();
    engine->input().SetButton("Jump", true);
    engine->RunFrames(1);
    engine->input().SetButton("Jump", false);
    engine->RunFrames(2);
    ASSERT_GT(controller->lastJumpTime, 0.0f) << "the sleigh jumped";
    const float jumpedAt = engine->time().time;
    bool landedEarly = false, leapShown = true;
    int airFrames = 0;
    // The bound of 300 frames, five seconds, ends the loop if the landing never comes.
    while (reindeer[0]->mode == SpriteAnimator::Mode::Jump && airFrames < 300) {
        engine->RunFrames(1);
        ++airFrames;
        for (auto* r : reindeer) {
            // Leaving the Jump mode counts as early when less than JumpDelay of game time has
            // passed since the jump was seen.
            if (r->mode != SpriteAnimator::Mode::Jump && engine->time().time < jumpedAt + r->JumpDelay)
                landedEarly = true;
            // The sprite is checked just after a frame change, when lastTimeUpdated is back near
            // 0. In between, the sprite from before the jump may still be showing.
            if (r->mode == SpriteAnimator::Mode::Jump && r->lastTimeUpdated < 1e-6f)  // a frame change
                leapShown = leapShown && r->spriteRenderer->sprite.path == "vehicle/reindeer_2.svg";
        }
    }
    EXPECT_FALSE(landedEarly);
    EXPECT_TRUE(leapShown) << "every frame change in the air shows the leap";
    // More than 40 frames is over two thirds of a second, so the leap outlasts the half-second
    // minimum and ends with the real landing.
    EXPECT_GT(airFrames, 40) << "a sleigh's jump lasts about a second";
    engine->RunFrames(20);
    for (size_t i = 0; i < reindeer.size(); ++i) {
        EXPECT_EQ(reindeer[i]->mode, SpriteAnimator::Mode::Normal) << "landed, then back to galloping";
        EXPECT_NEAR(Offsets()[i].y, start[i].y, 0.15f) << "back at its height over the ground";
    }
}

TEST_F(SleighTest, WhenTheSleighIsHitItsReindeerFlyOffToTheRightAndAreGoneAfterEightSeconds) {
    Player* player = sleigh->GetComponent<Player>();
    // A hit on an inactive Player does nothing, so the flag is set here and the test does not
    // depend on when it would be set otherwise.
    player->active = true;
    player->OnHit();
    engine->RunFrames(1);
    Raindeer* flight = engine->FindObjectOfType<Raindeer>();
    ASSERT_NE(flight, nullptr) << "the sleigh's explosion carries its reindeer";
    EXPECT_EQ(flight->gameObject().GetComponentsInChildren<Explosion>().size(), 3u) << "the blast and two reindeer";
    // The pack removes itself later in the test; the Ref can be asked about it after that, while
    // flight cannot.
    engine::Ref<engine::GameObject> pack(&flight->gameObject());
    const float x0 = pack->transform().position().x;
    engine->RunFrames(60);  // one second
    ASSERT_TRUE(pack);
    EXPECT_NEAR(pack->transform().position().x - x0, Raindeer::kSpeed, 0.2f);
    // With the 61 frames before, this makes 491 frames, about 8.2 s, just past the eight seconds.
    engine->RunFrames(60 * 7 + 10);
    EXPECT_FALSE(pack) << "gone after eight seconds";
}

}  // namespace
}  // namespace vehicle_tests
