#pragma once
// The question asked before the progress is reset, from the settings: a panel over the settings
// screen that says what is lost (the coins, the maps, levels and vehicles owned, the records) and
// offers Cancel and Reset. Cancel has the focus and Escape or gamepad B press it, so that only a
// deliberate choice of the reset button resets. While it is up the game beneath hears no input;
// leaving the settings screen closes it unanswered.
//
// It sits on the root of its template, whose child `window` is the panel (a ModalPanel and a
// UIPanel), shown and hidden by the operations below: on the settings' menu stack, as an overlay
// over the settings root, so that the focus is back on the reset button when it goes.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class ResetPanel : public engine::Component {
public:
    engine::ObjectLink window;  ///< scene: the question's panel

    void Reflect(engine::FieldVisitor& v) override;
    /// The settings screen went: the question goes with it, unanswered.
    void OnDisable() override;

    /// Asks the question (bound to the settings' reset button).
    void Show();
    /// Resets the progress, locally and in the cloud save, and shows the settings root again with
    /// the new balance and choices (bound to the reset button of the question).
    void Confirm();
    /// Closes the question; nothing changes (bound to its cancel button).
    void Cancel();
    bool IsShown() const;

private:
    void Hide();
};
