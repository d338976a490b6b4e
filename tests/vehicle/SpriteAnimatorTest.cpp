// The animated parts: frame cycling, the landing rules, ground following and the two variants.
#include "VehicleFixture.h"

#include "platform/render/SpriteRenderer.h"
#include "vehicle/DustAnimator.h"
#include "vehicle/Raindeer.h"
#include "vehicle/ReindeerAnimator.h"

namespace {

using Mode = SpriteAnimator::Mode;

// A body with one part hanging at (0, -0.63) and a probe 1.33 above the ground under it (so the
// ground the probe finds lies exactly where the part rests). GROUNDY is the ground's surface.
class AnimatorTest : public ::testing::Test {
protected:
    // Builds a fresh engine with the ground at the given height and one animated part of the given
    // kind. The text in extra goes inside the part's component, so it has to begin with a comma.
    // With the ground at -0.93 the part is at rest at -0.63; a lower ground leaves a gap to
    // follow. One frame has run when it returns, so the tests begin with a started component.
    void Build(const std::string& kind, float groundY, const std::string& extra = "") {
        engine = testing_support::MakeEngine();
        ground = testing_support::MakeTemplate(*engine, vehicle_tests::GroundJson(groundY), "ground.json");
        engine->Spawn(ground.get());
        puff = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Puff"}})", "puff.json");
        engine->templates().Put("test/Puff", puff);
        std::string json = R"({"version": 1, "root": {"name": "Body", "children": [
            {"name": "Probe", "position": [0, 0.4]},
            {"name": "DustA", "position": [-1, -0.93]}, {"name": "DustB", "position": [1, -0.93]},
            {"name": "Part", "position": [0, -0.63], "components": [
              {"type": "SpriteRenderer"},
              {"type": ")" +
                           kind + R"(", "parent": ".", "animationTime": 0.1, "m_GroundCheck": "Probe",
               "m_WhatIsGround": ["Ground"], "maxYoffset": 0.1, "minYoffset": -0.3, "initialOffset": -0.1,
               "sprites": ["vehicle/wheel_0.svg", "vehicle/wheel_1.svg", "vehicle/wheel_2.svg", "vehicle/wheel_3.svg"])" +
                           extra + R"(}]}]}})";
        body = testing_support::MakeTemplate(*engine, json, "body.json");
        root = engine->Spawn(body.get(), {0.0f, 0.0f, 0.0f}, 0.0f);
        part = root->FindChild("Part");
        // DustAnimator and ReindeerAnimator are found here too, as kinds of SpriteAnimator, which
        // lets one fixture serve them all.
        animator = part->GetComponent<SpriteAnimator>();
        engine->RunFrames(1);
    }
    float PartY() { return part->transform().localPosition.y; }
    std::string Shown() { return part->GetComponent<engine::SpriteRenderer>()->sprite.path; }
    int Puffs() {
        int n = 0;
        // An object marked as destroyed can still be among the roots until the frame ends, so it
        // is left out.
        for (auto& r : engine->roots()) n += r->name == "Puff" && !r->IsDestroyed();
        return n;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> ground, puff, body;
    engine::GameObject* root = nullptr;
    engine::GameObject* part = nullptr;
    SpriteAnimator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalModeCyclesTheFramesAndWrapsAround) {
    Build("SpriteAnimator", -0.93f);
    animator->mode = Mode::Normal;
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        engine->RunFrames(1);
        // Records changes and not frames: a sprite that stays on is entered once, and the empty
        // path before the first change is skipped.
        if (!Shown().empty() && (seen.empty() || seen.back() != Shown())) seen.push_back(Shown());
    }
    // 0.1 s a frame, a change once more than 0.1 s has gathered: seven frames in a second.
    ASSERT_GE(seen.size(), 6u);
    // The first change already goes on to the second sprite, so the list reads 1, 2, 3, 0 and the
    // wrap-around is found at index 3.
    EXPECT_EQ(seen[0], "vehicle/wheel_1.svg");
    EXPECT_EQ(seen[3], "vehicle/wheel_0.svg");
}

TEST_F(AnimatorTest, AJumpShorterThanHalfASecondIsNotEndedByTheGround) {
    Build("SpriteAnimator", -0.93f);
    animator->Jump();
    engine->RunFrames(1);
    // That is -0.73: the part hangs 0.1 below its rest during a jump.
    EXPECT_NEAR(part->transform().position().y, -0.63f - 0.3f + 0.2f, 1e-4f) << "jump offset";
    engine->RunFrames(24);  // 0.4 s
    animator->Landing();
    EXPECT_EQ(animator->mode, Mode::Jump);
    // With the 25 frames before, this makes 33, or 0.55 s. The first Landing, at about 0.42 s,
    // came too early and left the jump as it was.
    engine->RunFrames(8);  // past 0.5 s
    animator->Landing();
    EXPECT_EQ(animator->mode, Mode::Landing);
    EXPECT_NEAR(part->transform().position().y, -0.63f + 0.1f, 1e-4f) << "dropped to maxYoffset";
    engine->RunFrames(1);
    EXPECT_EQ(animator->mode, Mode::Normal) << "one ground-following step, then driving";
    animator->Landing();
    EXPECT_EQ(animator->mode, Mode::Normal) << "a landing outside a jump changes nothing";
}

TEST_F(AnimatorTest, EachLandingPuffsOneDustCloudPerPosition) {
    Build("SpriteAnimator", -0.93f, R"(, "m_DustPrefab": "test/Puff", "DustGroundPositions": ["DustA", "DustB"])");
    animator->Jump();
    // Forty frames are 0.67 s, past the half second before which Landing would be ignored and no
    // dust would appear.
    engine->RunFrames(40);
    animator->Landing();
    EXPECT_EQ(Puffs(), 2);
    animator->Landing();
    EXPECT_EQ(Puffs(), 2) << "already landed";
    animator->Jump();
    engine->RunFrames(40);
    animator->Landing();
    // The puffs have no component that would remove them, so the two of the first landing are
    // still counted.
    EXPECT_EQ(Puffs(), 4);
}

TEST_F(AnimatorTest, WithTheEngineStoppedRightAfterALandingThePartRestsAtTheLandingOffset) {
    Build("SpriteAnimator", -0.93f);
    animator->Jump();
    engine->RunFrames(40);
    animator->Landing();
    animator->StopEngine();
    engine->RunFrames(1);
    // The part rests at -0.43, which is 0.1 higher than the -0.53 a landing alone leaves.
    // StopEngine comes before the frame that would have led from Landing to Normal.
    EXPECT_NEAR(part->transform().position().y, -0.63f + 0.1f + 0.1f, 1e-4f);
}

struct FollowCase {
    const char* kind;
    float groundOffset;  // how far below where the rest expects it the ground lies
    bool follows;
};

// Joins the fixture with the parameter, so that one test body runs for the base animator and both
// variants.
class GroundFollowing : public AnimatorTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(GroundFollowing, FollowsNearGroundAndSnapsBackWhenItIsTooFar) {
    const FollowCase& k = GetParam();
    Build(k.kind, -0.93f - k.groundOffset);
    // Neither the rest at -0.63 nor a target below it, so following and snapping back both show as
    // a move. UpdatePosition is then called directly, with no frame in between.
    part->transform().localPosition.y = -0.5f;  // somewhere off its rest
    animator->UpdatePosition();
    if (k.follows) {
        // A step towards 0.7 − d with fraction 0.4: below where it was, above the target.
        EXPECT_LT(PartY(), -0.5f);
        EXPECT_GT(PartY(), -0.63f - k.groundOffset);
        // Each step leaves 0.6 of the gap. For a ground 0.2 lower the target is -0.83: the first
        // step goes from -0.5 to about -0.632, and forty more bring it well within the 0.001
        // allowed.
        for (int i = 0; i < 40; ++i) animator->UpdatePosition();
        EXPECT_NEAR(PartY(), -0.63f - k.groundOffset, 1e-3f);
    } else {
        EXPECT_FLOAT_EQ(PartY(), -0.63f) << "back at its rest";
    }
}

// The reach depends on the kind: at 0.4 the base animator still follows while dust and reindeer
// snap back, and at 0.6 the base animator gives up as well. With 3.0 the probe finds no ground,
// which ends the same way.
INSTANTIATE_TEST_SUITE_P(
    Variants, GroundFollowing,
    ::testing::Values(FollowCase{"SpriteAnimator", 0.2f, true}, FollowCase{"SpriteAnimator", 0.4f, true},
                      FollowCase{"SpriteAnimator", 0.6f, false}, FollowCase{"DustAnimator", 0.2f, true},
                      FollowCase{"DustAnimator", 0.4f, false}, FollowCase{"ReindeerAnimator", 0.4f, false},
                      FollowCase{"SpriteAnimator", 3.0f, false}));  // out of the probe's reach

TEST_F(AnimatorTest, InNormalModeTheHeightIsCorrectedOnlyWhenTheFrameChanges) {
    Build("SpriteAnimator", -1.13f);  // 0.2 lower than the rest expects
    animator->mode = Mode::Normal;
    engine->RunFrames(3);  // 0.05 s: no frame change yet
    EXPECT_FLOAT_EQ(PartY(), -0.63f);
    // Eight frames in Normal mode make 0.13 s, past the animationTime of 0.1, so a frame change
    // has come and with it the first step down.
    engine->RunFrames(5);
    EXPECT_LT(PartY(), -0.63f);
}

TEST_F(AnimatorTest, DustShowsItsLastFrameInTheAirAndStartsOverAfterwards) {
    Build("DustAnimator", -0.93f);
    engine->RunFrames(1);
    float before = part->transform().position().y;
    animator->Jump();
    // Set away from both ends, so that the last sprite and the count of 0 must come from the jump
    // and not from where the cycle stood.
    animator->current = 2;
    engine->RunFrames(1);
    EXPECT_EQ(Shown(), "vehicle/wheel_3.svg");
    EXPECT_EQ(animator->current, 0);
    EXPECT_FLOAT_EQ(part->transform().position().y, before) << "the dust is not lifted";
}

TEST_F(AnimatorTest, ReindeerLeapInTheThirdFrameWhileTheCountGoesOn) {
    Build("ReindeerAnimator", -0.93f);
    animator->Jump();
    int changes = 0;
    int last = animator->current;
    for (int i = 0; i < 40; ++i) {
        engine->RunFrames(1);
        // current keeps counting in the air, while the sprite shown is held at the third one.
        // Checking at a change makes sure the sprite was set during the jump.
        if (animator->current != last) {
            ++changes;
            last = animator->current;
            EXPECT_EQ(Shown(), "vehicle/wheel_2.svg");
        }
    }
    // A change takes a little over 0.1 s, so the 0.67 s of this loop have room for at least four.
    EXPECT_GE(changes, 4);
    // Reindeer take the jump offset of the base animator, -0.73, unlike the dust, which stays
    // where it was.
    EXPECT_NEAR(part->transform().position().y, -0.63f - 0.3f + 0.2f, 1e-4f);
}

TEST(Raindeer, CrossesToTheRightAndGoesAfterEightSeconds) {
    auto engine = testing_support::MakeEngine();
    auto t = testing_support::MakeTemplate(
        *engine, R"({"version": 1, "root": {"name": "Deer", "components": [{"type": "Raindeer"}]}})");
    engine::GameObject* deer = engine->Spawn(t.get());
    engine::Ref<engine::GameObject> ref(deer);
    engine->RunFrames(60);
    EXPECT_NEAR(deer->transform().position().x, 5.0f, 0.1f);
    // Now at 475 frames, about 7.9 s, the object must still exist; the ten frames further down
    // bring it to 485, about 8.1 s, and it must be gone.
    engine->RunFrames(60 * 7 - 5);
    EXPECT_TRUE(ref.get());
    engine->RunFrames(10);
    EXPECT_FALSE(ref.get());
}

TEST(SlerpTest, TurnsEvenlyAndScalesTheLengthLinearly) {
    engine::Vec3 a{1, 0, 0}, b{0, 2, 0};
    engine::Vec3 mid = Slerp(a, b, 0.5f);
    float len = std::sqrt(mid.x * mid.x + mid.y * mid.y);
    // The lengths 1 and 2 meet at 1.5, and halfway through the quarter turn x equals y, about
    // 1.06. Plain interpolation would give (0.5, 1), shorter and off the diagonal.
    EXPECT_NEAR(len, 1.5f, 1e-5f);
    EXPECT_NEAR(mid.x, mid.y, 1e-5f);
    // A fraction above 1 is held at 1 and gives the end vector exactly.
    EXPECT_EQ(Slerp(a, b, 2.0f), b);
    // A zero vector has no direction to turn from. The result is then the plain share of b: a
    // quarter of 2 is 0.5.
    engine::Vec3 z = Slerp({0, 0, 0}, b, 0.25f);
    EXPECT_NEAR(z.y, 0.5f, 1e-6f);
}

}  // namespace
