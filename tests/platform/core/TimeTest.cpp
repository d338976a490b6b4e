// The clocks and the fixed-step loop.
#include "PlatformTestKit.h"

using platform_tests::EngineTest;
using platform_tests::Journal;
using platform_tests::TestCounter;

namespace {

// Checks how real frame time becomes game time, per-frame updates and fixed steps of 0.02 s. The
// tests share one pattern: spawn a counter, feed the engine frames, then compare the counter's
// hook counts with the engine's clocks. The counter must exist before the first frame, since its
// totals are compared with whole runs.
class TimeTest : public EngineTest {
protected:
    TestCounter* SpawnCounter() {
        engine::GameObject* o = engine->CreateObject("Clock");
        return o->AddComponent<TestCounter>();
    }
};

TEST_F(TimeTest, HeadlessFramesRunFiftyFixedStepsASecond) {
    TestCounter* c = SpawnCounter();
    engine->RunFrames(60);
    EXPECT_EQ(c->updates, 60);
    EXPECT_EQ(c->fixedUpdates, 50);
    EXPECT_NEAR(engine->time().time, 1.0, 1e-9);
    EXPECT_NEAR(engine->time().realtime, 1.0, 1e-9);
    EXPECT_NEAR(engine->time().fixedTime, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(engine->time().deltaTime, 1.0f / 60);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeAndFixedStepsButNotFrames) {
    TestCounter* c = SpawnCounter();
    engine->RunFrames(30);
    // A copy, because engine->time() gives access to the live clock, which moves on with the
    // frames below.
    const engine::Time before = engine->time();
    const int fixedBefore = c->fixedUpdates, updatesBefore = c->updates;
    std::vector<float> deltas, fixedDeltas;
    Journal::Action() = [&](TestCounter& t, std::string_view hook) {
        if (hook == "Update") deltas.push_back(t.time().deltaTime);
        if (hook == "FixedUpdate") fixedDeltas.push_back(t.time().deltaTime);
    };

    engine->time().timeScale = 0.0f;
    engine->RunFrames(60);
    const engine::Time& now = engine->time();
    EXPECT_EQ(now.time, before.time);
    EXPECT_EQ(now.fixedTime, before.fixedTime);
    EXPECT_EQ(c->fixedUpdates, fixedBefore);
    EXPECT_EQ(now.deltaTime, 0.0f);
    EXPECT_EQ(c->updates, updatesBefore + 60) << "per-frame hooks go on";
    EXPECT_EQ(now.frameCount, before.frameCount + 60);
    EXPECT_NEAR(now.realtime, before.realtime + 1.0, 1e-9) << "real time goes on";
    EXPECT_FLOAT_EQ(now.unscaledDeltaTime, 1.0f / 60);
    // Checked before the scale goes back to 1, as the hook keeps appending and later frames add
    // non-zero deltas.
    for (float d : deltas) EXPECT_EQ(d, 0.0f);

    engine->time().timeScale = 1.0f;
    engine->RunFrames(60);
    EXPECT_EQ(c->fixedUpdates, fixedBefore + 50);
    EXPECT_NEAR(engine->time().time, before.time + 1.0, 1e-9);
    for (float d : fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f) << "a fixed step reads the step length";
}

TEST_F(TimeTest, HalfSpeedScalesFrameTimeAndHalvesTheSteps) {
    TestCounter* c = SpawnCounter();
    engine->time().timeScale = 0.5f;
    // 120 frames of 1/60 s are 2 s of real time and, at half speed, 1 s of game time, hence 50
    // steps.
    engine->RunFrames(120);
    EXPECT_NEAR(engine->time().time, 1.0, 1e-9);
    EXPECT_NEAR(engine->time().realtime, 2.0, 1e-9);
    EXPECT_EQ(c->fixedUpdates, 50);
    EXPECT_FLOAT_EQ(engine->time().deltaTime, 1.0f / 120);
}

TEST_F(TimeTest, ALongFrameCatchesUpAtMostAThirdOfASecond) {
    TestCounter* c = SpawnCounter();
    // The 1 s frame is cut to 0.3333 s: 16 steps use 0.32 s and about 0.0133 s stays over for
    // later frames.
    engine->Frame(1.0);
    EXPECT_EQ(c->fixedUpdates, 16) << "0.333 s of 0.02 s steps";
    EXPECT_NEAR(engine->time().time, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine->time().realtime, 1.0, 1e-9);
    EXPECT_EQ(c->updates, 1);

    // The part of a step left over is not lost: the next frames go on at the normal rate.
    engine->RunFrames(60);
    EXPECT_EQ(c->fixedUpdates, 16 + 50);
}

}  // namespace
