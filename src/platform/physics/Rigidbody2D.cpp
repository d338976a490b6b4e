/*
 * Keeps a rigid body's settings and gives access to its motion, whether or not it is being
 * simulated. While record_ is set, velocity and pose are read from the Box2D body; otherwise they
 * come from the stored velocities and the transform. The world applies the stored velocities on
 * entry and saves the current ones on removal, so motion survives disabling and enabling again.
 * Angles are in degrees here and in radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/io/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

// A pending force is not copied, and velocity_ holds the last value set or saved rather than the
// current Box2D velocity.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), def_(other.def_), velocity_(other.velocity_), angularVelocity_(other.angularVelocity_) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::Reflect(FieldVisitor& v) {
    Field(v, "bodyType", def_.bodyType);
    Field(v, "mass", def_.mass);
    Field(v, "gravityScale", def_.gravityScale);
    Field(v, "fixedRotation", def_.fixedRotation);
    Field(v, "drag", def_.drag);
    Field(v, "angularDrag", def_.angularDrag);
    Field(v, "bullet", def_.bullet);
}

void Rigidbody2D::OnEnable() {
    // The negated test also catches NaN, which mass <= 0 would let through. It comes before the
    // record_ check so that a body brought in early by a collider gets its stored mass corrected
    // too.
    if (!(def_.mass > 0.0f)) {
        Log::Warningf("Rigidbody2D on {}: mass must be above 0, not {}; using 1", gameObject().name, def_.mass);
        def_.mass = 1.0f;
    }
    if (record_) return;  // a collider of the same spawn brought it in already
    if (Physics2D* physics = Physics2D::In(engine())) physics->world().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    def_.bodyType = type;
    // ApplySettings pushes the whole of def_, recomputes the mass data and wakes the body.
    if (world_) world_->ApplySettings(*this);
}

void Rigidbody2D::SetMass(float mass) {
    if (!(mass > 0.0f)) {
        Log::Warningf("Rigidbody2D on {}: mass must be above 0, not {}", gameObject().name, mass);
        return;
    }
    def_.mass = mass;
    if (world_) world_->ApplySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    def_.gravityScale = scale;
    if (world_) world_->ApplySettings(*this);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    def_.fixedRotation = fixed;
    if (world_) world_->ApplySettings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!record_) return velocity_;
    b2Vec2 v = record_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (record_) record_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
    return record_ ? record_->body->GetAngularVelocity() / kDegToRad : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (record_) record_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (def_.bodyType != RigidbodyType2D::Dynamic) return;
    // Outside the world, forces add up in pendingForce_ until AddBody applies them, while an
    // impulse changes the stored velocity at once: (6, 0) on a mass of 2 adds (3, 0).
    if (!record_) {
        if (mode == ForceMode2D::Force)
            pendingForce_ = pendingForce_ + force;
        else
            velocity_ = velocity_ + force * (1.0f / def_.mass);
        return;
    }
    b2Vec2 f(force.x, force.y);
    if (mode == ForceMode2D::Force)
        record_->body->ApplyForceToCenter(f, true);
    else
        record_->body->ApplyLinearImpulseToCenter(f, true);
}

Vec2 Rigidbody2D::position() const {
    if (!record_) return transform().position().xy();
    b2Vec2 p = record_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return record_ ? record_->body->GetAngle() / kDegToRad : transform().rotation(); }

bool Rigidbody2D::IsAwake() const { return record_ && record_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (record_) record_->body->SetAwake(true);
}

bool Rigidbody2D::IsSimulated() const { return record_ != nullptr; }

}  // namespace engine
