/*
 * Sorts each contact by the components of the other object: Player and Damage pass the hit to the
 * vehicle, and Disable marks a shot, which alone can score. Unlike the bunker, this object keeps
 * no damage state, so the same rules apply to every contact.
 */
#include "hazards/CollisionHandler.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "hazards/AchievementSteps.h"
#include "hazards/Damage.h"
#include "hazards/Disable.h"
#include "hazards/ExplosionEffect.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "vehicle/Player.h"

void CollisionHandler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "explosionPrefab", explosionPrefab);
    engine::Field(v, "score", score);
    engine::Field(v, "soundName", soundName);
    engine::Field(v, "destroyWhenHit", destroyWhenHit);
    engine::Field(v, "achievementNames", achievementNames);
}

void CollisionHandler::Start() { gameManager = engine().Get<Regolith::GameManager>(); }

void CollisionHandler::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void CollisionHandler::OnContact(engine::GameObject& other) {
    if (Player* player = other.GetComponent<Player>()) player->OnHit();
    if (Damage* part = other.GetComponent<Damage>()) part->OnHit();

    if (Disable* shot = other.GetComponent<Disable>()) {
        shot->OnHit();
        // A shot's explosion is spawned at this object's own position and rotation, while the
        // other branch also passes on what was hit.
        if (!explosionPrefab.empty()) engine().Spawn(explosionPrefab, transform().position(), transform().rotation());
        // The object lives until the end of the frame, so the lines below may still use its
        // members.
        if (destroyWhenHit) engine().Destroy(&gameObject());
        if (!gameManager) gameManager = engine().Get<Regolith::GameManager>();
        // Achievements advance only when the controller accepts the points.
        if (gameManager && gameManager->ScoreChanged(score)) incrementAchievements();
    } else {
        // Leaves before the explosion and the sound, but after the vehicle has taken its hit.
        if (gameObject().CompareTag("Enemy")) return;
        ExplosionEffect::ExplodeAgainst(explosionPrefab, transform(), other.transform());
        if (destroyWhenHit) engine().Destroy(&gameObject());
    }

    if (!soundName.empty() && engine().Get<AudioManager>()) engine().Get<AudioManager>()->Play(soundName);
}

void CollisionHandler::incrementAchievements() { AchievementSteps::Increment(engine(), achievementNames); }
