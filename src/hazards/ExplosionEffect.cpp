/*
 * Links an explosion to a second effect carried by another object. ExplodeAgainst spawns the
 * explosion and, if that has an ExplosionEffect, calls SetEffect on the new instance, which spawns
 * effectPrefab under the carrier and makes the explosion the owner of its sequence.
 */
#include "hazards/ExplosionEffect.h"

#include "hazards/Explosion.h"
#include "platform/core/Engine.h"

void ExplosionEffect::Reflect(engine::FieldVisitor& v) { engine::Field(v, "effectPrefab", effectPrefab); }

void ExplosionEffect::SetEffect(engine::Transform& t, engine::Transform& parent) {
    engine::GameObject* effect = engine().Spawn(effectPrefab, t.position(), t.rotation(), &parent.gameObject());
    // A looping effect (smoke) lasts as long as this explosion, not as long as what carries it.
    if (auto* sequence = effect ? effect->GetComponent<Explosion>() : nullptr) sequence->SetOwner(gameObject());
}

void ExplosionEffect::ExplodeAgainst(const engine::TemplateRef& explosion, engine::Transform& at,
                                     engine::Transform& hitter) {
    if (explosion.empty()) return;
    // A static method has no object of its own, so the engine comes from the object at the place
    // of the hit.
    engine::Engine& e = at.gameObject().engine();
    if (engine::GameObject* spawned = e.Spawn(explosion, at.position(), at.rotation()))
        if (auto* effect = spawned->GetComponent<ExplosionEffect>()) effect->SetEffect(at, hitter);
}
