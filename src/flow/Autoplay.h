#pragma once
// --autoplay: the game plays itself. The vehicle in play is driven by its self-driving controller
// instead of the player's keys, and the game goes on through every screen: from the main menu
// into a new game, from each stage summary into the next stage once its tally is done, from a
// death into the same stage again, and after a game over back to the menu and into a new game.
// A panel that must be answered first (the consent panel of a fresh start, a house promotion)
// is answered as a player answers it, by pressing its focused button; nothing goes on under it.
// Such an answer is not the player's: the consent it gives or refuses holds for the run and is
// never stored (see GDPR).
// Without --autoplay it does nothing.
//
// It lives with the game flow, above the vehicle: it reads the flow's state and asks for its moves
// as the screens' controls do, and switches the vehicle's control source through the vehicle's
// own components.
#include "flow/FlowMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace Regolith {
class GameManager;
}
class Player;
struct Map;

/// One in the game scene. The player's vehicle template carries a switched-off AIControl and an
/// inactive child "Sensor" with its AISensor, which this switches on in place of UserControl.
class Autoplay : public engine::Component {
public:
    float menuWait = 2.0f;      ///< seconds of game time in the main menu before a new game
    float summaryWait = 16.0f;  ///< seconds a stage summary may take (its fanfare and tally)

    void Reflect(engine::FieldVisitor& v) override;
    /// With --autoplay: follows the flow's new games and stages, to drive each new vehicle at once.
    void Start() override;
    void Update() override;

    /// Hands the vehicle in play to its self-driving controller; true when it was switched now.
    bool DriveVehicle();
    /// The flow's state when it last looked.
    Regolith::FlowState State() const { return state_; }

private:
    void FollowFlow(Regolith::GameManager& game);
    void OnNewGame(Map& map);
    void OnNewStage(int level, int stage);
    void AnswerPanel();
    // The vehicle in play: the one found last while it is live and active, else the scene's.
    Player* VehiclePlayer();

    engine::Ref<Player> player_;

    Regolith::FlowState state_ = Regolith::FlowState::Starting;
    float since_ = 0.0f;    // game time since which state_ has held
    int answerFrames_ = 0;  // frames since the panel's button was last pressed
    bool submitHeld_ = false;
};
