#pragma once
// A flying saucer: one phase wave drives its horizontal speed (sin + 0.5, so mostly to the right,
// keeping up with the scrolling course) and its vertical speed (sin), with vertical limits
// beyond which it is not steered further. It hums a looping sound while it exists.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

#include <string>

class UFOControler : public engine::Component {
public:
    UFOControler() = default;
    UFOControler(const UFOControler&) = default;

    float input = 0.0f;                              ///< phase of the motion wave, radians
    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;  ///< taken on creation
    float minPositionY = -100.0f;                    ///< scene: below this world y it is not steered further down
    float maxPositionY = 100.0f;                     ///< scene: above this world y it is not steered further up
    float v_speed = 1.0f;  ///< scene: phase rate of the vertical part, radians per second (±5 % on the first frame)
    float h_speed = 1.0f;  ///< scene: phase rate of the horizontal part, radians per second (±5 % on the first frame)
    float m_MaxSpeed = 10.0f;  ///< scene: speed scale, world units per second
    std::string soundName;     ///< scene: the looping sound (empty: none)

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Varies both rates a little (so two saucers of one template differ) and starts the sound.
    void Start() override;
    /// Advances the wave and steers, every physics step.
    void FixedUpdate() override;
    /// Stops the sound (also when the object is destroyed).
    void OnDisable() override;

    /// Velocity = (m_MaxSpeed × h_move, m_MaxSpeed × v_move), with no further climb above
    /// maxPositionY and no further descent below minPositionY.
    void Move(float h_move, float v_move);
};
