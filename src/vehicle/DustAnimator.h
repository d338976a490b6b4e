#pragma once
// The dust cloud under a vehicle: in the air it shows its last (faded) frame, and it gives up on
// the ground sooner than a wheel does.
#include "vehicle/SpriteAnimator.h"

class DustAnimator : public SpriteAnimator {
public:
    /// Every frame: the last sprite, and the cycle starts again from the first after landing.
    void JumpMode() override;

protected:
    float GroundTolerance() const override { return 0.3f; }
};
