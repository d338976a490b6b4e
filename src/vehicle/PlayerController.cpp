/*
 * Turns steering, jump and fire requests into velocities, forces and spawned shots. Awake caches
 * the body and the jump push that the later steps rely on. FixedUpdate refreshes m_Grounded, and
 * Move reads it to decide whether the vehicle may steer or jump. Move also stamps lastJumpTime,
 * from which FixedUpdate knows how long to sustain the push. Shot and jump spacing run on real
 * time, while the gun cools on game time.
 */
#include "vehicle/PlayerController.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "vehicle/SpriteAnimator.h"

#include <algorithm>

namespace {
void PlaySound(engine::Engine& engine, const std::string& name) {
    if (name.empty()) return;
    if (engine.Get<AudioManager>()) engine.Get<AudioManager>()->Play(name);
}
}  // namespace

void PlayerController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "m_MaxSpeed", m_MaxSpeed);
    engine::Field(v, "m_JumpForce", m_JumpForce);
    engine::Field(v, "m_AirControl", m_AirControl);
    engine::Field(v, "m_WhatIsGround", m_WhatIsGround);
    engine::Field(v, "minPositionX", minPositionX);
    engine::Field(v, "maxPositionX", maxPositionX);
    engine::Field(v, "fireRate", fireRate);
    engine::Field(v, "maxGunTemperature", maxGunTemperature);
    engine::Field(v, "m_ProjectileHorizontalPrefab", m_ProjectileHorizontalPrefab);
    engine::Field(v, "m_ProjectileVerticalPrefab", m_ProjectileVerticalPrefab);
    engine::Field(v, "m_FrontMuzzle", m_FrontMuzzle);
    engine::Field(v, "m_TopMuzzle", m_TopMuzzle);
    engine::Field(v, "m_ProjectileForce", m_ProjectileForce);
    engine::Field(v, "m_ProjectileRange", m_ProjectileRange);
    engine::Field(v, "jumpSoundName", jumpSoundName);
    engine::Field(v, "fireSoundName", fireSoundName);
    engine::Field(v, "wheelAnimators", wheelAnimators);
}

void PlayerController::Awake() {
    m_GroundCheck = gameObject().FindChild("GroundCheck");
    m_Rigidbody2D = GetComponent<engine::Rigidbody2D>();
    // Computed once, so m_JumpForce must hold its final value before Awake for the push to use it.
    jumpForce = {0.0f, m_JumpForce};
    speed = {0.0f, 0.0f};
}

void PlayerController::CheckGround() {
    m_Grounded = false;
    engine::GameObject* check = m_GroundCheck.get();
    engine::Physics2D* physics = engine::Physics2D::In(engine());
    if (!check || !physics) return;
    for (engine::Collider2D* c :
         physics->OverlapCircleAll(check->transform().position().xy(), k_GroundedRadius, m_WhatIsGround)) {
        // Colliders on this object and triggers are skipped; counting them as ground could allow a
        // jump in mid-air.
        if (&c->gameObject() != &gameObject() && !c->isTrigger()) m_Grounded = true;
    }
}

void PlayerController::FixedUpdate() {
    CheckGround();
    if (m_Grounded)
        for (auto& link : wheelAnimators)
            if (SpriteAnimator* a = link.get()) a->Landing();

    // A jump that has not lifted the vehicle yet (the push of the step it started in may not be
    // in the velocity until that step is over) is pushed again for its first tenth of a second.
    // Before the first jump there is nothing to sustain, however early in the run this is.
    engine::Rigidbody2D* body = m_Rigidbody2D.get();
    if (body && lastJumpTime > 0.0f && time().Real() < lastJumpTime + kJumpSustainTime &&
        body->velocity().y <= kJumpSustainMaxRise)
        body->AddForce(jumpForce);
}

void PlayerController::Update() {
    // The clamp below ends at exactly 0, so a cold gun stops here and raises no event on each
    // frame.
    if (gunTemperature == 0.0f) return;
    gunTemperature = std::max(gunTemperature - fireCooldown * time().deltaTime, 0.0f);
    gunTemperatureChangeEvent.Raise(gunTemperature);
}

void PlayerController::Move(float move, bool /*crouch*/, bool jump) {
    if (!m_Started) return;

    // A press is served in the call that brings it or in the next four, so one made just before
    // touchdown still jumps. The counter starts at 5, stands at 1 after four calls without a jump,
    // and the fifth such call drops the request. A further press while one is pending does not
    // refill it.
    if (jumpPressed && !jump) jumpTryCounter -= 1;
    if (jumpTryCounter <= 0) jumpPressed = false;
    if (!jumpPressed && jump) {
        jumpTryCounter = kJumpTries;
        jumpPressed = true;
    }

    engine::Rigidbody2D* body = m_Rigidbody2D.get();
    if ((m_Grounded || m_AirControl) && body) {
        float x = transform().position().x;
        // Steering back into the band is always allowed.
        if (move > 0.0f && x > maxPositionX) move = 0.0f;
        if (move < 0.0f && x < minPositionX) move = 0.0f;
        // The vertical speed is read back from the body, so steering does not cancel a rise or a
        // fall.
        speed = {m_MaxSpeed * move, body->velocity().y};
        body->SetVelocity(speed);
        // In a band from 0 to 10, an x of 2.5 gives 0.25. The two edges must differ, since their
        // distance is the divisor.
        speedChangeEvent.Raise((x - minPositionX) / (maxPositionX - minPositionX));
        positionChangeEvent.Raise(x);
    } else if (body) {
        // In the air the vehicle keeps the speed it jumped with, but not past the band's edges:
        // a jump taken while backing off at the left edge used to carry it half out of the
        // picture, where it then stood until steered forward.
        float x = transform().position().x;
        engine::Vec2 v = body->velocity();
        if ((v.x < 0.0f && x < minPositionX) || (v.x > 0.0f && x > maxPositionX)) body->SetVelocity({0.0f, v.y});
    }

    // Just after takeoff the check circle can still touch the ground; the spacing keeps that from
    // granting a second jump. A request refused here stays pending until its tries run out.
    if (m_Grounded && jumpPressed && time().Real() > lastJumpTime + kJumpSpacing) {
        if (body) body->AddForce(jumpForce);
        // Cleared at once, so another Move before the next ground check neither jumps again nor
        // steers as if on the ground.
        m_Grounded = false;
        lastJumpTime = time().Real();
        PlaySound(engine(), jumpSoundName);
        jumpPressed = false;
        for (auto& link : wheelAnimators) {
            if (SpriteAnimator* a = link.get()) {
                a->mode = SpriteAnimator::Mode::Jump;
                // Game time, unlike lastJumpTime, because the animator's Landing compares it with
                // Now().
                a->JumpTime = time().Now();
            }
        }
    }
}

void PlayerController::FireShot(const engine::TemplateRef& prefab, const engine::ObjectLink& muzzle) {
    engine::GameObject* at = muzzle.get();
    engine::GameObject* shot = engine().Spawn(prefab.get());
    if (!shot || !at) return;
    shot->transform().SetPosition(at->transform().position());
    engine::Vec2 velocity = at->transform().forward() * m_ProjectileForce;
    if (auto* body = shot->GetComponentInChildren<engine::Rigidbody2D>()) body->SetVelocity(velocity);
    // The shot vanishes where its range ends (unless it hits something first).
    if (m_ProjectileForce > 0.0f) engine().Destroy(shot, std::max(m_ProjectileRange, 0.0f) / m_ProjectileForce);
}

void PlayerController::Fire() {
    // The temperature is tested before the shot's own heat is added, so the last shot may pass the
    // limit: at 99 of 100 the gun still fires and ends at 104.
    if (time().Real() < lastShootTime + fireRate || gunTemperature >= maxGunTemperature) return;
    FireShot(m_ProjectileHorizontalPrefab, m_FrontMuzzle);
    FireShot(m_ProjectileVerticalPrefab, m_TopMuzzle);
    PlaySound(engine(), fireSoundName);
    lastShootTime = time().Real();
    // Cooling takes off 5 per second, so at a fireRate of 0.5 each shot leaves a net gain of about
    // 2.5, and steady fire reaches a limit of 100 after some 40 shots.
    gunTemperature += 5.0f;
    gunTemperatureChangeEvent.Raise(gunTemperature);
}

void PlayerController::NewStage() {
    gunTemperature = 0.0f;
    gunTemperatureChangeEvent.Raise(gunTemperature);
}

void PlayerController::StartEngine() {
    for (auto& link : wheelAnimators)
        if (SpriteAnimator* a = link.get()) a->mode = SpriteAnimator::Mode::Normal;
    m_Started = true;
}

// The body keeps its present velocity; only Move stops changing it.
void PlayerController::StopEngine() {
    for (auto& link : wheelAnimators)
        if (SpriteAnimator* a = link.get()) a->mode = SpriteAnimator::Mode::Idle;
    m_Started = false;
}

VehicleStats PlayerController::GetVehicleStats() const {
    VehicleStats stats;
    stats.speed = m_MaxSpeed;
    stats.jump = m_JumpForce;
    stats.firePower = m_ProjectileForce;
    stats.fireRate = fireRate;
    stats.fireRange = m_ProjectileRange;
    return stats;
}

float PlayerController::CourseSpeedScale() const {
    // A speed of 5 gives 1 + 0.1 * 2 = 1.2. The cap of 1.3 holds from speed 6 upwards and the
    // floor of 0.8 from speed 1 downwards.
    return std::clamp(1.0f + kCourseSpeedGain * (m_MaxSpeed - kReferenceSpeed), kLeastCourseScale, kMostCourseScale);
}

// Speed gained is force times step over mass: 400 for 0.02 seconds on a mass of 1 gives 8. Without
// a body, or with a mass of 0, a mass of 1 is assumed so the division stays defined.
float PlayerController::JumpSpeed() const {
    const engine::Rigidbody2D* body = m_Rigidbody2D.get();
    const float mass = body && body->mass() > 0.0f ? body->mass() : 1.0f;
    return m_JumpForce * time().fixedDeltaTime / mass;
}

float PlayerController::Gravity() const {
    const engine::Rigidbody2D* body = m_Rigidbody2D.get();
    const engine::Physics2D* physics = engine::Physics2D::In(engine());
    // World gravity has a negative y when it pulls down, so the sign is turned to make a downward
    // pull positive.
    const float g = physics ? -physics->gravity().y : 9.81f;
    return g * (body ? body->gravityScale() : 1.0f);
}

float PlayerController::JumpHeight() const {
    const float g = Gravity();
    const float v = JumpSpeed();
    // The peak of a throw is v * v / 2g: a speed of 8 against 9.81 rises about 3.3 units. With no
    // downward pull there is no peak, and 0 is returned.
    return g > 0.0f ? v * v / (2.0f * g) : 0.0f;
}
