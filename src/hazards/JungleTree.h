#pragma once
// Jungle scenery that rises and sinks between two heights (local to its parent), easing towards
// each end in turn.
//
// Its starting height is drawn from a generator seeded with the whole seconds of real time since
// the game started, so trees that appear within the same second start at the same height. That
// generator is the tree's own: reseeding the engine's shared generator instead would make every
// later random choice of the game (saucer rates, speeder paces, firing jitter, explosion pauses)
// repeat each time a tree appears, and would override the run's --seed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class JungleTree : public engine::Component {
public:
    JungleTree() = default;
    JungleTree(const JungleTree&) = default;

    engine::Vec3 minHeight;       ///< scene: lower end of the movement, in the parent's space (y > 0)
    engine::Vec3 maxHeight;       ///< scene: upper end of the movement (y > minHeight.y)
    float animationSpeed = 1.0f;  ///< scene: interpolation rate per second of physics-step time

    void Reflect(engine::FieldVisitor& v) override;
    /// Starts at (0, h, 0), h drawn in [minHeight.y, maxHeight.y].
    void Start() override;
    /// Moves towards the current end by animationSpeed × the physics step length of the way (per
    /// rendered frame, so the pace follows the frame rate) and turns near each end.
    void Update() override;

    bool MovingUp() const { return up; }
    /// Spherical interpolation from A to B by T in [0, 1]: direction and length are interpolated
    /// separately.
    static engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t);

private:
    bool up = true;
};
