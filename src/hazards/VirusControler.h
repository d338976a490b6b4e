#pragma once
// A virus: it drifts at a constant horizontal speed (±10 % per copy), humming while it exists.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

#include <string>

class VirusControler : public engine::Component {
public:
    VirusControler() = default;
    VirusControler(const VirusControler&) = default;

    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;  ///< taken on creation
    float h_speed = 0.0f;   ///< scene: horizontal velocity, world units per second (±10 % on the first frame)
    std::string soundName;  ///< scene: the looping sound (empty: none)

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Varies the speed a little and starts the sound.
    void Start() override;
    /// Move(h_speed, 0), every physics step.
    void FixedUpdate() override;
    /// Stops the sound (also when the object is destroyed).
    void OnDisable() override;

    /// Velocity = (h_move, v_move).
    void Move(float h_move, float v_move);
};
