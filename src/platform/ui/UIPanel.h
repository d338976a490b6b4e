#pragma once
// A panel of the UI (a menu, the stage summary, the pause or game-over screen): the object that
// carries this marker, with everything under it. Keyboard and gamepad reach any panel through
// it, with no code of the panel's own:
//   - the focusable buttons are the buttons of the topmost panel (the last active one in drawing
//     order) that are shown, enabled and interactable, and are neither on-screen controls (a
//     `virtualInput`) nor inside a panel nested in it;
//   - arrows or the d-pad move the focus to the nearest button in that direction; Return, Space
//     or gamepad A press it; Escape or gamepad B press `cancelButton`, when the panel has one;
//   - the mouse moving over a focusable button moves the focus there;
//   - the focused button shows its hover look and a frame drawn around it.
// A focus move the panel takes does not reach the game (the Space that pressed a button does
// not also jump); an Escape on a panel without a cancel button is left to the game's own keys.
// A panel that another one covered (a question over it) has its focus back where it was when it
// is on top again; a menu going back to a screen puts the focus on the button that left it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {

class UIButton;

class UIPanel : public Component {
public:
    /// The button focused when the panel comes up; empty or not focusable: the first focusable
    /// button in drawing order.
    ComponentLink<UIButton> defaultButton;
    /// The back or cancel button, pressed by Escape and gamepad B; empty: the panel has none,
    /// and Escape goes to the game's own keys.
    ComponentLink<UIButton> cancelButton;
    /// Real seconds after the panel comes up during which keys and gamepad do nothing on it (a
    /// player still hammering fire at a stage end does not skip the summary unseen).
    float inputDelay = 0.25f;
    /// Keys type text on this panel (a name entry): Space does not press the focus there, so it
    /// reaches the panel's own code as a key; Return and gamepad A still press it.
    bool typesText = false;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    /// Forgets the focus it was to get back: a panel shown anew starts on its default button.
    void OnDisable() override;

    /// The next time this panel is the topmost one, the focus goes to BUTTON (when it is one of
    /// its focusable buttons) instead of the default; once. Null forgets it.
    void FocusOnReturn(UIButton* button) { returnFocus_ = button; }
    /// The button FocusOnReturn named, still to be focused; null when none.
    UIButton* ReturnFocus() const { return returnFocus_.get(); }

private:
    friend class UISystem;
    Ref<UIButton> returnFocus_;
};

}  // namespace engine
