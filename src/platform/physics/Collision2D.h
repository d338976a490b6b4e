#pragma once
// What a component is told about a solid contact in OnCollisionEnter2D.
#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One solid contact as one of its two objects sees it. The pointers are valid for the call
/// only: keep a Ref to hold on to an object.
struct Collision2D {
    Collider2D* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;    ///< the other collider's own object
    Rigidbody2D* rigidbody = nullptr;    ///< the other collider's body; null for a static collider
    Collider2D* thisCollider = nullptr;  ///< the collider of this object that was touched
    Vec2 point;                          ///< world position of the contact (the mean of its points)
    Vec2 normal;                         ///< unit normal pointing from the other collider into this one
    Vec2 relativeVelocity;               ///< the other body's velocity relative to this one as they met
};

}  // namespace engine
