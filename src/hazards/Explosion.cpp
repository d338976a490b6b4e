/*
 * Plays a sprite sequence on frame time and ends or restarts it. Start resets the counters and
 * records the place to bob around; Update then waits out the pause, adds up frame time and steps
 * the frame index, calling Bob after a step that showed a new sprite. Running past the last sprite
 * either destroys the object or sets a new pause. SetOwner ties a loop to another object and may
 * be called before Start, which leaves the owner alone.
 */
#include "hazards/Explosion.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

void Explosion::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "sprites", sprites);
    engine::Field(v, "animationTime", animationTime);
    engine::Field(v, "parent", parent);
    engine::Field(v, "maxYoffset", maxYoffset);
    engine::Field(v, "minYoffset", minYoffset);
    engine::Field(v, "verticalSpeed", verticalSpeed);
    engine::Field(v, "initialOffset", initialOffset);
    engine::Field(v, "loop", loop);
    engine::Field(v, "updatePosition", updatePosition);
    engine::Field(v, "delayTime", delayTime);
    engine::Field(v, "randomDelay", randomDelay);
}

void Explosion::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    current = 0;
    lastTimeUpdated = 0.0f;
    currentVerticalSpeed = verticalSpeed;
    verticalPosition = initialOffset;
    centerPoint = transform().localPosition;
    delay = delayTime;
}

void Explosion::Update() {
    const float dt = time().deltaTime;
    delay -= dt;
    if (delay > 0.0f) return;
    lastTimeUpdated += dt;
    // Time beyond the limit is dropped at the reset below: at 0.04 s per rendered frame and an
    // animationTime of 0.1, the step comes on the third frame (0.12) and counting restarts from 0.
    if (lastTimeUpdated <= animationTime) return;

    current += 1;
    lastTimeUpdated = 0.0f;
    if (current >= static_cast<int>(sprites.size())) {
        // The owner is looked at only here, at the end of a pass, so a loop whose owner has gone
        // still plays its remaining sprites.
        if (!loop || (owned && !owner)) {
            engine().Destroy(&gameObject());
            return;
        }
        // The last frame stays up through the pause; the next one shown is the second.
        current = 0;
        delay = randomDelay ? random().Range(0.0f, delayTime) : delayTime;
        return;
    }
    if (engine::SpriteRenderer* renderer = spriteRenderer.get()) renderer->SetSprite(sprites[current]);
    if (updatePosition) Bob();
}

void Explosion::SetOwner(engine::GameObject& o) {
    // The flag is needed beside the reference: an empty owner alone could mean either that none
    // was given or that it is gone.
    owner = &o;
    owned = true;
}

void Explosion::Bob() {
    verticalPosition += currentVerticalSpeed;
    // Clamping before reversing keeps the next step inside the bounds. With an upper bound of 0.2
    // and a step of 0.15, an offset of 0.1 becomes 0.25, is cut to 0.2, and the next frame change
    // gives 0.05.
    if (verticalPosition > maxYoffset) {
        verticalPosition = maxYoffset;
        currentVerticalSpeed = -currentVerticalSpeed;
    }
    if (verticalPosition < minYoffset) {
        verticalPosition = minYoffset;
        currentVerticalSpeed = -currentVerticalSpeed;
    }
    // The bob is about the place the object started at within its parent, so an effect attached
    // to a moving vehicle bobs along with it.
    transform().localPosition = centerPoint + engine::Vec3{0.0f, verticalPosition, 0.0f};
}
