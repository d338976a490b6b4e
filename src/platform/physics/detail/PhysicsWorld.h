#pragma once
// The Box2D side of Physics2D: the b2World, the records tying bodies and fixtures to components,
// the transform sync, the contact queue and the queries. Only platform sources include this.
#include "platform/core/Component.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace engine::detail {

/// An object's place relative to an ancestor (or the world): position, rotation in degrees and
/// scale, composed from the local transforms in one walk up the parents.
struct Pose {
    float x = 0.0f, y = 0.0f;
    float angle = 0.0f;  // degrees
    float sx = 1.0f, sy = 1.0f;
    bool operator==(const Pose&) const = default;
};
/// OBJECT's pose in the frame of ANCESTOR (the world when null or not an ancestor).
Pose PoseOf(const GameObject& object, const GameObject* ancestor = nullptr);

/// A collider's shape in the frame of the Box2D body that carries it.
struct Geometry {
    float cx = 0.0f, cy = 0.0f;
    float angle = 0.0f;            // radians
    float a = 0.0f, b = 0.0f;      // half extents, or the radius and 0
    float bsx = 1.0f, bsy = 1.0f;  // the body object's world scale it was made for
    bool circle = false;
    bool operator==(const Geometry&) const = default;
};

struct ColliderRecord;

struct BodyRecord {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    Pose pose;                                  // the object's world pose as last synced or written
    float bodyX = 0, bodyY = 0, bodyAngle = 0;  // the b2Body pose we last set or wrote back
    std::vector<ColliderRecord*> colliders;
    size_t index = 0;
};

struct ColliderRecord {
    Collider2D* component = nullptr;
    BodyRecord* owner = nullptr;  // the rigid body carrying it; null: static on its own holder
    b2Body* holder = nullptr;     // the static body of a collider without a rigid body
    b2Fixture* fixture = nullptr;
    Pose pose;  // holder: the object's world pose; on a body: its pose in the body object's
                // local frame (identity on the body's own object)
    Geometry geometry;
    int layer = 0;
    size_t index = 0;
};

/// A contact found during a step, kept until it is delivered after it.
struct ContactEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider2D> a, b;
    unsigned entryA = 0, entryB = 0;  // the colliders' world entries when it happened
    Vec2 point, normal;               // normal from A to B
    Vec2 velocityA, velocityB;
};

class PhysicsWorld final : public b2ContactListener {
public:
    PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // ---- membership (called by the components) ----
    /// Puts RB in the world (no-op when it is there); colliders below it move onto it.
    BodyRecord* AddBody(Rigidbody2D& rb);
    /// Takes RB out; its colliders that stay in the world move to the next body above or become static.
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    /// The collider's size, radius or offset changed: the shape is changed in place.
    void UpdateShape(Collider2D& c);
    /// The trigger flag or material changed: the fixture is made again.
    void RebuildFixture(Collider2D& c);
    /// Type, mass, gravity scale, rotation lock, damping or bullet flag changed.
    void ApplySettings(Rigidbody2D& rb);

    // ---- the step ----
    void SyncTransforms();
    void Step(float dt, int velocityIterations, int positionIterations);
    void WritePoses();
    void DeliverContacts();

    // ---- queries ----
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const;
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const;
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask, bool firstOnly) const;

    b2World& b2() { return world_; }
    int BodyCount() const { return static_cast<int>(bodies_.size()); }
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    BodyRecord* NearestBody(const GameObject& from, const Rigidbody2D* exclude);
    void Attach(ColliderRecord& r, const Rigidbody2D* exclude = nullptr);
    void Detach(ColliderRecord& r, bool silent);
    void MakeFixture(ColliderRecord& r);
    Geometry ComputeGeometry(const ColliderRecord& r) const;
    void ApplyMass(BodyRecord& r);
    void Teleport(b2Body* body, const Pose& pose);
    void WakeOverlapping(b2Fixture& fixture);
    b2Filter FilterFor(int layer) const;
    void Push(ContactEvent::Kind kind, b2Contact* contact);

    Engine& engine_;
    const LayerTable& layers_;
    b2World world_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<ContactEvent> events_;
    int silent_ = 0;  // >0 while contacts end without exits
};

}  // namespace engine::detail
