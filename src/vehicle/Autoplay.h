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
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <string>

namespace Regolith {
class GameFlow;
}
class Player;

/// One in the game scene. The player's vehicle template carries a switched-off AIControl and an
/// inactive child "Sensor" with its AISensor, which this switches on in place of UserControl.
class Autoplay : public engine::Component {
public:
    float menuWait = 2.0f;      ///< seconds of game time in the main menu before a new game
    float summaryWait = 16.0f;  ///< seconds a stage summary may take (its fanfare and tally)

    void Reflect(engine::FieldVisitor& v) override;
    void Update() override;

    /// Hands the vehicle in play to its self-driving controller; true when it was switched now.
    bool DriveVehicle();
    /// The flow's state as the status line names it, and since when (game time) it has held.
    const std::string& State() const { return state_; }

private:
    void FollowFlow(Regolith::GameFlow& game);
    void AnswerPanel();
    // The vehicle in play: the one found last while it is live and active, else the scene's.
    Player* VehiclePlayer();

    engine::Ref<Player> player_;

    std::string state_;
    float since_ = 0.0f;
    int answerFrames_ = 0;  // frames since the panel's button was last pressed
    bool submitHeld_ = false;
};
