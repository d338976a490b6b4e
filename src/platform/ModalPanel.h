#pragma once
// A panel that must be answered before the game goes on (the consent panel, a house promotion):
// while it is shown it captures the input, so the game beneath hears no keys or buttons, and it
// answers the keyboard and the controller itself. Return or the "Jump" button (the controller's
// A) clicks `submitButton`; Escape or the "Pause" button (Start) clicks `cancelButton`; each only
// while that button is shown and interactable. Pointer presses are stopped by the panel's own
// full-screen image, as for any panel.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace engine {

class UIButton;

class ModalPanel : public Component {
public:
    ComponentLink<UIButton> submitButton;  ///< Return / "Jump"; may be empty
    ComponentLink<UIButton> cancelButton;  ///< Escape / "Pause"; may be empty

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace engine
