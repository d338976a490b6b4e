// The flow's moves in a game scene: requested anywhere, made at the end of the frame (never inside
// the callbacks of the vehicle's death or of the stage end); a control that does not apply where
// the flow is changes nothing; a count-down that was left starts no game later.
#include "FlowFixture.h"

#include <algorithm>
#include <functional>

using engine::LogCapture;
using engine::LogLevel;
using flow_tests::FlowState;
using flow_tests::FlowTest;

namespace {

// Counts by level whatever the text, so a test can demand a warning without fixing its wording.
long Lines(const LogCapture& log, LogLevel level) {
    return std::count_if(log.Lines().begin(), log.Lines().end(),
                         [level](const engine::LogLine& l) { return l.level == level; });
}

TEST_F(FlowTest, AMoveAskedForInAFrameIsMadeAtTheEndOfThatFrame) {
    FlowState atTheCall = FlowState::Starting;
    // The callback writes to a local by reference, which is fine because Step runs it before the
    // test returns.
    engine->Post([&] {  // as a control's call acts, before the frame's physics steps
        gm->NewGame();
        atTheCall = gm->State();
    });
    Step();
    EXPECT_EQ(atTheCall, FlowState::MainMenu) << "asked for, not made";
    EXPECT_EQ(gm->State(), FlowState::Countdown) << "made before the frame ended";
    EXPECT_EQ(heard.events.back(), "newGame");
}

TEST_F(FlowTest, TheStateStaysWhileTheDeathAndTheStageEndAreHandled) {
    StartPlaying();
    std::vector<FlowState> seen;
    // The listener notes the state while the event is still being raised, which is the moment a
    // move made too early would show.
    ground->endStageEvent.Subscribe([&] { seen.push_back(gm->State()); });
    RunSeconds(2.1);  // 1000 units at 500 per second
    ASSERT_EQ(gm->State(), FlowState::Summary);
    // The summary protects the vehicle, so the next stage has to start before Kill can work.
    gm->NewStage();
    Step();
    VehicleLife()->deathEvent.Subscribe([&] { seen.push_back(gm->State()); });
    // Counted after the new stage has begun, so only an event raised by the death could change it.
    const size_t events = heard.events.size();
    Kill();
    EXPECT_EQ(seen, (std::vector<FlowState>{FlowState::Play, FlowState::Play}))
        << "no move is made inside their callbacks";
    EXPECT_EQ(gm->State(), FlowState::Dead);
    EXPECT_EQ(heard.events.size(), events) << "a death with lives left raises no flow event";
}

TEST_F(FlowTest, AControlThatDoesNotApplyWhereTheFlowIsChangesNothing) {
    // reach brings the flow to the starting point, act uses the control that does not apply, and
    // warns tells whether a warning is expected in the log.
    struct Case {
        const char* what;
        std::function<void()> reach, act;
        bool warns;
    };
    // The cases share one scene and each begins where the one before ended. The first needs no
    // reach because SetUp leaves the game in the menu; StartPlaying begins a new game even from a
    // death or a pause.
    const Case cases[] = {
        {"the next stage in the menu", [] {}, [&] { gm->NewStage(); }, true},
        {"a restart in play", [&] { StartPlaying(); }, [&] { gm->RestartLastStage(); }, true},
        {"a menu screen in play", [&] { StartPlaying(); }, [&] { gm->Settings(1); }, true},
        {"the next stage after a death",
         [&] {
             StartPlaying();
             Kill();
         },
         [&] { gm->NewStage(); }, true},
        {"a stage end in the menu",
         [&] {
             gm->Menu();
             Step();
         },
         [&] { ground->endStageEvent.Raise(); }, true},
        {"a second pause",
         [&] {
             StartPlaying();
             gm->Pause();
             Step();
         },
         [&] { gm->Pause(); }, false},
        {"a continue in play", [&] { StartPlaying(); }, [&] { gm->GameContinue(); }, false},
    };
    for (const Case& c : cases) {
        c.reach();
        // The state below is compared as well, since a second pause could leave State() at Paused
        // and still spoil what a continue returns to.
        const FlowState state = gm->State(), below = gm->ResumeState();
        const int stage = gm->stage;
        const size_t events = heard.events.size();
        // The capture starts after reach, so the log holds only what the control itself caused.
        LogCapture log;
        c.act();
        Step();
        EXPECT_EQ(gm->State(), state) << c.what;
        EXPECT_EQ(gm->ResumeState(), below) << c.what;
        EXPECT_EQ(gm->stage, stage) << c.what;
        EXPECT_EQ(heard.events.size(), events) << c.what << ": no flow event";
        // A pause while paused and a continue while playing are ignored silently; the others warn.
        // No errors means the control was turned away before the flow machine had to refuse the
        // move, which would abort in builds where asserts do.
        EXPECT_EQ(Lines(log, LogLevel::Warning) > 0, c.warns) << c.what;
        EXPECT_EQ(Lines(log, LogLevel::Error), 0) << c.what;
    }
}

TEST_F(FlowTest, TheAttractVehiclesDeathLeavesTheMenuUpAndJumpStartsNothing) {
    Player* attract = VehicleLife();
    ASSERT_NE(attract, nullptr);
    ASSERT_EQ(gm->player->name, "TestSelfDriving");
    attract->OnHit();
    Step();
    EXPECT_EQ(gm->State(), FlowState::MainMenu);
    // Waits longer than the 2 s for which a death blocks the buttons, so the presses below are not
    // ignored merely for coming too soon.
    RunSeconds(2.1);
    const size_t events = heard.events.size();
    Press("Jump");
    Press("Fire1");
    EXPECT_EQ(gm->State(), FlowState::MainMenu);
    EXPECT_EQ(heard.events.size(), events) << "no stage of the menu is played";
    EXPECT_FALSE(engine->app().QuitRequested());
}

TEST_F(FlowTest, ACountDownThatWasLeftStartsNoGameLater) {
    gm->NewGame();
    Step();
    // Leaves the first count-down 2 of its 3 seconds in. If it were still running after the menu,
    // it would end during the 1.5 s run below.
    RunSeconds(2.0);
    gm->Menu();
    Step();
    gm->NewGame();
    Step();
    RunSeconds(1.5);  // the first count-down would have ended a second ago
    EXPECT_EQ(gm->State(), FlowState::Countdown) << "the second count-down takes its own 3 s";
    EXPECT_FALSE(ground->started);
    // 1.5 s and 1.6 s make 3.1 s, just past the end of the second count-down.
    RunSeconds(1.6);
    EXPECT_EQ(gm->State(), FlowState::Play);
    EXPECT_TRUE(ground->started);
}

}  // namespace
