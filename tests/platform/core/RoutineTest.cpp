// Timed routines: coroutines owned by a component, on the game clock.
#include "PlatformTestKit.h"

#include "platform/io/Log.h"

using platform_tests::EngineTest;
using platform_tests::Journal;
using platform_tests::TestCounter;

namespace {

// Gives each test one object with one TestCounter that owns the routines. Its label r is the
// prefix of its journal lines, such as r.Waited.
class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = engine->CreateObject("Holder");
        owner = holder->AddComponent<TestCounter>();
        // AddComponent has already run Awake and OnEnable, so only later lines carry this label.
        owner->label = "r";
    }
    // Both point into the scene and do not own anything: once a test has the holder freed, neither
    // may be used.
    engine::GameObject* holder = nullptr;
    TestCounter* owner = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // No frame is run in this test: the part up to the first wait runs inside StartCoroutine
    // itself.
    owner->StartCoroutine(owner->WaitThenNote(1.0f));
    EXPECT_EQ(Journal::Count("r.WaitBegin"), 1);
    EXPECT_EQ(Journal::Count("r.Waited"), 0);
    EXPECT_EQ(owner->RunningRoutines(), 1);
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameAtOrPastTheTime) {
    engine->Frame(0.25);  // the clock reads 0.25 when the routine starts
    owner->StartCoroutine(owner->WaitThenNote(0.5f));
    // The clock reads 0.5 now, while the wait ends at 0.25 + 0.5 = 0.75. Steps of 0.25 are exact
    // in binary, so the next frame hits that time exactly.
    engine->Frame(0.25);
    EXPECT_EQ(Journal::Count("r.Waited"), 0);
    engine->Frame(0.25);
    EXPECT_EQ(Journal::Count("r.Waited"), 1);
    EXPECT_DOUBLE_EQ(owner->resumedAt, 0.75);
    EXPECT_EQ(owner->RunningRoutines(), 0) << "a finished routine is dropped";
    engine->RunFrames(5);
    EXPECT_EQ(Journal::Count("r.Waited"), 1);
}

TEST_F(RoutineTest, APauseStretchesAWaitOfGameTimeButNotOfRealTime) {
    owner->StartCoroutine(owner->WaitThenNote(1.0f));
    // A second component with its own label, so that the journal can tell the two waits apart.
    auto* real = holder->AddComponent<TestCounter>();
    real->label = "real";
    real->StartCoroutine(real->WaitRealThenNote(1.0f));

    // At 60 frames a second this is half of either wait. The 45 paused frames add 0.75 s of real
    // time only, which takes the real wait past its 1 s.
    engine->RunFrames(30);
    engine->time().timeScale = 0.0f;
    engine->RunFrames(45);
    EXPECT_EQ(Journal::Count("r.Waited"), 0);
    EXPECT_EQ(Journal::Count("real.WaitedReal"), 1) << "real time goes on during the pause";
    engine->time().timeScale = 1.0f;
    // Makes 59 unpaused frames, just short of 1 s. Two more pass it, and the bounds below leave
    // one frame of room for rounding in the sum of the steps.
    engine->RunFrames(29);
    EXPECT_EQ(Journal::Count("r.Waited"), 0);
    engine->RunFrames(2);
    EXPECT_EQ(Journal::Count("r.Waited"), 1);
    EXPECT_GE(owner->resumedFrame, 30 + 45 + 30);
    EXPECT_LE(owner->resumedFrame, 30 + 45 + 31);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAfterTheUpdates) {
    owner->StartCoroutine(owner->TickEveryFrame(3));
    EXPECT_EQ(owner->ticks, 1);
    // Forgets the tick made at the start, before any Update, so that both positions below come
    // from the same frame.
    Journal::Lines().clear();
    engine->RunFrames(1);
    EXPECT_EQ(owner->ticks, 2);
    EXPECT_LT(Journal::First("r.Update"), Journal::First("r.Routine"));
    engine->RunFrames(1);
    EXPECT_EQ(owner->ticks, 3);
    // The third tick was the last one asked for, so this resume only runs the routine to its end.
    engine->RunFrames(1);
    EXPECT_EQ(Journal::Count("r.RoutineDone"), 1);
    EXPECT_EQ(owner->RunningRoutines(), 0);
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameWaitsAtLeastUntilTheNextOne) {
    Journal::Action() = [](TestCounter& c, std::string_view hook) {
        // Update comes before the routines are resumed in a frame, so a routine started here would
        // get a second tick at once if it were not held back.
        if (hook == "Update" && c.updates == 1) c.StartCoroutine(c.TickEveryFrame(5));
    };
    engine->RunFrames(1);
    EXPECT_EQ(owner->ticks, 1) << "not resumed again in the frame that started it";
    engine->RunFrames(1);
    EXPECT_EQ(owner->ticks, 2);
}

TEST_F(RoutineTest, RoutinesStopForGoodWhenTheObjectIsDeactivated) {
    owner->StartCoroutine(owner->TickEveryFrame(100));
    // The wait of 0.1 s is still open after two frames. The 20 frames that follow cover it several
    // times over, so a wait that survived the stop would show.
    owner->StartCoroutine(owner->WaitThenNote(0.1f));
    engine->RunFrames(2);
    EXPECT_EQ(owner->ticks, 3);
    holder->SetActive(false);
    EXPECT_EQ(owner->RunningRoutines(), 0);
    engine->RunFrames(20);
    holder->SetActive(true);
    engine->RunFrames(20);
    EXPECT_EQ(owner->ticks, 3) << "a stopped routine never resumes";
    EXPECT_EQ(Journal::Count("r.Waited"), 0);
}

TEST_F(RoutineTest, RoutinesStopWhenTheComponentIsDisabledOrStoppedByName) {
    owner->StartCoroutine(owner->TickEveryFrame(100));
    engine->RunFrames(1);
    // Switching off and on again with no frame between is enough to drop the routine; enabling
    // does not bring it back.
    owner->SetEnabled(false);
    owner->SetEnabled(true);
    engine->RunFrames(5);
    EXPECT_EQ(owner->ticks, 2);

    owner->StartCoroutine(owner->TickEveryFrame(100));
    // The two ticks from before plus the one that a new routine makes as it starts.
    EXPECT_EQ(owner->ticks, 3);
    owner->StopAllCoroutines();
    engine->RunFrames(5);
    EXPECT_EQ(owner->ticks, 3);
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectIsDestroyed) {
    struct Ticker {
        // Counts into a variable of the test, which can still be read after the component has been
        // freed.
        static engine::Routine Run(int& ticks) {
            for (;;) {
                ++ticks;
                co_await engine::NextFrame{};
            }
        }
    };
    int ticks = 0;
    owner->StartCoroutine(Ticker::Run(ticks));
    engine->RunFrames(1);
    EXPECT_EQ(ticks, 2);
    engine->Destroy(holder);
    engine->RunFrames(1);  // still there in this frame, freed at its end
    EXPECT_EQ(engine->Find("Holder"), nullptr);
    // Read only after the freeing, so the test does not depend on whether a marked component gets
    // one more tick in its last frame.
    const int atFree = ticks;
    engine->RunFrames(5);
    EXPECT_EQ(ticks, atFree) << "a routine never outlives its component";
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsThere) {
    struct SelfStopper {
        static engine::Routine Run(TestCounter& c, int& after) {
            co_await engine::NextFrame{};
            // The routine is running at this moment, so its own frame cannot be freed until it
            // reaches a wait.
            c.gameObject().SetActive(false);
            ++after;  // this segment finishes: the stop takes effect at the next wait
            co_await engine::NextFrame{};
            ++after;
        }
    };
    int after = 0;
    owner->StartCoroutine(SelfStopper::Run(*owner, after));
    engine->RunFrames(3);
    EXPECT_EQ(after, 1);
    holder->SetActive(true);
    engine->RunFrames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartARoutine) {
    engine::LogCapture log;
    holder->SetActive(false);
    owner->StartCoroutine(owner->TickEveryFrame(5));
    // The routine did not even run up to its first wait, as it would on an active component.
    // Activating the object later does not start it either.
    EXPECT_EQ(owner->ticks, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Holder"));
    holder->SetActive(true);
    engine->RunFrames(3);
    EXPECT_EQ(owner->ticks, 0);
}

TEST_F(RoutineTest, ARoutineMayStartAnotherAndStopAllFromInside) {
    struct Chain {
        static engine::Routine Second(int& log) {
            log += 10;
            co_await engine::NextFrame{};
            log += 100;
        }
        static engine::Routine First(TestCounter& c, int& log) {
            log += 1;
            co_await engine::NextFrame{};
            c.StopAllCoroutines();          // stops this one too, once it yields
            c.StartCoroutine(Second(log));  // runs at once up to its wait
            co_await engine::NextFrame{};
            log += 1000;  // never reached
        }
    };
    int log = 0;
    owner->StartCoroutine(owner->TickEveryFrame(100));
    owner->StartCoroutine(Chain::First(*owner, log));
    engine->RunFrames(1);
    // 1 from the start of First and 10 from Second, which ran up to its wait inside
    // StartCoroutine. The next frame adds Second's 100, and First's 1000 stays out.
    EXPECT_EQ(log, 11);
    // Taken after the stop, so it does not matter whether the ticker was resumed in that frame
    // before First stopped it.
    int ticks = owner->ticks;
    engine->RunFrames(3);
    EXPECT_EQ(log, 111);
    EXPECT_EQ(owner->ticks, ticks) << "the ticker was stopped too";
    EXPECT_EQ(owner->RunningRoutines(), 0);
}

}  // namespace

#ifndef NDEBUG
TEST_F(RoutineTest, ARoutineRunWithoutItsComponentsClockIsCaught) {
    // Only StartCoroutine gives a routine its clock; resuming one by hand is a programmer's error.
    EXPECT_DEATH(
        {
            engine::Routine r = owner->WaitThenNote(1.0f);
            r.Resume();
        },
        "a routine runs on its component's clock");
}
#endif
