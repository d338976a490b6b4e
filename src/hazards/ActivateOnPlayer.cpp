/*
 * Waits for the vehicle to touch a trigger, then spawns one obstacle or a row of them and pushes
 * each. Start finds the controller, which supplies both the level that sizes the row and the
 * parent of the copies.
 */
#include "hazards/ActivateOnPlayer.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "vehicle/Player.h"

void ActivateOnPlayer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "obstaclePrefab", obstaclePrefab);
    engine::Field(v, "obstaclePosition", obstaclePosition);
    engine::Field(v, "force", force);
    engine::Field(v, "multi", multi);
}

void ActivateOnPlayer::Start() {
    gameManager = engine().FindObjectOfType<Regolith::GameManager>();
    if (!obstaclePosition.get())
        engine::Log::Errorf("ActivateOnPlayer on {}: no obstaclePosition marker; the obstacle is released at the zone",
                            gameObject().name);
}

void ActivateOnPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only an object that itself carries Player sets off the zone, and only once.
    if (activated || !other.gameObject().GetComponent<Player>()) return;
    const engine::Vec2 push{force.x, force.y};
    if (multi) {
        const int level = gameManager ? gameManager->gameLevel : 0;
        // Integer division sizes the row: at level 5, 5 / 2 is 2, so i runs 0 to 2 and copies
        // appear 0, 3 and 6 units right of the marker.
        for (int i = 0; i <= level / 2; ++i) {
            engine::GameObject* copy = Spawn({kRowSpacing * static_cast<float>(i), 0.0f, 0.0f});
            if (!copy) continue;
            if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) body->AddForce(push);
            // The first body of the copy, root first: a root body is pushed twice, a body on a
            // child once.
            if (auto* body = copy->GetComponentInChildren<engine::Rigidbody2D>()) body->AddForce(push);
        }
    } else if (engine::GameObject* copy = Spawn({})) {
        if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) body->AddForce(push);
    }
    // Set even when a spawn gave nothing, so the zone does not try again.
    activated = true;
}

engine::GameObject* ActivateOnPlayer::Spawn(engine::Vec3 offset) {
    const engine::Transform& marker = obstaclePosition.get() ? obstaclePosition.get()->transform() : transform();
    // Without a controller the copies are spawned with no parent.
    engine::GameObject* parent = gameManager ? &gameManager->gameObject() : nullptr;
    return engine().Spawn(obstaclePrefab, marker.position() + offset, marker.rotation(), parent);
}
