#include "hazards/EnemyMovement.h"

#include "audio/AudioManager.h"
#include "platform/core/Reflect.h"

void EnemyMovement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "movement", movement);
    engine::Field(v, "soundName", soundName);
}

void EnemyMovement::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (AudioManager::instance && !soundName.empty()) AudioManager::instance->Play(soundName);
}

void EnemyMovement::Update() {
    if (engine::Rigidbody2D* body = rb.get()) body->SetVelocity({movement.x, movement.y});
}

void EnemyMovement::OnDisable() {
    if (IsStarted() && AudioManager::instance && !soundName.empty()) AudioManager::instance->Stop(soundName);
}
