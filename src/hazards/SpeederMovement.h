#pragma once
// A speeder: it hovers one unit above the ground, paces back and forth between x = −15 and
// x = −14 (just behind the vehicle's starting place at −10) two or three times, then charges.
//
// Pacing: it flies at +movement until it is right of −14, then at −movement until it is left of
// −15, where it turns forward again and counts one pace. After maxLoop paces it charges
// (attackMovement, attack sprite) the moment it passes −15.
#include "platform/core/Component.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

class SpeederMovement : public engine::Component {
public:
    /// The speeder turns back once it is right of this world x (while pacing).
    static constexpr float kTurnBackX = -14.0f;
    /// The speeder turns forward (one pace) left of this world x, and charges right of it.
    static constexpr float kTurnForwardX = -15.0f;
    /// Length of the downward ray that finds the ground, world units.
    static constexpr float kGroundRayLength = 5.0f;
    /// Ground gaps outside [kMinGap, kMaxGap] put the speeder back kHoverHeight above the ground.
    static constexpr float kMinGap = 0.6f;
    static constexpr float kMaxGap = 1.5f;
    static constexpr float kHoverHeight = 1.0f;

    SpeederMovement() = default;
    SpeederMovement(const SpeederMovement&) = default;

    std::vector<engine::SpriteRef> sprites;                        ///< scene: the flying animation
    engine::SpriteRef attackSprite;                                ///< scene: shown from the charge on
    engine::Vec3 movement;                                         ///< scene: pacing velocity; x must be positive
    engine::Vec3 attackMovement;                                   ///< scene: velocity of the charge
    engine::ComponentLink<engine::SpriteRenderer> spriteRenderer;  ///< scene: draws the speeder
    float animationTime = 0.1f;                                    ///< scene: seconds each animation frame stays
    engine::LayerMask layerMask;          ///< scene: what counts as ground for the height keeping
    engine::Ref<engine::Rigidbody2D> rb;  ///< taken on the first frame
    int maxLoop = 2;                      ///< paces before the charge: drawn (2 or 3) on the first frame
    bool forward = true;                  ///< pacing forward (true) or back
    bool attack = false;                  ///< the charge has begun
    int loop = 0;                         ///< paces completed
    float lastTimeUpdated = 0.0f;         ///< seconds since the last animation frame change
    int current = 0;                      ///< index of the animation frame shown

    void Reflect(engine::FieldVisitor& v) override;
    /// Takes the rigid body and draws the number of paces.
    void Start() override;
    /// Height keeping, animation, then pacing or charging; every rendered frame.
    void Update() override;

    /// Starts (or holds) the charge.
    void Attack();
    /// Puts the speeder back one unit above the ground under it when the gap is too small or too
    /// large; a trigger under it, or no ground within reach, changes nothing.
    void UpdateHeight();
    /// The attack sprite while charging; otherwise the next animation frame when its time is up.
    void UpdateSprites();

private:
    void SetVelocity(engine::Vec3 v);
};
