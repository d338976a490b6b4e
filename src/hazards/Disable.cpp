/*
 * Removes a shot when it expires or hits something.
 */
#include "hazards/Disable.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

void Disable::Reflect(engine::FieldVisitor& v) { engine::Field(v, "lifeTime", lifeTime); }

// A lifeTime of 10 started at game time 25 becomes 35.
void Disable::Start() { lifeTime += time().Now(); }

void Disable::Update() {
    if (lifeTime < time().Now()) engine().Destroy(&gameObject());
}

void Disable::OnHit() { engine().Destroy(&gameObject()); }
