/*
 * Exposes a canvas's three fields by name and keeps it added to UISystem while it is enabled; in
 * an engine without a UISystem, enabling and disabling do nothing.
 */
#include "platform/Canvas.h"

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/UISystem.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& v) {
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "preparedScreens", preparedScreens);
}

void Canvas::OnEnable() {
    if (auto* ui = engine().GetSystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = engine().GetSystem<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
