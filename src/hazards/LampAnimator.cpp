/*
 * Adds up frame time and moves the renderer on by one sprite whenever the limit is passed,
 * wrapping at the end.
 */
#include "hazards/LampAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

void LampAnimator::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "sprites", sprites);
    engine::Field(v, "animationTime", animationTime);
}

void LampAnimator::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    current = 0;
    lastTimeUpdated = 0.0f;
}

void LampAnimator::Update() {
    lastTimeUpdated += time().deltaTime;
    // Without the test for an empty list, the lookup below would index a sprite that does not
    // exist.
    if (lastTimeUpdated <= animationTime || sprites.empty()) return;
    current += 1;
    lastTimeUpdated = 0.0f;
    if (current >= static_cast<int>(sprites.size())) current = 0;
    if (engine::SpriteRenderer* renderer = spriteRenderer.get()) renderer->SetSprite(sprites[current]);
}
