#pragma once
// An attacker that flies at a constant velocity, humming a looping sound while it exists.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

#include <string>

class EnemyMovement : public engine::Component {
public:
    EnemyMovement() = default;
    EnemyMovement(const EnemyMovement&) = default;

    engine::Vec3 movement;                ///< scene: the velocity (x and y used), world units per second
    std::string soundName;                ///< scene: the looping sound played while it flies (empty: none)
    engine::Ref<engine::Rigidbody2D> rb;  ///< the object's rigid body, taken on the first frame

    void Reflect(engine::FieldVisitor& v) override;
    /// Takes the rigid body and starts the sound.
    void Start() override;
    /// Writes the velocity, every rendered frame.
    void Update() override;
    /// Stops the sound (also when the object is destroyed).
    void OnDisable() override;
};
