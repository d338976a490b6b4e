#include "flow/FlowMachine.h"

#include "platform/core/Assert.h"
#include "platform/io/Log.h"

#include <array>
#include <string>

namespace Regolith {

namespace {

using S = FlowState;

// Every move of the game flow. A row is the state left, a column the state entered; Paused has
// no row of its own (from under a pause the flow moves as the state below it does).
//   - The main menu can always be reached (Escape after a death, the menu buttons, the pause
//     panel's exit), and a new game started from anywhere but before the first menu.
//   - The menu's screens open from the main menu or another screen.
//   - Play begins at the count-down's end, after a summary (the next stage) and after a death
//     (the same stage again, or an extra life after the game over); in play the next stage may
//     begin at once (a script skipping a stage).
//   - A stage ends, and the vehicle dies, only while it drives (a death in the count-down too).
//   - Any moment of a started game can be paused, but a pause is not paused again.
constexpr int kColumns = kFlowStates;
// clang-format off
constexpr std::array<std::array<bool, kColumns>, kFlowStates - 1> kMoves = {{
    //                Starting MainMenu MenuScreen Countdown Play   Summary Dead   GameOver Paused
    /* Starting   */ {false,   true,    false,     false,    false, false,  false, false,   false},
    /* MainMenu   */ {false,   true,    true,      true,     false, false,  false, false,   true},
    /* MenuScreen */ {false,   true,    true,      true,     false, false,  false, false,   true},
    /* Countdown  */ {false,   true,    false,     true,     true,  false,  true,  true,    true},
    /* Play       */ {false,   true,    false,     true,     true,  true,   true,  true,    true},
    /* Summary    */ {false,   true,    false,     true,     true,  false,  false, false,   true},
    /* Dead       */ {false,   true,    false,     true,     true,  false,  false, false,   true},
    /* GameOver   */ {false,   true,    false,     true,     true,  false,  false, false,   true},
}};
// clang-format on

// More moves than this in one application means an action that keeps requesting moves.
constexpr int kMostMovesAtOnce = 16;

}  // namespace

const char* FlowStateName(FlowState state) {
    switch (state) {
        case S::Starting:
        case S::MainMenu:
            return "menu";
        case S::MenuScreen:
            return "settings";
        case S::Countdown:
            return "countdown";
        case S::Play:
            return "play";
        case S::Summary:
            return "summary";
        case S::Dead:
            return "dead";
        case S::GameOver:
            return "gameover";
        case S::Paused:
            return "paused";
    }
    return "menu";
}

const char* FlowStateId(FlowState state) {
    switch (state) {
        case S::Starting:
            return "Starting";
        case S::MainMenu:
            return "MainMenu";
        case S::MenuScreen:
            return "MenuScreen";
        case S::Countdown:
            return "Countdown";
        case S::Play:
            return "Play";
        case S::Summary:
            return "Summary";
        case S::Dead:
            return "Dead";
        case S::GameOver:
            return "GameOver";
        case S::Paused:
            return "Paused";
    }
    return "?";
}

bool FlowMachine::Allowed(FlowState from, FlowState to) {
    const auto row = static_cast<size_t>(from), column = static_cast<size_t>(to);
    return row < kMoves.size() && column < static_cast<size_t>(kColumns) && kMoves[row][column];
}

bool FlowMachine::Allowed(FlowState from, FlowState below, FlowState to) {
    if (from != S::Paused) return Allowed(from, to);
    return to != S::Paused && below != S::Paused && Allowed(below, to);
}

void FlowMachine::LogRefusal(FlowState to) const {
    const std::string from = target_ == S::Paused ? std::string("Paused over ") + FlowStateId(targetBelow_)
                                                  : std::string(FlowStateId(target_));
    engine::Log::Errorf("The game flow has no move from {} to {}: refused", from, FlowStateId(to));
}

bool FlowMachine::Request(FlowState to, int screen) {
    const bool allowed = Allows(to);
    if (!allowed) LogRefusal(to);
    if (!REGOLITH_ASSERT(allowed, "the game flow moves only as its table allows")) return false;
    if (to == S::Paused) {
        targetBelow_ = target_;
    } else {
        targetBelow_ = to;
    }
    target_ = to;
    requests_.push_back({to, to == S::MenuScreen ? screen : -1, false});
    return true;
}

bool FlowMachine::Resume() {
    const bool paused = target_ == S::Paused;
    if (!paused)
        engine::Log::Errorf("The game flow is not paused (it goes to {}): no pause to leave", FlowStateId(target_));
    if (!REGOLITH_ASSERT(paused, "only a paused game flow resumes")) return false;
    target_ = targetBelow_;
    requests_.push_back({targetBelow_, -1, true});
    return true;
}

int FlowMachine::Apply(Actions& actions) {
    int made = 0;
    while (!requests_.empty()) {
        if (!REGOLITH_ASSERT(made < kMostMovesAtOnce, "the flow's actions do not keep requesting moves")) {
            engine::Log::Errorf("The game flow dropped {} moves requested while it moved", requests_.size());
            requests_.clear();
            target_ = state_;
            targetBelow_ = below_;
            break;
        }
        const Move move = requests_.front();
        requests_.erase(requests_.begin());
        ++made;
        if (move.resume) {
            actions.Leave(S::Paused, below_);
            state_ = below_;
        } else if (move.to == S::Paused) {
            below_ = state_;
            state_ = S::Paused;
            actions.Enter(S::Paused, below_, -1);
        } else {
            const FlowState previous = below_;
            if (state_ == S::Paused) actions.Leave(S::Paused, move.to);
            actions.Leave(previous, move.to);
            state_ = below_ = move.to;
            actions.Enter(move.to, previous, move.screen);
        }
    }
    return made;
}

}  // namespace Regolith
