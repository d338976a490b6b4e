/*
 * Converts between an object's local space and the world by walking up the parent chain. Nothing
 * is cached: each query recurses to the root, so a parent's change shows at once in its children.
 * The setters run the same walk backwards and store only local values.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Scale comes first, then rotation, then the offset; z is only shifted. With scale 2, rotation 90
// and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2) in the parent.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
    Vec2 turned = Rotate(scaled, localRotation);
    Vec3 inParent{localPosition.x + turned.x, localPosition.y + turned.y, localPosition.z + local.z};
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first, so the point is already in parent
// space when this object's own offset is removed.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec2 d{inParent.x - localPosition.x, inParent.y - localPosition.y};
    Vec2 unturned = Rotate(d, -localRotation);
    // An axis scaled to zero has no inverse; it gives 0 instead of dividing by zero.
    float sx = localScale.x == 0.0f ? 0.0f : unturned.x / localScale.x;
    float sy = localScale.y == 0.0f ? 0.0f : unturned.y / localScale.y;
    return {sx, sy, inParent.z - localPosition.z};
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    localRotation = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vec2 Transform::forward() const { return Rotate({1.0f, 0.0f}, rotation()); }
Vec2 Transform::up() const { return Rotate({0.0f, 1.0f}, rotation()); }

Vec2 Transform::lossyScale() const {
    Transform* p = parent();
    Vec2 ps = p ? p->lossyScale() : Vec2{1.0f, 1.0f};
    return {ps.x * localScale.x, ps.y * localScale.y};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, rotation()); }

}  // namespace engine
