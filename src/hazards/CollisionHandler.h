#pragma once
// What happens when something solid runs into an attacker or obstacle:
//   - the vehicle (Player), or a part of it (Damage), is hit;
//   - a shot (Disable) vanishes, the explosion appears where this object is, this object is
//     destroyed when destroyWhenHit, and `score` points are awarded; when they count (not in the
//     menu's attract mode) each listed achievement advances by one;
//   - anything else, unless this object is tagged "Enemy", makes it explode (an explosion with an
//     ExplosionEffect leaves its effect on what hit it) and, with destroyWhenHit, vanish.
// The sound plays on every handled contact except the "Enemy" one that is not a shot.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <string>
#include <vector>

namespace Regolith {
class GameManager;
}
namespace engine {
class GameObject;
}

class CollisionHandler : public engine::Component {
public:
    CollisionHandler() = default;
    CollisionHandler(const CollisionHandler&) = default;

    engine::TemplateRef explosionPrefab;             ///< scene (may be empty): spawned when hit
    engine::Ref<Regolith::GameManager> gameManager;  ///< the game-flow controller, taken on the first frame
    int score = 0;                                   ///< scene: points for a shot that hits it
    std::string soundName;                           ///< scene: played on contact; empty for none
    bool destroyWhenHit = false;                     ///< scene: the object is destroyed when hit
    std::vector<std::string> achievementNames;       ///< scene: advanced by one per counted hit

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    /// The contact with OTHER, the object that ran into this one.
    void OnContact(engine::GameObject& other);
    /// Advances every listed achievement by one step.
    void incrementAchievements();
};
