/*
 * Animates one vehicle part through a small state machine. Update runs the step of the current
 * mode on each frame, while the vehicle controller sets the mode from outside and calls Landing on
 * grounded physics steps. A landing passes through Landing mode for one Update and then returns to
 * Normal. Placement is measured from centerPoint, so Start has to record it before the part is
 * first moved.
 */
#include "vehicle/SpriteAnimator.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

std::span<const char* const> EnumNames(SpriteAnimator::Mode) {
    static constexpr const char* kNames[] = {"Idle", "Normal", "Jump", "Landing"};
    return kNames;
}

engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto length = [](engine::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    float la = length(a), lb = length(b);
    auto lerp = [&] { return a + (b - a) * t; };
    // A vector of almost no length has no direction, and dividing by its length would give useless
    // values.
    if (la < 1e-6f || lb < 1e-6f) return lerp();
    engine::Vec3 ua = a * (1.0f / la), ub = b * (1.0f / lb);
    // Rounding can carry the product of two unit vectors slightly past 1, where acos returns NaN.
    float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
    float theta = std::acos(dot);
    float s = std::sin(theta);
    // Nearly parallel (or opposite) directions have no unique arc: interpolate straight.
    if (s < 1e-4f) return lerp();
    // The two weights keep the direction at unit length: halfway through a right angle both are
    // about 0.707. The length is then blended separately.
    engine::Vec3 dir = ua * (std::sin((1.0f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
    return dir * (la + (lb - la) * t);
}

void SpriteAnimator::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "m_DustPrefab", m_DustPrefab);
    engine::Field(v, "m_GroundCheck", m_GroundCheck);
    engine::Field(v, "DustGroundPositions", DustGroundPositions);
    engine::Field(v, "m_WhatIsGround", m_WhatIsGround);
    engine::Field(v, "sprites", sprites);
    engine::Field(v, "animationTime", animationTime);
    engine::Field(v, "parent", parent);
    engine::Field(v, "maxYoffset", maxYoffset);
    engine::Field(v, "minYoffset", minYoffset);
    engine::Field(v, "initialOffset", initialOffset);
    engine::Field(v, "mode", mode);
}

void SpriteAnimator::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    current = 0;
    lastTimeUpdated = 0.0f;
    centerPoint = transform().localPosition;
    verticalPosition = initialOffset;
}

void SpriteAnimator::Update() {
    switch (mode) {
        case Mode::Idle:
            IdleMode();
            break;
        case Mode::Normal:
            NormalMode();
            break;
        case Mode::Jump:
            JumpMode();
            break;
        case Mode::Landing:
            LandingMode();
            break;
    }
}

void SpriteAnimator::Jump() {
    mode = Mode::Jump;
    JumpTime = time().Now();
}

void SpriteAnimator::StartEngine() { mode = Mode::Normal; }

void SpriteAnimator::StopEngine() { mode = Mode::Idle; }

engine::Vec3 SpriteAnimator::RestWorldPosition() const {
    engine::GameObject* body = parent.get();
    if (!body) body = gameObject().parent();
    engine::Vec3 base = body ? body->transform().position() : engine::Vec3{};
    return base + centerPoint;
}

void SpriteAnimator::PlaceAt(float offset) {
    transform().SetPosition(RestWorldPosition() + engine::Vec3{0.0f, offset, 0.0f});
}

bool SpriteAnimator::AdvanceFrame() {
    lastTimeUpdated += time().deltaTime;
    if (lastTimeUpdated <= animationTime) return false;
    // The surplus time is dropped, so even a long frame advances by one sprite only.
    lastTimeUpdated = 0.0f;
    current += 1;
    // With no sprites the index also returns to 0, and ShowSprite then rejects it.
    if (current >= static_cast<int>(sprites.size())) current = 0;
    ShowSprite(current);
    return true;
}

void SpriteAnimator::ShowSprite(int index) {
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer || index < 0 || index >= static_cast<int>(sprites.size())) return;
    renderer->SetSprite(sprites[static_cast<size_t>(index)]);
}

void SpriteAnimator::IdleMode() { PlaceAt(verticalPosition + 0.1f); }

void SpriteAnimator::NormalMode() {
    // The ground is probed only when the sprite changes, so an animationTime of 0.1 allows at most
    // ten following steps per second.
    if (AdvanceFrame()) UpdatePosition();
}

void SpriteAnimator::JumpMode() {
    // IdleMode reads this value, so a part whose engine stops in mid-jump rests from the jump
    // offset.
    verticalPosition = minYoffset;
    PlaceAt(minYoffset + 0.2f);
    AdvanceFrame();
}

void SpriteAnimator::LandingMode() {
    UpdatePosition();
    mode = Mode::Normal;
}

void SpriteAnimator::UpdatePosition() {
    engine::GameObject* probe = m_GroundCheck.get();
    if (!probe) return;
    engine::Transform& t = transform();
    engine::Physics2D* physics = engine::Physics2D::In(engine());
    engine::RaycastHit2D hit;
    if (physics) hit = physics->Raycast(probe->transform().position().xy(), {0.0f, -1.0f}, 2.5f, m_WhatIsGround);
    // Nearer ground gives a higher target: a hit at 0.5 gives 0.2, which a part resting at 0
    // follows. A hit at 1.5 gives -0.8, beyond the tolerance of 0.5, and the part goes back to
    // rest.
    float target = 0.7f - hit.distance;
    if (hit && std::fabs(target - centerPoint.y) < GroundTolerance()) {
        engine::Vec3 goal{centerPoint.x, target, t.localPosition.z};
        // With a fixed step of 0.02 seconds the factor is 0.4, so each call covers part of the way
        // and smooths out bumps.
        t.localPosition = Slerp(t.localPosition, goal, 20.0f * time().fixedDeltaTime);
    } else {
        t.localPosition = centerPoint;
    }
}

void SpriteAnimator::Landing() {
    // Grounded steps right after takeoff would otherwise end the jump at once. With a delay of
    // 0.5, a jump begun at 10.0 can land only after 10.5.
    if (mode != Mode::Jump || !(time().Now() > JumpTime + JumpDelay)) return;
    mode = Mode::Landing;
    verticalPosition = maxYoffset;
    PlaceAt(maxYoffset);
    const engine::ObjectTemplate* dust = m_DustPrefab.get();
    if (!dust) return;
    for (const engine::ObjectLink& at : DustGroundPositions) {
        engine::GameObject* spot = at.get();
        if (!spot) continue;
        engine().Spawn(dust, spot->transform().position(), 0.0f);
    }
}
