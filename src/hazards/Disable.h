#pragma once
// The mark of a shot: a projectile that lives a limited time and vanishes when it hits something.
// The hit handlers recognise a shot by this component.
#include "platform/core/Component.h"

class Disable : public engine::Component {
public:
    Disable() = default;
    Disable(const Disable&) = default;

    /// Seconds of game time the shot lives (set in the scene); on its first frame it becomes the
    /// game time at which the shot expires.
    float lifeTime = 10.0f;

    void Reflect(engine::FieldVisitor& v) override;
    /// Turns the lifetime into an expiry time.
    void Start() override;
    /// Destroys the shot once its expiry time lies in the past.
    void Update() override;

    /// The shot hit something: its object is destroyed (at the end of the frame).
    void OnHit();
};
