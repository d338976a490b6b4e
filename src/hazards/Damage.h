#pragma once
// The mark of a part of the vehicle (a wheel, a plough) that passes the hits it takes on to the
// vehicle's life component.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class Player;

class Damage : public engine::Component {
public:
    Damage() = default;
    Damage(const Damage&) = default;

    engine::ComponentLink<Player> player;  ///< scene: the vehicle's life component

    void Reflect(engine::FieldVisitor& v) override;
    /// Hits the vehicle (nothing when the link is empty).
    void OnHit();
};
