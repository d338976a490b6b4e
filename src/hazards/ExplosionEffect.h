#pragma once
// On an explosion template: the effect (smoke, flames) that is attached to the thing that was
// hit, so that it moves with it.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {
class Transform;
}

class ExplosionEffect : public engine::Component {
public:
    ExplosionEffect() = default;
    ExplosionEffect(const ExplosionEffect&) = default;

    engine::TemplateRef effectPrefab;  ///< scene: the effect

    void Reflect(engine::FieldVisitor& v) override;
    /// Spawns the effect at T's world position and rotation as a child of PARENT.
    void SetEffect(engine::Transform& t, engine::Transform& parent);

    /// The explosion of something hit by a non-shot: EXPLOSION (if set) spawned at AT's world
    /// position and rotation, whose effect (if it has one) sticks to the object that hit, HITTER.
    static void ExplodeAgainst(const engine::TemplateRef& explosion, engine::Transform& at, engine::Transform& hitter);
};
