#pragma once
// A 2D rigid body: the colliders on its object and below it (down to the next body) move with it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <span>

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyRecord;
}  // namespace detail

enum class RigidbodyType2D {
    Dynamic,    ///< moved by gravity, forces and contacts
    Kinematic,  ///< moved only by its velocity; pushes dynamic bodies, never pushed
    Static,     ///< does not move by itself; follows its transform when code moves it
};
inline std::span<const char* const> EnumNames(RigidbodyType2D) {
    static constexpr const char* kNames[] = {"Dynamic", "Kinematic", "Static"};
    return kNames;
}

/// How AddForce acts.
enum class ForceMode2D {
    Force,    ///< acts during the next physics step only: velocity change = force × step ÷ mass
    Impulse,  ///< changes the velocity at once: velocity change = impulse ÷ mass
};

/// Fields in content: "bodyType" ("Dynamic", "Kinematic", "Static"), "mass" (> 0), "gravityScale",
/// "fixedRotation", "drag" and "angularDrag" (velocity damping per second), "bullet" (sweeps
/// against other moving bodies too, for fast shots).
///
/// After each physics step a moving body writes its pose (x, y and rotation; z is kept) to its
/// object's transform. Code that moves the transform (or a parent of it) moves the body to it
/// at the next physics step, keeping its velocity. Box2D limits a body to 2 world units per
/// step (100 units per second at 50 steps per second), so faster velocities are clamped.
/// Without the physics system (a bare test engine) the body keeps its velocity as a plain value.
/// What a template sets on a body (its reflected fields); a spawned copy takes it whole.
struct Rigidbody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;  ///< kilograms
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    float drag = 0.0f;  ///< linear damping
    float angularDrag = 0.05f;
    bool bullet = false;  ///< continuous collision against other moving bodies
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return def_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    /// Mass in kilograms; the colliders set only how it is spread (triggers weigh nothing).
    float mass() const { return def_.mass; }
    void SetMass(float mass);
    float gravityScale() const { return def_.gravityScale; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return def_.fixedRotation; }
    void SetFixedRotation(bool fixed);

    /// Linear velocity in world units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Pushes the body at its centre of mass. A Force acts during the next physics step only
    /// (from FixedUpdate: this step; from Update or a contact hook: the next one); forces added
    /// before one step add up. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    /// The body's world position and rotation (degrees) as the physics world has them.
    Vec2 position() const;
    float rotation() const;
    /// A resting body sleeps until something touches, pushes or moves it.
    bool IsAwake() const;
    void WakeUp();
    /// True while the body is in the physics world (enabled, on an active object, a physics
    /// system installed).
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    friend class detail::PhysicsWorld;

    Rigidbody2DDef def_;

    // Kept while the body is out of the world, applied when it enters.
    Vec2 velocity_;
    float angularVelocity_ = 0.0f;
    Vec2 pendingForce_;

    detail::PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
