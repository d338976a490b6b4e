/*
 * Turns a hit into a death, with the event raised first, then the object removed and its explosion
 * and sound left behind.
 */
#include "vehicle/Player.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void Player::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "undead", undead);
    engine::Field(v, "soundName", soundName);
    engine::Field(v, "explosionPrefab", explosionPrefab);
}

void Player::Start() { active = true; }

void Player::OnHit() {
    if (active && !undead) Die();
}

void Player::Die() {
    // The handlers still find this vehicle in the scene and may unsubscribe from it.
    deathEvent.Raise();
    // Removal waits for the end of the frame, so the transform can still place the explosion
    // below.
    engine().Destroy(&gameObject());
    if (!explosionPrefab.empty())
        engine().Spawn(explosionPrefab, transform().position(), transform().rotation(), explosionParent.get());
    if (engine().Get<AudioManager>() && !soundName.empty()) engine().Get<AudioManager>()->Play(soundName);
}
