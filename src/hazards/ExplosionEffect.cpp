#include "hazards/ExplosionEffect.h"

#include "platform/Engine.h"

void ExplosionEffect::Reflect(engine::FieldVisitor& v) { engine::Field(v, "effectPrefab", effectPrefab); }

void ExplosionEffect::SetEffect(engine::Transform& t, engine::Transform& parent) {
    engine().Spawn(effectPrefab, t.position(), t.rotation(), &parent.gameObject());
}
