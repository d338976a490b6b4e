// The window's loop paces its frames by when each is due, so that it runs at the display's rate
// however long each frame takes, and a loop that fell behind starts counting again without a
// burst of frames.
#include "platform/app/detail/SdlLoop.h"

#include <gtest/gtest.h>

namespace {

using engine::detail::FramePacer;

constexpr double kPeriod = 1.0 / 60.0;

// Runs FRAMES frames of WORK seconds each on a clock of its own (a sleep lasts OVERSLEEP longer
// than asked, as a loaded machine's does) and returns the rate they ran at.
double RateOf(int frames, double work, double oversleep, bool vsync = false) {
    FramePacer pacer;
    double clock = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double start = clock;
        clock += work;
        const double left = pacer.Left(start, clock, kPeriod, vsync);
        if (left > 0.0) clock += left + oversleep;
    }
    return frames / clock;
}

TEST(FramePacer, RunsAtTheDisplaysRateWhateverTheFramesCostAndTheSleepsOvershoot) {
    for (double work : {0.0002, 0.003, 0.012})
        for (double oversleep : {0.0, 0.00008, 0.0009}) {
            EXPECT_NEAR(RateOf(6000, work, oversleep), 60.0, 0.05) << work << " s a frame, " << oversleep;
        }
}

TEST(FramePacer, AFrameShownInStepWithTheDisplayIsNotWaitedFor) {
    FramePacer pacer;
    EXPECT_EQ(pacer.Left(0.0, 0.015, kPeriod, true), 0.0) << "presenting waited for the display";
    EXPECT_NEAR(pacer.Left(0.015, 0.016, kPeriod, true), kPeriod - 0.001, 1e-9)
        << "a display that does not pace is paced from the last frame's end";
}

TEST(FramePacer, ASlowFrameIsFollowedByFramesAtTheRateNotByABurst) {
    FramePacer pacer;
    double clock = 0.0;
    for (int i = 0; i < 10; ++i) {
        const double start = clock;
        clock += 0.001;
        clock += pacer.Left(start, clock, kPeriod, false);
    }
    double start = clock;
    clock += 0.1;  // a hitch of six refreshes
    EXPECT_EQ(pacer.Left(start, clock, kPeriod, false), 0.0);
    start = clock;
    clock += 0.001;
    EXPECT_NEAR(pacer.Left(start, clock, kPeriod, false), kPeriod - 0.001, 1e-9)
        << "the next frame waits a whole refresh from the end of the slow one";
}

}  // namespace
