#pragma once
// A bonus on the course (a trigger): the vehicle passing through it earns `score` points once.
// While points are refused (the menu's attract mode) the bonus stays available.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <string>
#include <vector>

namespace Regolith {
class GameManager;
}

class BonusHandler : public engine::Component {
public:
    BonusHandler() = default;
    BonusHandler(const BonusHandler&) = default;

    engine::Ref<Regolith::GameManager> gameManager;  ///< the game-flow controller, taken on the first frame
    int score = 0;                                   ///< scene: the bonus points; 0 once paid
    std::vector<std::string> achievementNames;       ///< scene: advanced by one when the bonus pays

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Advances every listed achievement by one step.
    void incrementAchievements();
};
