#pragma once
// An object that blows up when shot (a rock, a boulder): the vehicle running into it is hit;
// a shot vanishes, an explosion appears at the shot (plus `offset`), the `effect` object is
// switched on (rubble left behind), this object is switched off (and destroyed when
// destroyWhenHit), `score` points are offered and the sound plays. Other contacts do nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <string>

namespace Regolith {
class GameManager;
}
namespace engine {
class GameObject;
}

class ExplosionHandler : public engine::Component {
public:
    ExplosionHandler() = default;
    ExplosionHandler(const ExplosionHandler&) = default;

    engine::TemplateRef explosionPrefab;  ///< scene (may be empty)
    engine::Vec3 offset;                  ///< scene: added to the shot's position for the explosion
    engine::ObjectLink effect;  ///< scene (may be empty): switched on when hit; must not lie under this object
    engine::Ref<Regolith::GameManager> gameManager;  ///< the game-flow controller, taken on the first frame
    int score = 0;                                   ///< scene: points offered when shot (no achievements)
    std::string soundName;                           ///< scene: played when shot (empty: none)
    bool destroyWhenHit = false;                     ///< scene: destroyed as well as switched off

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    /// The contact with OTHER, the object that ran into this one.
    void OnContact(engine::GameObject& other);
};
