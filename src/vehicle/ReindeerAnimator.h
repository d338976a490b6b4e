#pragma once
// The reindeer pulling one vehicle: in the air they hold their leaping pose (the third sprite).
#include "vehicle/SpriteAnimator.h"

/// Needs at least three sprites.
class ReindeerAnimator : public SpriteAnimator {
public:
    /// Lifted as a wheel is; each frame change shows sprites[2] while `current` still counts.
    void JumpMode() override;

protected:
    float GroundTolerance() const override { return 0.3f; }
};
