#pragma once
// The moving parts of a vehicle (wheels, the dust under it, reindeer): each one cycles its
// sprites, follows the ground below it like a sprung wheel, lifts during a jump, drops on landing
// and puffs dust. The vehicle controller switches the mode; DustAnimator and ReindeerAnimator
// change what a jump looks like and how far the ground may be before the part gives up on it.
#include "platform/core/Component.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <span>
#include <vector>

namespace engine {
class SpriteRenderer;
}

class SpriteAnimator : public engine::Component {
public:
    enum class Mode {
        Idle = 0,     ///< engine off: the part rests, no animation
        Normal = 1,   ///< driving: frames cycle and the part follows the ground
        Jump = 2,     ///< in the air: lifted, frames cycle
        Landing = 3,  ///< just landed: one ground-following step, then Normal
    };

    engine::TemplateRef m_DustPrefab;  ///< dust puff spawned on landing; empty: none
    /// The point from which the ground below the part is probed; empty: the part does not
    /// follow the ground. It must not move with the part itself (a child of the vehicle body).
    engine::ObjectLink m_GroundCheck;
    /// Where the landing puffs appear, one puff per entry.
    std::vector<engine::ObjectLink> DustGroundPositions;
    engine::LayerMask m_WhatIsGround;        ///< what counts as ground for the probe
    std::vector<engine::SpriteRef> sprites;  ///< the animation frames
    float animationTime = 0.1f;              ///< seconds each frame stays
    /// The vehicle body the part hangs on; empty: the part's own parent object.
    engine::ObjectLink parent;
    float maxYoffset = 0.0f;     ///< vertical offset right after a landing
    float minYoffset = 0.0f;     ///< vertical offset base during a jump
    float initialOffset = 0.0f;  ///< vertical offset base at start

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< taken on the first frame
    int current = 0;                                     ///< index of the frame shown
    float lastTimeUpdated = 0.0f;                        ///< seconds since the last frame change
    float verticalPosition = 0.0f;                       ///< the offset base used while idle
    engine::Vec3 centerPoint;                            ///< the part's rest local position, taken on the first frame
    Mode mode = Mode::Idle;
    float JumpTime = 0.0f;   ///< game time at which the current jump began
    float JumpDelay = 0.5f;  ///< least time in the air before a landing is accepted

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void Jump();
    void StartEngine();
    void StopEngine();
    /// Called on every grounded physics step: ends a jump that is older than JumpDelay (the part
    /// drops to maxYoffset and puffs dust); otherwise nothing.
    void Landing();
    /// One step of ground following: towards the ground found below m_GroundCheck, or back to
    /// the rest position when the ground is missing or too far from where the rest expects it.
    void UpdatePosition();

    virtual void IdleMode();
    virtual void NormalMode();
    virtual void JumpMode();
    virtual void LandingMode();

    /// The parent's world position plus centerPoint (without the parent's rotation or scale).
    engine::Vec3 RestWorldPosition() const;

protected:
    /// How far (world units) the ground found may be from the rest height and still be followed.
    virtual float GroundTolerance() const { return 0.5f; }
    /// Frame advance: true when the frame changed (the new frame is then `current`).
    bool AdvanceFrame();
    /// Shows sprites[index] when there is such a sprite.
    void ShowSprite(int index);
    /// Places the part at the rest world position lifted by OFFSET.
    void PlaceAt(float offset);
};

std::span<const char* const> EnumNames(SpriteAnimator::Mode);

/// Spherical interpolation of two position vectors: the direction turns evenly and the length
/// changes linearly with T (clamped to [0, 1]).
engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t);
