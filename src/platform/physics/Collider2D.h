#pragma once
// Colliders: the shapes that touch. BoxCollider2D and CircleCollider2D derive from Collider2D.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct ColliderRecord;
}  // namespace detail

class Rigidbody2D;

/// A collider belongs to the nearest enabled Rigidbody2D on its object or above it and moves
/// with that body. With no body above it, it is static and follows its own transform: when code
/// moves the object (or a parent), the collider is moved there at the next physics step, and
/// bodies resting on it are woken so they stay on it. It does not carry them along (it has no
/// velocity): the scrolling ground moves under the vehicle without dragging it.
///
/// It sits on its object's layer; physics.json's collision matrix says which layers touch.
/// Shape sizes and offsets are in the object's local units, scaled by its world scale.
///
/// Fields in content: "isTrigger", "offset", "friction" (0.4), "bounciness" (0), and the
/// shape's "size" or "radius"; "enabled" switches the collider.
///
/// A collider leaves the physics world when it is disabled, its object is deactivated or marked
/// for destruction, or its body leaves: its contacts then end silently (neither side gets a
/// trigger exit) and contacts not yet delivered that name it are dropped. When it comes back,
/// whatever overlaps it is entered afresh.
/// What a template sets on a collider (its reflected fields); a spawned copy takes it whole.
struct Collider2DDef {
    bool isTrigger = false;
    Vec2 offset;  ///< from the object's position, world units
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    /// A trigger reports enter and exit and pushes nothing. Changing it ends the collider's
    /// contacts (with exits) and starts them again.
    bool isTrigger() const { return def_.isTrigger; }
    void SetTrigger(bool trigger);
    /// Centre of the shape relative to the object, in local units.
    Vec2 offset() const { return def_.offset; }
    void SetOffset(Vec2 offset);
    float friction() const { return def_.friction; }
    void SetFriction(float friction);
    float bounciness() const { return def_.bounciness; }
    void SetBounciness(float bounciness);

    /// The body this collider moves with; null for a static collider or one out of the world.
    Rigidbody2D* attachedRigidbody() const;
    /// True while the collider is in the physics world.
    bool IsInWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

protected:
    /// The shape in local units: a box of SIZE, or a circle of RADIUS when CIRCLE.
    struct Shape {
        bool circle = false;
        Vec2 size{1.0f, 1.0f};
        float radius = 0.5f;
    };
    virtual Shape GetShape() const = 0;
    /// Subclasses call this when their size or radius changes.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    void MaterialChanged();

    Collider2DDef def_;

    detail::PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
    unsigned worldEntries_ = 0;  // counts entries into the world, so stale contacts are spotted
};

/// A box of `size` (local units) centred at `offset`, turned with its object.
class BoxCollider2D final : public Collider2D {
public:
    Vec2 size() const { return size_; }
    /// Takes effect at once: overlaps are checked again in the next physics step.
    void SetSize(Vec2 size);
    void Reflect(FieldVisitor& v) override;

protected:
    Shape GetShape() const override { return {false, size_, 0.0f}; }

private:
    Vec2 size_{1.0f, 1.0f};
};

/// A circle of `radius` (local units, scaled by the larger of the object's two scales).
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Reflect(FieldVisitor& v) override;

protected:
    Shape GetShape() const override { return {true, {}, radius_}; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
