/*
 * Checks that 60 frames advance game time by one second, 1/60 each.
 */
#include "support/TestEngine.h"

#include <gtest/gtest.h>

TEST(EngineSmoke, RunsFramesAndAdvancesGameTime) {
    auto e = testing_support::MakeEngine();
    e->RunFrames(60);
    EXPECT_EQ(e->time().frameCount, 60);
    EXPECT_NEAR(e->time().time, 1.0, 1e-9);
}
