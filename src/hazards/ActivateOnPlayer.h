#pragma once
// Releases an obstacle once the vehicle enters the wake-up zone (a trigger on the same object):
// a copy of a template at a marker, pushed by a force for one physics step. With `multi` it
// releases a row of copies 3 units apart, going right: gameLevel / 2 + 1 of them (levels 0–1
// one, 2–3 two, 4–5 three, ...). Released obstacles live under the game-flow controller, which
// clears them between stages.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace Regolith {
class GameManager;
}

class ActivateOnPlayer : public engine::Component {
public:
    /// Spacing of the row of a `multi` release, world units.
    static constexpr float kRowSpacing = 3.0f;

    ActivateOnPlayer() = default;
    ActivateOnPlayer(const ActivateOnPlayer&) = default;

    engine::TemplateRef obstaclePrefab;              ///< scene: the obstacle to release
    engine::ObjectLink obstaclePosition;             ///< scene: marker giving the spawn position and rotation
    engine::Vec3 force;                              ///< scene: force applied to the released obstacle (x and y)
    engine::Ref<Regolith::GameManager> gameManager;  ///< found in the scene on the first frame
    bool multi = false;                              ///< scene: release a row instead of one
    bool activated = false;                          ///< the obstacle has been released

    void Reflect(engine::FieldVisitor& v) override;
    /// Finds the game-flow controller.
    void Start() override;
    /// Releases (once) when the vehicle enters the zone.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::GameObject* Spawn(engine::Vec3 offset);
};
