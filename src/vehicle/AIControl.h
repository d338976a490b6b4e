#pragma once
// The control source of the self-driving vehicle behind the main menu (and of the player's
// vehicle in --autoplay): it steers by two slow sine waves, jumps when its sensor meets a crater
// or a mine and fires when its sensor meets a target.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AISensor;
class PlayerController;

/// Sits beside the PlayerController of a self-driving vehicle template, with an AISensor on the
/// vehicle or one of its children.
class AIControl : public engine::Component {
public:
    /// The vehicle it drives (same scene object), taken on creation.
    engine::Ref<PlayerController> m_Character;
    /// The first sensor on the vehicle or its children, taken on creation.
    engine::Ref<AISensor> m_AISensor;
    bool m_Jump = false;     ///< jump request waiting for the next physics step
    bool m_Fire = false;     ///< fire request waiting for the next physics step
    float input = 0.0f;      ///< phase of the steering wave, radians
    float waitInput = 0.0f;  ///< phase of the gating wave, radians
    /// Rate of both waves, radians per second of physics time (set in the template).
    float speed = 0.0f;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Latches the sensor's jump and fire until a physics step uses them.
    void Update() override;
    /// The gate opens while sin(waitInput) > 0.8; only then the steering wave moves and steers.
    void FixedUpdate() override;

    /// The steering of one physics step of DT seconds, advancing both phases.
    float NextSteering(float dt);
};
