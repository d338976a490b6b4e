#pragma once
// Layer rule — physics/: rigid bodies, colliders, queries over Box2D; over core/ and io/.
// 2D physics over Box2D: rigid bodies (Rigidbody2D), box and circle colliders (Collider2D.h),
// layers with a collision matrix, queries on a layer mask, and contacts delivered to components.
//
// One physics step, inside each fixed step of the frame, after the fixed-step hooks:
//   1. sync     bodies and static colliders whose transforms code has moved are moved there;
//               colliders whose object was marked for destruction leave the world;
//   2. step     Box2D advances the world by the physics step length (0.02 s);
//   3. poses    every moving body writes its pose to its object's transform;
//   4. contacts collected during the step are delivered, in the order Box2D found them.
//
// Layers and the collision matrix: a collider is on its own object's layer. content/physics.json
// lists the layer names ("layers") and the pairs of layers whose colliders touch ("collisions":
// [["Player", "Ground"], ...]); every other pair passes through. Without "collisions" every layer
// touches every layer. A name there that is not a layer is a content error.
//
// Contacts: at least one of the two colliders must belong to a dynamic body (as in Box2D): a
// trigger on a static or kinematic object notices dynamic bodies only.
//   - Trigger enter / exit (either collider is a trigger; two triggers count): OnTriggerEnter2D /
//     OnTriggerExit2D(other collider) to every component of each collider's own object.
//   - Collision enter (two solid colliders start touching): OnCollisionEnter2D(Collision2D) to
//     every component of each collider's own object, each seen from its own side.
//   Each side is delivered only while its object is active and not marked for destruction, to
//   components that are enabled, and only while both colliders are still in the world; so no
//   hook ever hears about a destroyed object. A hook may spawn and destroy objects, switch
//   colliders and set velocities; those changes take effect in the world at once (spawned
//   colliders touch from the next step on).
//   A collider that leaves the world (disabled, object deactivated or destroyed) ends its
//   contacts silently: no exit on either side.
//
// Queries see the world as of the last step (and SyncTransforms). They include triggers; the
// caller filters them out when it wants to.
//
// Runs are deterministic for one build and one input: bodies, colliders and contacts are kept
// in the order they were made, never by address.
#include "platform/core/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"

#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider2D;
class Engine;

namespace detail {
class PhysicsWorld;
}

/// One hit of a ray.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  ///< null when nothing was hit
    Vec2 point;                      ///< world position of the hit
    Vec2 normal;                     ///< surface normal at the hit (facing the ray)
    float distance = 0.0f;           ///< from the ray's origin, world units; 0 when it starts inside
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D final : public System {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// The engine's physics system, or null when none is installed.
    static Physics2D* In(Engine& engine);

    /// World units per second squared; (0, -9.81) unless set.
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    /// The nearest collider on MASK along the ray from ORIGIN in DIRECTION (any length), up to
    /// DISTANCE world units. A collider containing the origin is hit at distance 0.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                         LayerMask mask = LayerMask::All()) const;
    /// Every collider on MASK along the ray, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                         float distance = std::numeric_limits<float>::infinity(),
                                         LayerMask mask = LayerMask::All()) const;
    /// Every collider on MASK that overlaps the circle (world units).
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::All()) const;
    /// The first of them, or null.
    Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::All()) const;

    /// Moves bodies and static colliders to transforms that code has moved since the last step,
    /// as the step itself does first (for a query that must see a move made in this step).
    void SyncTransforms();
    /// One physics step of DT seconds: sync, step, poses, contacts (FixedStep runs it with the
    /// physics step length).
    void Simulate(float dt);
    void FixedStep() override;

    /// Rigid bodies in the world, and colliders registered (enabled on active objects; one
    /// marked for destruction counts until it is freed).
    int BodyCount() const;
    int ColliderCount() const;

    detail::PhysicsWorld& world() { return *world_; }

private:
    Engine& engine_;
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
