#pragma once
// The keys for a newcomer: a card over the count-down of a game that lists the keys that drive,
// jump, fire and pause (a gamepad's buttons while one is plugged in), until the player has once
// closed it. Any key, button, click or tap closes it, and that press does nothing else: while the
// card is up the game hears no input, and the frame in which it closes stays hidden too. Closing
// stores "KeyHint" = 0, after which no count-down shows it again. Left open, it goes when the
// count-down ends, and the next game's count-down shows it again. A self-driving run never shows
// it at a count-down. The settings' "Show the keys" button shows it at once, over that screen.
//
// It sits on an object of the game canvas with two children, shown and hidden together: a
// full-screen invisible button that takes every click and tap (with a ModalPanel, which takes the
// input from the game), and the card (a UIPanel without buttons, so that the panel beneath gets
// no focus moves) with one set of rows for the keyboard and one for a gamepad.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

struct Map;

namespace engine {
class UIButton;
}

class KeyHint : public engine::Component {
public:
    /// The stored setting: 0 once the card was closed; absent or 1: the next count-down shows it.
    static constexpr const char* kKey = "KeyHint";

    engine::ComponentLink<engine::UIButton> blocker;  ///< scene: the full-screen button under the card
    engine::ObjectLink card;                          ///< scene: the card
    engine::ObjectLink keyboardKeys;                  ///< scene: the card's rows for the keyboard
    engine::ObjectLink gamepadKeys;                   ///< scene: the card's rows for a gamepad

    void Reflect(engine::FieldVisitor& v) override;
    /// Hides the card; follows the game flow's new games and the blocker's clicks.
    void Start() override;
    /// While the card is up: the rows follow the gamepads plugged in, any press closes it, and
    /// the end of its count-down takes it away.
    void Update() override;

    /// A new game's count-down: the card, unless it was closed before or the game drives itself.
    void OnNewGame(Map& map);
    /// Shows the card now, whatever is stored (the settings' button).
    void ShowNow();
    /// Hides the card and stores that it was closed.
    void Close();
    bool Shown() const;

private:
    void Show(bool forCountDown);
    void Hide();

    bool forCountDown_ = false;  // shown at a count-down, which takes it away when it ends
    long long shownFrame_ = -1;  // the press that opened the card does not also close it
};
