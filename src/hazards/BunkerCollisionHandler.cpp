/*
 * Handles contacts of an object that needs two shots. destroyWhenHit is the state between them: it
 * starts false, is not read from the scene, and the first shot sets it. Every contact goes through
 * OnContact, which hits the vehicle first, then treats a shot or another body, and finally plays
 * the sound.
 */
#include "hazards/BunkerCollisionHandler.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "hazards/AchievementSteps.h"
#include "hazards/Damage.h"
#include "hazards/Disable.h"
#include "hazards/ExplosionEffect.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "vehicle/Player.h"

void BunkerCollisionHandler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "explosionPrefab", explosionPrefab);
    engine::Field(v, "score", score);
    engine::Field(v, "soundName", soundName);
    engine::Field(v, "achievementNames", achievementNames);
    engine::Field(v, "normal", normal);
    engine::Field(v, "damaged", damaged);
    engine::Field(v, "ignoreColiderBoxWhenDamaged", ignoreColiderBoxWhenDamaged);
}

void BunkerCollisionHandler::Start() {
    gameManager = engine().Get<Regolith::GameManager>();
    // The damaged look has to start hidden, because OnContact reads its active state as proof that
    // the bunker is damaged.
    if (engine::GameObject* look = damaged.get()) look->SetActive(false);
}

void BunkerCollisionHandler::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void BunkerCollisionHandler::OnContact(engine::GameObject& other) {
    // Needs the damaged link: with the flag set but no such object, this never returns and a
    // second shot still destroys the bunker.
    if (ignoreColiderBoxWhenDamaged && damaged.get() && damaged.get()->activeSelf()) return;

    if (Player* player = other.GetComponent<Player>()) player->OnHit();
    if (Damage* part = other.GetComponent<Damage>()) part->OnHit();

    if (Disable* shot = other.GetComponent<Disable>()) {
        shot->OnHit();
        if (destroyWhenHit) {
            if (!explosionPrefab.empty())
                engine().Spawn(explosionPrefab, transform().position(), transform().rotation());
            // Destruction waits for the end of the frame, so the scoring and sound below can still
            // use this object.
            engine().Destroy(&gameObject());
        } else {
            destroyWhenHit = true;
            if (engine::GameObject* look = damaged.get()) look->SetActive(true);
            if (engine::GameObject* look = normal.get()) look->SetActive(false);
            if (ignoreColiderBoxWhenDamaged)
                if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
        }
        // Covers a contact that comes before Start has found the controller.
        if (!gameManager) gameManager = engine().Get<Regolith::GameManager>();
        // Each shot pays separately: with a score of 50, two counted shots give 100.
        if (gameManager && gameManager->ScoreChanged(score)) incrementAchievements();
    } else {
        if (gameObject().CompareTag("Enemy")) return;
        ExplosionEffect::ExplodeAgainst(explosionPrefab, transform(), other.transform());
        // Only shots set destroyWhenHit, so ramming an undamaged bunker spawns the explosion but
        // leaves it standing.
        if (destroyWhenHit) engine().Destroy(&gameObject());
    }

    if (engine().Get<AudioManager>()) engine().Get<AudioManager>()->Play(soundName);
}

void BunkerCollisionHandler::incrementAchievements() { AchievementSteps::Increment(engine(), achievementNames); }
