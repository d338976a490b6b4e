/*
 * Contacts set two flags that a reader polls: a crater's exit ends the jump request, while the
 * next Update ends the fire request, whoever has read it.
 */
#include "vehicle/AISensor.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

void AISensor::Start() {
    jump = false;
    fire = false;
}

void AISensor::Update() { fire = false; }

void AISensor::OnTriggerEnter2D(engine::Collider2D& other) {
    const engine::GameObject& o = other.gameObject();
    if (o.name == "Crater" || o.name == "GroundMine") jump = true;
    if (o.CompareTag("AITarget")) fire = true;
}

void AISensor::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().name == "Crater") jump = false;
}
