/*
 * Captures the input while the panel is enabled, releasing it on disable.
 */
#include "platform/ModalPanel.h"

#include "platform/Engine.h"

namespace engine {

void ModalPanel::OnEnable() { input().Capture(*this); }

void ModalPanel::OnDisable() { input().Release(*this); }

}  // namespace engine
