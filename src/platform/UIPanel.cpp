/*
 * Adds the panel to the UI system's list when it is enabled and takes it out when disabled; with
 * no UI system both do nothing.
 */
#include "platform/UIPanel.h"

#include "platform/Engine.h"
#include "platform/UIButton.h"
#include "platform/UISystem.h"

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
    if (auto* ui = engine().GetSystem<UISystem>()) ui->RemovePanel(*this);
}

}  // namespace engine
