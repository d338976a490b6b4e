/*
 * Drives an enemy at a constant velocity and ties its sound to its being enabled.
 */
#include "hazards/EnemyMovement.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

void EnemyMovement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "movement", movement);
    engine::Field(v, "soundName", soundName);
}

void EnemyMovement::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (engine().Get<AudioManager>() && !soundName.empty()) engine().Get<AudioManager>()->Play(soundName);
}

void EnemyMovement::Update() {
    // Set anew every frame, so collisions and gravity cannot change the speed for long.
    if (engine::Rigidbody2D* body = rb.get()) body->SetVelocity({movement.x, movement.y});
}

void EnemyMovement::OnDisable() {
    // Before Start this object has played nothing, so there is no sound of its own to stop.
    if (IsStarted() && engine().Get<AudioManager>() && !soundName.empty())
        engine().Get<AudioManager>()->Stop(soundName);
}
