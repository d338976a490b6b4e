/*
 * Registers the panel with the UISystem while it is enabled.
 */
#include "platform/ui/UIPanel.h"

#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

namespace engine {

void UIPanel::Reflect(FieldVisitor& v) {
    Field(v, "defaultButton", defaultButton);
    Field(v, "cancelButton", cancelButton);
    Field(v, "inputDelay", inputDelay);
    Field(v, "typesText", typesText);
}

void UIPanel::OnEnable() {
    if (auto* ui = engine().GetSystem<UISystem>()) ui->AddPanel(*this);
}

void UIPanel::OnDisable() {
    // MenuStack::Pop names the button only after the screen is active again, so this reset on
    // hiding does not wipe it.
    returnFocus_.reset();
    if (auto* ui = engine().GetSystem<UISystem>()) ui->RemovePanel(*this);
}

}  // namespace engine
