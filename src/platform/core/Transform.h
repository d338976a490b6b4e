#pragma once
// The place of a scene object: a position, a rotation about z (degrees) and a scale, local to its
// parent. The forward axis is local +x turned by the world rotation.
#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition;
    float localRotation = 0.0f;  ///< degrees, counter-clockwise
    Vec2 localScale{1.0f, 1.0f};

    /// World position in world units.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation in degrees.
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// Local +x turned by the world rotation (unit length).
    Vec2 forward() const;
    /// Local +y turned by the world rotation (unit length).
    Vec2 up() const;
    /// World scale (product of the scales above).
    Vec2 lossyScale() const;
    /// Moves by DELTA in world units.
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

private:
    GameObject* owner_;
};

}  // namespace engine
