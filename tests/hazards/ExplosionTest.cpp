// Explosion sequences and the lifetime of shots.
#include "HazardsTestKit.h"

#include "hazards/Explosion.h"
#include "platform/render/SpriteRenderer.h"

namespace hazards_tests {
namespace {

// Runs small scenes through frames of chosen length and checks which sprite an explosion shows,
// where it stands and when it or a shot disappears. SpawnExplosion builds the object from JSON,
// Frame advances the inherited engine, and Shown reads the sprite's path without looking at a
// drawn picture. The settings text is spliced in after a comma, so it must hold at least one field
// and end without a comma. Tests that expect an object to go hold it in a Ref, which turns false
// once the object is destroyed.
class ExplosionTest : public HazardsTest {
protected:
    // An explosion of the four frames explosion_0..3 at (2, 3).
    engine::GameObject* SpawnExplosion(const std::string& settings) {
        return Spawn(R"({"name": "Boom", "position": [2, 3], "components": [
            {"type": "SpriteRenderer", "sprite": "effects/explosion_0.svg"},
            {"type": "Explosion", "sprites": ["effects/explosion_0.svg", "effects/explosion_1.svg",
              "effects/explosion_2.svg", "effects/explosion_3.svg"], )" +
                     settings + "}]}");
    }
    static std::string Shown(engine::GameObject* o) { return o->GetComponent<engine::SpriteRenderer>()->sprite.path; }
    void Frame(double seconds) { e->Frame(seconds); }
};

TEST_F(ExplosionTest, EachFrameStaysUntilMoreThanItsTimeHasPassedAndTheFourthChangeEndsIt) {
    engine::Ref<engine::GameObject> boom =
        SpawnExplosion(R"("animationTime": 0.1, "loop": false, "delayTime": 0, "updatePosition": false)");
    // Frames of 0.03 s: 0.09 s is not more than 0.1, 0.12 s is.
    const char* expected[] = {"effects/explosion_0.svg", "effects/explosion_0.svg", "effects/explosion_0.svg",
                              "effects/explosion_1.svg", "effects/explosion_1.svg", "effects/explosion_1.svg",
                              "effects/explosion_1.svg", "effects/explosion_2.svg", "effects/explosion_2.svg",
                              "effects/explosion_2.svg", "effects/explosion_2.svg", "effects/explosion_3.svg",
                              "effects/explosion_3.svg", "effects/explosion_3.svg", "effects/explosion_3.svg"};
    // The changes come after frames 4, 8, 12 and 16, so the time is counted from zero after a
    // change and the excess is dropped. Carrying over the 0.02 s left from 0.12 would bring the
    // second change at frame 7.
    for (int i = 0; i < 15; ++i) {
        Frame(0.03);
        ASSERT_TRUE(boom) << "gone too early, after frame " << i + 1;
        EXPECT_EQ(Shown(boom.get()), expected[i]) << "after frame " << i + 1;
    }
    Frame(0.03);
    EXPECT_FALSE(boom) << "the fourth change ends the explosion";
}

TEST_F(ExplosionTest, ALoopKeepsTheLastFrameThroughThePauseAndGoesOnWithTheSecond) {
    engine::Ref<engine::GameObject> boom = SpawnExplosion(
        R"("animationTime": 0.1, "loop": true, "delayTime": 0.5, "randomDelay": false, "updatePosition": false)");
    // A loop also pauses before its first run, so 0.3 s changes nothing although it exceeds the
    // animation time. Later steps of 0.15 s pass 0.1 s once and make one change per frame.
    Frame(0.3);  // the first pause
    Frame(0.3);  // ends it: frame 1
    Frame(0.15);
    Frame(0.15);
    ASSERT_EQ(Shown(boom.get()), "effects/explosion_3.svg");
    Frame(0.15);  // the fourth change: back to the start, pause
    EXPECT_EQ(boom->GetComponent<Explosion>()->CurrentFrame(), 0);
    EXPECT_EQ(Shown(boom.get()), "effects/explosion_3.svg") << "the last frame stays up during the pause";
    Frame(0.3);
    Frame(0.15);
    EXPECT_EQ(Shown(boom.get()), "effects/explosion_3.svg") << "still pausing (0.45 of 0.5 s)";
    // The pause has now lasted 0.3 + 0.15 + 0.3 = 0.75 s, more than 0.5, and the frame that ends
    // it also shows the next sprite.
    Frame(0.3);
    EXPECT_EQ(Shown(boom.get()), "effects/explosion_1.svg") << "the next frame shown is the second";
    EXPECT_TRUE(boom) << "a loop never ends by itself";
}

TEST_F(ExplosionTest, AnOwnedLoopPlaysOnWhileItsOwnerLivesAndEndsAfterItsLastFrameOnceItIsGone) {
    engine::Ref<engine::GameObject> owner = Spawn(R"({"name": "Burning"})");
    engine::Ref<engine::GameObject> smoke = SpawnExplosion(
        R"("animationTime": 0.1, "loop": true, "delayTime": 0.2, "randomDelay": false, "updatePosition": false)");
    Frame(0.01);  // its first frame
    smoke->GetComponent<Explosion>()->SetOwner(*owner);
    for (int i = 0; i < 60; ++i) Frame(0.05);  // three seconds: a few loops
    ASSERT_TRUE(smoke) << "it loops while its owner lives";
    e->Destroy(owner.get());
    Frame(0.05);
    ASSERT_FALSE(owner);
    int frames = 0;
    // The limit of 200 turns a loop that does not end into a failure instead of a hang. Waits must
    // be exceeded, so in steps of 0.05 s the pause takes up to 5 frames and a change up to 3.
    while (smoke && frames < 200) {
        Frame(0.05);
        ++frames;
    }
    EXPECT_FALSE(smoke) << "the loop ends once its owner is gone";
    // At most one pause and one sequence of four frames: 0.2 + 4 × 0.1 s, in frames of 0.05 s.
    EXPECT_LE(frames, 16);
}

TEST_F(ExplosionTest, TheBobStepsAtEachChangeAndTurnsAtItsBounds) {
    engine::GameObject* boom = SpawnExplosion(
        R"("animationTime": 0.1, "loop": true, "delayTime": 0, "randomDelay": false, "updatePosition": true,
           "minYoffset": -0.1, "maxYoffset": 0.25, "verticalSpeed": 0.1, "initialOffset": 0)");
    // Offsets after each frame (one change each): 0.1, 0.2, 0.25 (held at the top, turned); the
    // fourth change starts the loop again without a step; 0.15, 0.05, -0.05; the loop again;
    // -0.1 (held at the bottom, turned).
    const float expected[] = {0.1f, 0.2f, 0.25f, 0.25f, 0.15f, 0.05f, -0.05f, -0.05f, -0.1f};
    // The offset is measured from the spawn height of 3 and not added to the last position. At the
    // bounds, 0.2 + 0.1 is cut to 0.25 and -0.05 - 0.1 to -0.1; a restart of the loop keeps both
    // offset and direction.
    for (float y : expected) {
        Frame(0.15);
        EXPECT_NEAR(boom->transform().position().y, 3.0f + y, 1e-5f);
        EXPECT_FLOAT_EQ(boom->transform().position().x, 2.0f);
    }
}

TEST_F(ExplosionTest, AnEffectBobsAboutItsPlaceOnWhatCarriesIt) {
    engine::GameObject* carrier = Spawn(R"({"name": "Carrier", "position": [10, 5]})");
    engine::GameObject* smoke = Spawn(R"({"name": "Smoke", "position": [1, 1], "components": [
        {"type": "SpriteRenderer"},
        {"type": "Explosion", "sprites": ["effects/explosion_small_0.svg", "effects/explosion_small_1.svg"],
         "animationTime": 0.1, "loop": true, "delayTime": 0, "updatePosition": true,
         "minYoffset": 0, "maxYoffset": 1, "verticalSpeed": 0.5}]})",
                                      carrier);
    Frame(0.15);
    EXPECT_NEAR(smoke->transform().position().x, 11.0f, 1e-5f);
    // The carrier's 5, the effect's own 1 and one step of 0.5 make 6.5, so the bob keeps the place
    // relative to the carrier.
    EXPECT_NEAR(smoke->transform().position().y, 6.5f, 1e-5f);
}

TEST_F(ExplosionTest, AShotVanishesTenSecondsOfGameTimeAfterItAppeared) {
    for (int i = 0; i < 3; ++i) Frame(0.25);  // not at time 0 (quarters add up exactly)
    engine::Ref<engine::GameObject> shot = Spawn(R"({"name": "Shot", "components": [{"type": "Disable"}]})");
    Frame(0.25);  // its first frame
    const double born = e->time().time;
    // Forty frames of 0.25 s lead to exactly 10 s; the small tolerance keeps rounding from adding
    // another frame. The frame after the loop brings the age to 10.25 s.
    while (e->time().time < born + 10.0 - 1e-9) {
        ASSERT_TRUE(shot) << "gone at " << e->time().time - born << " s";
        Frame(0.25);
    }
    EXPECT_TRUE(shot) << "at exactly 10 s it is still there";
    Frame(0.25);
    EXPECT_FALSE(shot);
}

TEST_F(ExplosionTest, AShotDoesNotAgeWhileTheGameIsPaused) {
    engine::Ref<engine::GameObject> shot =
        Spawn(R"({"name": "Shot", "components": [{"type": "Disable", "lifeTime": 1}]})");
    Frame(0.25);
    e->time().timeScale = 0.0f;
    // Twenty frames are 5 s of real time, five times the shot's life, but add no game time at
    // scale 0.
    for (int i = 0; i < 20; ++i) Frame(0.25);
    EXPECT_TRUE(shot);
    e->time().timeScale = 1.0f;
    // Four frames would reach exactly 1 s, at which a shot still stands; the fifth makes 1.25 s
    // and ends it.
    for (int i = 0; i < 5; ++i) Frame(0.25);
    EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace hazards_tests
