/*
 * Forwards a hit on a vehicle part to the linked Player.
 */
#include "hazards/Damage.h"

#include "platform/core/GameObject.h"
#include "vehicle/Player.h"

void Damage::Reflect(engine::FieldVisitor& v) { engine::Field(v, "player", player); }

void Damage::OnHit() {
    if (Player* p = player.get()) p->OnHit();
}
