#include "platform/ModalPanel.h"

#include "platform/Engine.h"
#include "platform/UIButton.h"

namespace engine {

namespace {
bool Usable(UIButton* b) { return b && b->interactable && b->isActiveAndEnabled(); }
}  // namespace

void ModalPanel::Reflect(FieldVisitor& v) {
    Field(v, "submitButton", submitButton);
    Field(v, "cancelButton", cancelButton);
}

void ModalPanel::OnEnable() { input().Capture(*this); }

void ModalPanel::OnDisable() { input().Release(*this); }

void ModalPanel::Update() {
    const Input& in = input();
    if ((in.RawKeyDown(Key::Return) || in.RawButtonDown("Jump")) && Usable(submitButton.get()))
        submitButton.get()->Click();
    else if ((in.RawKeyDown(Key::Escape) || in.RawButtonDown("Pause")) && Usable(cancelButton.get()))
        cancelButton.get()->Click();
}

}  // namespace engine
