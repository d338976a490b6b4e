/*
 * Registers the canvas with the UISystem while it is enabled and withdraws it on disable; with no
 * UISystem in the engine, both hooks do nothing. Reflect names its settings.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UISystem.h"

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
