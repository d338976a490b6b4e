#pragma once
// A bunker takes two shots: the first shows its damaged look (and pays `score`), the second
// blows it up (and pays `score` again). With ignoreColiderBoxWhenDamaged the damaged bunker
// switches its box collider off and ignores every further contact. Vehicle contacts and other
// solid contacts are handled as by CollisionHandler; the sound plays on every handled contact.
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

class BunkerCollisionHandler : public engine::Component {
public:
    BunkerCollisionHandler() = default;
    BunkerCollisionHandler(const BunkerCollisionHandler&) = default;

    engine::TemplateRef explosionPrefab;             ///< scene (may be empty): spawned by the second shot
    engine::Ref<Regolith::GameManager> gameManager;  ///< the game-flow controller, taken on the first frame
    int score = 0;                                   ///< scene: points for each of the two shots
    std::string soundName;                           ///< scene: played on every handled contact
    std::vector<std::string> achievementNames;       ///< scene: advanced by one per counted hit
    engine::ObjectLink normal;                       ///< scene: the intact look
    engine::ObjectLink damaged;                      ///< scene: the damaged look, hidden on the first frame
    bool destroyWhenHit = false;                     ///< true after the first shot: the next one destroys it
    bool ignoreColiderBoxWhenDamaged = false;        ///< scene: the damaged bunker stops reacting to contacts

    void Reflect(engine::FieldVisitor& v) override;
    /// Takes the controller and hides the damaged look.
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    /// The contact with OTHER, the object that ran into this one.
    void OnContact(engine::GameObject& other);
    /// Advances every listed achievement by one step.
    void incrementAchievements();
};
