#pragma once
// The game flow's states and the one table of the moves between them.
//
// A move is requested from anywhere (a control, a key, the vehicle's death, the stage end, the
// end of the count-down) and checked against the table at once, from the state the flow will be
// in once the moves requested before it are made. It is made later, when its owner applies the
// requests (GameManager does so between frames): the state being left runs its Leave action, the
// state changes, and the state entered runs its Enter action. Nothing else changes the state.
//
// A pause suspends the state below it: pausing runs no Leave action, and resuming (Resume) runs
// only the pause's own Leave, not the Enter of the state resumed. From under a pause the flow may
// also make any move the state below it allows: the pause is left first.
#include <vector>

namespace Regolith {

/// Where the game flow is.
enum class FlowState {
    Starting,    ///< before the first main menu
    MainMenu,    ///< the main menu over the attract stage
    MenuScreen,  ///< one of the menu's screens (settings, maps, vehicles) over the attract stage
    Countdown,   ///< a game's course is built and waits for its 3-second count-down
    Play,        ///< a stage is being played
    Summary,     ///< a stage has ended; the summary waits for the next stage
    Dead,        ///< the vehicle died with lives left
    GameOver,    ///< the last life is lost
    Paused,      ///< time stands still over the state below the pause
};
inline constexpr int kFlowStates = 9;

/// What the status line calls a state: "menu" (Starting too), "settings", "countdown", "play",
/// "summary", "dead", "gameover" or "paused".
const char* FlowStateName(FlowState state);
/// The state's own name ("Starting", "MainMenu", ...), for the log and for test names.
const char* FlowStateId(FlowState state);

class FlowMachine {
public:
    /// What the moves do besides changing the state. Leave runs in the state left, Enter in the
    /// state entered; PREVIOUS is the state left (the one below a pause, when a move leaves a
    /// pause), SCREEN the menu screen a move to MenuScreen opens (-1 for any other move).
    class Actions {
    public:
        virtual ~Actions() = default;
        virtual void Leave(FlowState state, FlowState next) = 0;
        virtual void Enter(FlowState state, FlowState previous, int screen) = 0;

    protected:
        Actions() = default;
        Actions(const Actions&) = default;
        Actions& operator=(const Actions&) = default;
    };

    /// The table: whether the flow may move from FROM (any state but Paused) to TO.
    static bool Allowed(FlowState from, FlowState to);
    /// The same from any state: from Paused (over BELOW) every move BELOW allows but another
    /// pause. The resume itself is Resume's, not a move of the table.
    static bool Allowed(FlowState from, FlowState below, FlowState to);

    /// Where the flow is, and the state below a pause (the state itself when not paused).
    FlowState State() const { return state_; }
    FlowState Below() const { return below_; }
    /// Where the flow will be once the requested moves are made.
    FlowState Target() const { return target_; }
    FlowState TargetBelow() const { return targetBelow_; }
    /// Whether a move to TO may be requested now (from Target()).
    bool Allows(FlowState to) const { return Allowed(target_, targetBelow_, to); }
    bool HasRequests() const { return !requests_.empty(); }

    /// Asks for a move to TO (SCREEN: the menu screen a move to MenuScreen opens). A move the
    /// table does not allow from Target() is a programmer's error: it asserts, and where
    /// assertions go on (release builds) it is logged and refused with nothing changed.
    bool Request(FlowState to, int screen = -1);
    /// Asks for the end of the pause the flow will be in; the same error when it will not be paused.
    bool Resume();
    /// Makes the requested moves in the order they were asked for, with their actions, and the
    /// moves those actions request in turn. Returns how many were made.
    int Apply(Actions& actions);

private:
    struct Move {
        FlowState to;
        int screen;
        bool resume;
    };
    void LogRefusal(FlowState to) const;

    FlowState state_ = FlowState::Starting;
    FlowState below_ = FlowState::Starting;
    FlowState target_ = FlowState::Starting;
    FlowState targetBelow_ = FlowState::Starting;
    std::vector<Move> requests_;
};

}  // namespace Regolith
