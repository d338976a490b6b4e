/*
 * Turns a contact into a blow-up. The collision callback passes the other object to OnContact,
 * which tells a vehicle by its Player component and a shot by its Disable component; only a shot
 * leads on to the explosion, rubble, score and sound.
 */
#include "hazards/ExplosionHandler.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "hazards/Disable.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "vehicle/Player.h"

void ExplosionHandler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "explosionPrefab", explosionPrefab);
    engine::Field(v, "offset", offset);
    engine::Field(v, "effect", effect);
    engine::Field(v, "score", score);
    engine::Field(v, "soundName", soundName);
    engine::Field(v, "destroyWhenHit", destroyWhenHit);
}

void ExplosionHandler::Start() { gameManager = engine().Get<Regolith::GameManager>(); }

void ExplosionHandler::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void ExplosionHandler::OnContact(engine::GameObject& other) {
    // There is no return here, so an object with both components is handled as a vehicle and as a
    // shot.
    if (Player* player = other.GetComponent<Player>()) player->OnHit();
    Disable* shot = other.GetComponent<Disable>();
    if (!shot) return;

    // Read before OnHit, so nothing that call does to the shot can shift the explosion. The offset
    // is added in world axes, unaffected by either object's rotation.
    const engine::Vec3 at = other.transform().position() + offset;
    shot->OnHit();
    if (!explosionPrefab.empty()) engine().Spawn(explosionPrefab, at, transform().rotation());
    if (engine::GameObject* rubble = effect.get()) rubble->SetActive(true);
    gameObject().SetActive(false);
    // The steps below still read this component's fields, so they depend on the object staying in
    // memory until this method returns.
    if (destroyWhenHit) engine().Destroy(&gameObject());

    // Covers a contact that comes before Start, or a Start that found no manager.
    if (!gameManager) gameManager = engine().Get<Regolith::GameManager>();
    if (gameManager) gameManager->ScoreChanged(score);
    if (!soundName.empty() && engine().Get<AudioManager>()) engine().Get<AudioManager>()->Play(soundName);
}
