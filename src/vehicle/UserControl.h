#pragma once
// The control source of the vehicle the player drives: the input layer's axes and buttons (keys,
// game controllers, on-screen buttons) become steering, jump and fire.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerController;

/// Sits beside the PlayerController of the player's vehicle template.
class UserControl : public engine::Component {
public:
    /// The vehicle it drives (same scene object), taken on creation.
    engine::Ref<PlayerController> m_Character;
    /// A jump press waiting for the next physics step.
    bool m_Jump = false;
    /// A fire press waiting for the next physics step.
    bool m_Fire = false;

    void Awake() override;
    /// Latches presses of "Jump" and "Fire1" until a physics step uses them. While the game is
    /// paused (no physics steps) it hands the sample to the hidden sequence instead and drops
    /// the presses.
    void Update() override;
    /// Steers with "Horizontal", jumps and fires with the latched presses.
    void FixedUpdate() override;
};
