#pragma once
// A panel that must be answered before the game goes on (the consent panel, a house promotion):
// while it is shown it captures the input, so the game beneath hears no keys, buttons or axes,
// and the press that closes it does not reach the game either. Its own buttons are reached by
// pointer, and by keyboard and gamepad through a UIPanel on the same object.
#include "platform/core/Component.h"

namespace engine {

class ModalPanel : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
