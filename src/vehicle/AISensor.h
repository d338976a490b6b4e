#pragma once
// The eyes of the self-driving vehicle: a trigger collider carried ahead of it that notices the
// craters and mines it must jump and the targets it should shoot.
#include "platform/core/Component.h"

/// Sits on a trigger collider of the vehicle or one of its children. How far ahead the trigger
/// reaches decides how early the vehicle reacts.
class AISensor : public engine::Component {
public:
    /// The sensor has met a crater or a mine and has not left a crater since. After a mine it
    /// keeps asking to jump until it has passed over a crater.
    bool jump = false;
    /// A target (tag "AITarget") entered the sensor in this frame.
    bool fire = false;

    bool Jump() const { return jump; }
    bool Fire() const { return fire; }

    void Start() override;
    /// Runs every frame: a target raises `fire` for at most the frame in which it entered.
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
