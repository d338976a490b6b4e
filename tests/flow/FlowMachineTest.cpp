// The game flow's table of moves, pair by pair: from every state (and from under a pause, over
// each state that can be paused) to every state, the move is made with its actions or refused
// with nothing changed; and the moves wait for Apply, in the order they were asked for.
#include "flow/FlowMachine.h"
#include "platform/core/Assert.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Regolith::FlowMachine;
using Regolith::FlowState;
using Regolith::FlowStateId;
using S = FlowState;

// The pairs are generated from this array, so a state missing here would go untested without any
// failure.
constexpr FlowState kStates[] = {S::Starting, S::Countdown, S::MainMenu, S::MenuScreen, S::Play,
                                 S::Summary,  S::Dead,      S::GameOver, S::Paused};

// Every move the game makes, with what makes it. Any pair not listed is refused.
struct Way {
    // When the flow is paused, from is matched against the state below the pause.
    FlowState from, to;
    const char* by;
};
// Paused has no row: entering it is decided by CanPause, and leaving it by the rows of the state
// below. No row leads to Starting, so the flow cannot return there. The 27 rows are the test's own
// copy of the rules, so a change to the machine's table has to be made here as well.
const Way kWays[] = {
    {S::Starting, S::MainMenu, "the ground's first frame"},
    {S::MainMenu, S::MainMenu, "the menu again (the attract stage rebuilt)"},
    {S::MainMenu, S::MenuScreen, "the settings, maps or vehicles button"},
    {S::MainMenu, S::Countdown, "the play button"},
    {S::MenuScreen, S::MainMenu, "Escape, or a map or vehicle chosen"},
    {S::MenuScreen, S::MenuScreen, "another screen"},
    {S::MenuScreen, S::Countdown, "the play button of a screen"},
    {S::Countdown, S::MainMenu, "the menu"},
    {S::Countdown, S::Countdown, "a new game again"},
    {S::Countdown, S::Play, "the count-down's end"},
    {S::Countdown, S::Dead, "a death in the count-down"},
    {S::Countdown, S::GameOver, "the last life lost in the count-down"},
    {S::Play, S::MainMenu, "the menu"},
    {S::Play, S::Countdown, "a new game"},
    {S::Play, S::Play, "the next stage at once (a script)"},
    {S::Play, S::Summary, "the stage's end"},
    {S::Play, S::Dead, "a death"},
    {S::Play, S::GameOver, "the last life lost"},
    {S::Summary, S::MainMenu, "the menu"},
    {S::Summary, S::Countdown, "a new game"},
    {S::Summary, S::Play, "the summary's continue or the bonus video"},
    {S::Dead, S::MainMenu, "Escape"},
    {S::Dead, S::Countdown, "a new game"},
    {S::Dead, S::Play, "jump or fire: the same stage again"},
    {S::GameOver, S::MainMenu, "jump, fire, Escape or the panel's menu button"},
    {S::GameOver, S::Countdown, "a new game"},
    {S::GameOver, S::Play, "the extra-life video"},
};

// Null means the move must be refused.
const Way* Listed(FlowState from, FlowState to) {
    for (const Way& w : kWays)
        if (w.from == from && w.to == to) return &w;
    return nullptr;
}

// Starting has no menu or game to suspend yet, and a pause over a pause would lose the state to
// return to.
bool CanPause(FlowState s) { return s != S::Starting && s != S::Paused; }

// What the moves ran, in order: "Leave Play>Summary", "Enter Summary<Play", ...
struct Journal : FlowMachine::Actions {
    std::vector<std::string> lines;
    // Filled by Enter alone, one number per state entered, so back() needs at least one Enter
    // before it. States without a screen record -1.
    std::vector<int> screens;
    // Both states go into the text, so a wrong partner fails the comparison as surely as a wrong
    // order.
    void Leave(FlowState state, FlowState next) override {
        lines.push_back(std::string("Leave ") + FlowStateId(state) + ">" + FlowStateId(next));
    }
    void Enter(FlowState state, FlowState previous, int screen) override {
        lines.push_back(std::string("Enter ") + FlowStateId(state) + "<" + FlowStateId(previous));
        screens.push_back(screen);
    }
};

// A machine brought to STATE (over BELOW when STATE is Paused) by moves of the table.
void Reach(FlowMachine& m, FlowState state, FlowState below) {
    // The machine cannot start out paused; it is first taken to the state below, and the pause is
    // added as the last step.
    const FlowState target = state == S::Paused ? below : state;
    std::vector<FlowState> path;
    // Each path uses listed moves only and starts with MainMenu, the one way out of Starting.
    // Having no default lets a compiler that checks enum switches point out a state added later.
    switch (target) {
        case S::Starting:
            break;
        case S::MainMenu:
            path = {S::MainMenu};
            break;
        case S::MenuScreen:
            path = {S::MainMenu, S::MenuScreen};
            break;
        case S::Countdown:
            path = {S::MainMenu, S::Countdown};
            break;
        case S::Play:
            path = {S::MainMenu, S::Countdown, S::Play};
            break;
        case S::Summary:
        case S::Dead:
        case S::GameOver:
            path = {S::MainMenu, S::Countdown, S::Play, target};
            break;
        case S::Paused:
            break;
    }
    if (state == S::Paused) path.push_back(S::Paused);
    Journal quiet;
    // The whole path is requested before anything is applied, which works because each request is
    // checked from where the previous one leads.
    for (FlowState s : path) ASSERT_TRUE(m.Request(s)) << FlowStateId(s);
    // These actions go to a journal of their own, so the one in the test begins empty.
    m.Apply(quiet);
    ASSERT_EQ(m.State(), state);
    // For a state that is not paused, Below() is that state itself.
    ASSERT_EQ(m.Below(), target);
}

// (from, the state below when from is Paused, to)
using Pair = std::tuple<FlowState, FlowState, FlowState>;

// Eight unpaused states times nine targets give 72 pairs, and seven pausable states under a pause
// times nine give 63, so 135 cases run. Of these, 60 are moves to be made and 75 are refusals.
std::vector<Pair> AllPairs() {
    std::vector<Pair> pairs;
    for (FlowState from : kStates) {
        // Paused needs a state below it, so the second loop adds its pairs.
        if (from == S::Paused) continue;
        for (FlowState to : kStates) pairs.emplace_back(from, from, to);
    }
    for (FlowState below : kStates)
        if (CanPause(below))
            for (FlowState to : kStates) pairs.emplace_back(S::Paused, below, to);
    return pairs;
}

// GoogleTest needs unique names made of letters, digits and underscores. Without the "Over" part,
// the seven paused variants of a target would share one name; with it, one of them reads
// PausedOverPlay_To_MainMenu.
std::string PairName(const ::testing::TestParamInfo<Pair>& info) {
    const auto [from, below, to] = info.param;
    std::string name = FlowStateId(from);
    if (from == S::Paused) name += std::string("Over") + FlowStateId(below);
    return name + "_To_" + FlowStateId(to);
}

class FlowTableTest : public ::testing::TestWithParam<Pair> {};

TEST_P(FlowTableTest, AMoveOfTheTableIsMadeWithItsActionsAndAnyOtherIsRefused) {
    const auto [from, below, to] = GetParam();
    // From under a pause the flow moves as the state below it does, but never into a second pause.
    const bool listed = from == S::Paused ? to != S::Paused && Listed(below, to) != nullptr
                                          : (to == S::Paused ? CanPause(from) : Listed(from, to) != nullptr);
    // The static rule is checked here and the machine's own answer further down, so the two cannot
    // drift apart. As an example, Paused over Dead may go to Play through the row Dead to Play,
    // but not to Summary, which has no row from Dead.
    EXPECT_EQ(FlowMachine::Allowed(from, below, to), listed);

    FlowMachine m;
    Reach(m, from, below);
    // An ASSERT inside Reach ends only Reach, so the test has to stop itself when the starting
    // state was not reached.
    if (HasFatalFailure()) return;
    EXPECT_EQ(m.Allows(to), listed);
    if (listed) {
        // Screen 2 is passed with every target, so that the check at the end can show it is
        // dropped for a state other than MenuScreen.
        ASSERT_TRUE(m.Request(to, 2));
        EXPECT_EQ(m.Target(), to);
        EXPECT_EQ(m.State(), from) << "nothing moves before Apply";
        Journal journal;
        // Leaving a pause for another state counts as one move, although it leaves two states.
        EXPECT_EQ(m.Apply(journal), 1);
        EXPECT_EQ(m.State(), to);
        const std::string f = FlowStateId(from), b = FlowStateId(below), t = FlowStateId(to);
        // A move out of a pause leaves both layers, top first, and Enter is told the state below
        // as the previous one. From Paused over Play to MainMenu this gives "Leave
        // Paused>MainMenu", "Leave Play>MainMenu", "Enter MainMenu<Play".
        std::vector<std::string> expected;
        if (to == S::Paused)
            expected = {"Enter Paused<" + f};  // the state below is suspended, not left
        else if (from == S::Paused)
            expected = {"Leave Paused>" + t, "Leave " + b + ">" + t, "Enter " + t + "<" + b};
        else
            expected = {"Leave " + f + ">" + t, "Enter " + t + "<" + f};
        EXPECT_EQ(journal.lines, expected);
        EXPECT_EQ(m.Below(), to == S::Paused ? from : to);
        EXPECT_EQ(journal.screens.back(), to == S::MenuScreen ? 2 : -1) << "only a menu screen has a screen";
        return;
    }
    // Where asserts abort, the refused request runs in the death test's child process, so m stays
    // untouched here and the checks after this block hold in both kinds of build.
    if constexpr (engine::kAssertsAbort) {
        EXPECT_DEATH(m.Request(to), "Assertion failed: the game flow moves only as its table allows");
    } else {
        engine::LogCapture log;
        EXPECT_FALSE(m.Request(to));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The game flow has no move from")) << "logged";
    }
    EXPECT_EQ(m.Target(), from) << "a refused move changes nothing";
    EXPECT_EQ(m.TargetBelow(), below);
    Journal journal;
    // Zero moves made shows that the refused request was not queued.
    EXPECT_EQ(m.Apply(journal), 0);
    EXPECT_EQ(m.State(), from);
}

INSTANTIATE_TEST_SUITE_P(EveryPair, FlowTableTest, ::testing::ValuesIn(AllPairs()), PairName);

// Resume differs from requesting the state below. Over a paused Play, a request for Play would
// leave and enter Play again and restart its stage, while Resume ends the pause and runs no action
// of Play.
TEST(FlowMachineTest, AResumeLeavesOnlyThePauseAndReturnsToTheStateBelowIt) {
    for (FlowState below : kStates) {
        if (!CanPause(below)) continue;
        FlowMachine m;
        Reach(m, S::Paused, below);
        ASSERT_TRUE(m.Resume()) << FlowStateId(below);
        EXPECT_EQ(m.Target(), below);
        Journal journal;
        EXPECT_EQ(m.Apply(journal), 1);
        EXPECT_EQ(m.State(), below);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{std::string("Leave Paused>") + FlowStateId(below)}))
            << "the state below is not entered again";
    }
}

// Resume looks at where the queued requests lead, here Play with nothing waiting, so there is no
// pause to end.
TEST(FlowMachineTest, ResumingAFlowThatWillNotBePausedIsRefused) {
    FlowMachine m;
    Reach(m, S::Play, S::Play);
    if constexpr (engine::kAssertsAbort) {
        EXPECT_DEATH(m.Resume(), "Assertion failed: only a paused game flow resumes");
    } else {
        engine::LogCapture log;
        EXPECT_FALSE(m.Resume());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no pause to leave"));
    }
    EXPECT_EQ(m.Target(), S::Play);
}

// Requests chain: each is checked from where the ones before it lead, and Apply makes them in
// order, with the moves their actions ask for.
TEST(FlowMachineTest, RequestsAreCheckedFromWhereTheRequestsBeforeThemLeadAndMadeInOrder) {
    FlowMachine m;
    EXPECT_FALSE(m.Allows(S::Countdown)) << "no game before the first menu";
    ASSERT_TRUE(m.Request(S::MainMenu));
    EXPECT_TRUE(m.Allows(S::Countdown)) << "from the menu it leads to";
    ASSERT_TRUE(m.Request(S::Countdown));
    ASSERT_TRUE(m.Request(S::Paused));
    EXPECT_EQ(m.Target(), S::Paused);
    EXPECT_EQ(m.TargetBelow(), S::Countdown);
    // The pause is still only queued at this point. Resume is accepted because the target is
    // Paused, and the state is still Starting since nothing has been applied.
    ASSERT_TRUE(m.Resume());
    EXPECT_EQ(m.State(), S::Starting);

    struct Chain : Journal {
        FlowMachine* m = nullptr;
        void Enter(FlowState state, FlowState previous, int screen) override {
            Journal::Enter(state, previous, screen);
            // The request is made while Apply is running, with the pause and the resume still
            // waiting. It is checked from Countdown, where those two lead, and goes behind them.
            // The resume does not enter Countdown again, so Play is requested once.
            if (state == S::Countdown) m->Request(S::Play);  // an action asking for the next move
        }
    } chain;
    chain.m = &m;
    // Four moves were queued beforehand and the action added a fifth, all made by this one call.
    EXPECT_EQ(m.Apply(chain), 5);
    EXPECT_EQ(chain.lines, (std::vector<std::string>{"Leave Starting>MainMenu", "Enter MainMenu<Starting",
                                                     "Leave MainMenu>Countdown", "Enter Countdown<MainMenu",
                                                     "Enter Paused<Countdown", "Leave Paused>Countdown",
                                                     "Leave Countdown>Play", "Enter Play<Countdown"}));
    EXPECT_EQ(m.State(), S::Play);
    EXPECT_FALSE(m.HasRequests());
}

}  // namespace
