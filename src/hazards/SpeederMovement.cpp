/*
 * Flies a speeder through a pacing phase and a charge. Each Update first corrects the height and
 * the sprite, then sets one velocity from the world x position, the direction flag and the count
 * of paces. Once the count reaches maxLoop the speeder no longer turns back, and Attack takes
 * over.
 */
#include "hazards/SpeederMovement.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

void SpeederMovement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "sprites", sprites);
    engine::Field(v, "attackSprite", attackSprite);
    engine::Field(v, "movement", movement);
    engine::Field(v, "attackMovement", attackMovement);
    engine::Field(v, "spriteRenderer", spriteRenderer);
    engine::Field(v, "animationTime", animationTime);
    engine::Field(v, "layerMask", layerMask);
}

void SpeederMovement::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    maxLoop = random().Range(2, 4);
    lastTimeUpdated = 0.0f;
    current = 0;
}

void SpeederMovement::Update() {
    UpdateHeight();
    UpdateSprites();

    // With maxLoop 2 it turns back right of -14, turns forward left of -15 (loop 1), does both
    // once more (loop 2), and charges on passing -15. The gap between the two limits keeps it from
    // flipping direction on every frame.
    if (forward && loop < maxLoop && transform().position().x > kTurnBackX) forward = false;
    if (!forward) {
        if (loop < maxLoop && transform().position().x < kTurnForwardX) {
            forward = true;
            loop += 1;
        } else {
            // Returning here keeps the forward velocity at the end from replacing this one.
            SetVelocity(movement * -1.0f);
            return;
        }
    }
    if (loop == maxLoop && transform().position().x > kTurnForwardX) {
        Attack();
        return;
    }
    SetVelocity(movement);
}

void SpeederMovement::Attack() {
    SetVelocity(attackMovement);
    // UpdateSprites has already run in this frame, so the attack sprite appears on the next one.
    attack = true;
}

void SpeederMovement::UpdateHeight() {
    engine::Physics2D* physics = engine::Physics2D::In(engine());
    if (!physics) return;
    engine::Vec3 p = transform().position();
    std::vector<engine::RaycastHit2D> hits = physics->RaycastAll(p.xy(), {0.0f, -1.0f}, kGroundRayLength, layerMask);
    if (hits.empty()) return;
    // Relies on the hits being ordered nearest first. If that first hit is a trigger, ground
    // further down is not considered.
    const engine::RaycastHit2D& nearest = hits.front();
    if (nearest.collider->isTrigger()) return;
    // Gaps inside the band are left alone, so small bumps do not move the speeder: 1.2 stays,
    // while 0.4 is reset to 1.0, which lies inside the band.
    if (nearest.distance < kMinGap || nearest.distance > kMaxGap)
        transform().SetPosition({p.x, nearest.point.y + kHoverHeight, p.z});
}

void SpeederMovement::UpdateSprites() {
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (attack) {
        if (renderer) renderer->SetSprite(attackSprite);
        return;
    }
    lastTimeUpdated += time().deltaTime;
    if (lastTimeUpdated > animationTime) {
        lastTimeUpdated = 0.0f;
        current += 1;
        if (current >= static_cast<int>(sprites.size())) current = 0;
        if (renderer && !sprites.empty()) renderer->SetSprite(sprites[current]);
    }
}

void SpeederMovement::SetVelocity(engine::Vec3 v) {
    if (engine::Rigidbody2D* body = rb.get()) body->SetVelocity({v.x, v.y});
}
