/*
 * Wakes an attacker and times its shots. Start fixes the level and the zone width once,
 * OnTriggerEnter2D arms the component when a Player enters, and from then on Update decides when
 * to call Fire, which spawns the shot and sets it moving.
 */
#include "hazards/ShootOnPlayer.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "vehicle/Player.h"

#include <algorithm>

void ShootOnPlayer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "projectilePrefab", projectilePrefab);
    engine::Field(v, "muzzlePosition", muzzlePosition);
    engine::Field(v, "force", force);
    engine::Field(v, "shootTime", shootTime);
    engine::Field(v, "gameObjectAsParent", gameObjectAsParent);
}

void ShootOnPlayer::Start() {
    Regolith::GameManager* gm = engine().Get<Regolith::GameManager>();
    // Without a manager the level counts as 0. The cap also keeps the interval factor in Update at
    // 0.5 or more; at level 6 it would be 0.
    level = std::min(gm ? gm->gameLevel : 0, kMaxLevel);
    if (engine::BoxCollider2D* zone = GetComponent<engine::BoxCollider2D>()) {
        engine::Vec2 size = zone->size();
        // At level 3 a zone 8 wide becomes 2 wide; its height stays.
        zone->SetSize({size.x / static_cast<float>(level + 1), size.y});
    }
}

void ShootOnPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
    if (activated || !other.gameObject().GetComponent<Player>()) return;
    activated = true;
    TimeToFire = time().Now();
}

void ShootOnPlayer::Update() {
    if (!activated) return;
    if (!fired && shootTime == 0.0f) {
        Fire();
        fired = true;
    }
    if (shootTime > 0.0f && time().Now() >= TimeToFire) {
        Fire();
        // Counted from now rather than from the due time, so a slow frame does not cause a burst
        // of shots. With shootTime 2 the gap is 6 to 6.5 s at level 0 and 1 to 1.5 s at level 5.
        TimeToFire = time().Now() + shootTime * (3.0f - 0.5f * static_cast<float>(level)) + random().Range(0.0f, 0.5f);
    }
}

void ShootOnPlayer::Fire() {
    engine::GameObject* muzzle = muzzlePosition.get();
    if (!muzzle) return;
    engine::GameObject* parent = &gameObject();
    if (!gameObjectAsParent) {
        Regolith::GameManager* gm = engine().Get<Regolith::GameManager>();
        // A shot placed here is not a child of the attacker, so it does not move along with it.
        // Without a manager it is spawned with no parent.
        parent = gm ? &gm->gameObject() : nullptr;
    }
    engine::GameObject* shot =
        engine().Spawn(projectilePrefab, muzzle->transform().position(), muzzle->transform().rotation(), parent);
    if (!shot) return;
    // The velocity is passed as it stands, not turned by the muzzle's rotation.
    if (engine::Rigidbody2D* body = shot->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({force.x, force.y});
}
