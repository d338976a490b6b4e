#pragma once
// A decoration that crosses the screen to the right and removes itself after 8 seconds.
#include "platform/core/Component.h"

class Raindeer : public engine::Component {
public:
    /// World units per second to the right.
    static constexpr float kSpeed = 5.0f;
    /// Seconds of game time before the object is destroyed.
    static constexpr float kLifetime = 8.0f;

    void Start() override;
    void Update() override;
};
