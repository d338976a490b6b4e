/*
 * Holds the input capture for as long as the component is enabled.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/core/Engine.h"

namespace engine {

void ModalPanel::OnEnable() { input().Capture(this, LifeToken()); }

void ModalPanel::OnDisable() { input().Release(this); }

}  // namespace engine
