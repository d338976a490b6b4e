/*
 * Holds a collider's settings and passes changes to the physics world, which makes the Box2D
 * fixture from them. Enabling registers the collider, and the world then sets world_ and record_.
 * While world_ is null, setters only store values, to be read when the fixture is built. A new
 * shape is written into the existing fixture; a new trigger flag or material replaces the fixture.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/detail/PhysicsWorld.h"

#include <cmath>

namespace engine {

// The copy's world_ and record_ stay null, so it registers separately when enabled.
Collider2D::Collider2D(const Collider2D& other) : Component(other), def_(other.def_) {}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::Reflect(FieldVisitor& v) {
    Field(v, "isTrigger", def_.isTrigger);
    Field(v, "offset", def_.offset);
    Field(v, "friction", def_.friction);
    Field(v, "bounciness", def_.bounciness);
}

void Collider2D::OnEnable() {
    if (Physics2D* physics = Physics2D::In(engine())) physics->world().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (def_.isTrigger == trigger) return;
    def_.isTrigger = trigger;
    MaterialChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    def_.offset = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    def_.friction = friction;
    MaterialChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    def_.bounciness = bounciness;
    MaterialChanged();
}

void Collider2D::ShapeChanged() {
    if (world_) world_->UpdateShape(*this);
}

void Collider2D::MaterialChanged() {
    // Destroying the old fixture ends its contacts, so colliders still touching enter again at the
    // next step.
    if (world_) world_->RebuildFixture(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return record_ && record_->owner ? record_->owner->component : nullptr;
}

// A registered collider can lack a fixture: its body may have left first.
bool Collider2D::IsInWorld() const { return record_ && record_->fixture; }

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

void BoxCollider2D::Reflect(FieldVisitor& v) {
    Collider2D::Reflect(v);
    Field(v, "size", size_);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CircleCollider2D::Reflect(FieldVisitor& v) {
    Collider2D::Reflect(v);
    Field(v, "radius", radius_);
}

}  // namespace engine
