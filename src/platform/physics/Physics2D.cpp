/*
 * Connects the engine to a PhysicsWorld that it owns, converting gravity to and from Box2D vectors
 * and forwarding queries. The engine's fixed step runs Simulate, which carries transforms into
 * Box2D and the results back out.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(std::make_unique<detail::PhysicsWorld>(engine)) {}

// Defined here because destroying the unique_ptr needs the complete PhysicsWorld type.
Physics2D::~Physics2D() = default;

Physics2D* Physics2D::In(Engine& engine) { return engine.GetSystem<Physics2D>(); }

Vec2 Physics2D::gravity() const {
    b2Vec2 g = world_->b2().GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) { world_->b2().SetGravity(b2Vec2(gravity.x, gravity.y)); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    return world_->Raycast(origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    return world_->RaycastAll(origin, direction, distance, mask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
    return world_->OverlapCircleAll(center, radius, mask, false);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) const {
    // Passing true stops the query at the first overlap reported, which need not be the nearest.
    auto found = world_->OverlapCircleAll(center, radius, mask, true);
    return found.empty() ? nullptr : found.front();
}

void Physics2D::SyncTransforms() { world_->SyncTransforms(); }

// Poses are written before contacts are delivered, so hooks read transforms that already include
// this step's movement.
void Physics2D::Simulate(float dt) {
    world_->SyncTransforms();
    world_->Step(dt, 8, 3);
    world_->WritePoses();
    world_->DeliverContacts();
}

void Physics2D::FixedStep() { Simulate(engine_.time().fixedDeltaTime); }

int Physics2D::BodyCount() const { return world_->BodyCount(); }
int Physics2D::ColliderCount() const { return world_->ColliderCount(); }

}  // namespace engine
