#pragma once
// The vehicle controller on the root object of every vehicle template. It reads no input: a
// control source (UserControl, AIControl) calls Move and Fire once per physics step. It steers the
// vehicle's body inside a band of the screen, jumps, fires one shot forward and one upward, keeps
// the gun temperature, and keeps the wheel animators in step with the driving state. The game flow
// starts and stops its engine and resets it before each stage.
//
// It announces the vehicle's place in its band (from which the ground sets its speed), its world x
// and the gun temperature.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "vehicle/VehicleStats.h"

#include <string>
#include <vector>

class SpriteAnimator;

namespace engine {
class Rigidbody2D;
}

class PlayerController : public engine::Component {
public:
    PlayerController() = default;
    PlayerController(const PlayerController&) = default;

    /// The vehicle's place within its band: 0 at `minPositionX`, 1 at `maxPositionX` (outside
    /// [0, 1] when the vehicle stands outside the band). Raised by every Move that steers.
    engine::Event<float> speedChangeEvent;
    /// The vehicle's world x, right after speedChangeEvent.
    engine::Event<float> positionChangeEvent;
    /// The new gun temperature: after each shot, every frame it cools, and on NewStage.
    engine::Event<float> gunTemperatureChangeEvent;

    float m_MaxSpeed = 10.0f;          ///< scene: horizontal speed at full steering, world units per second
    float m_JumpForce = 400.0f;        ///< scene: upward force of a jump (applied for one physics step)
    bool m_AirControl = false;         ///< scene: steering also while airborne
    engine::LayerMask m_WhatIsGround;  ///< scene: the layers the ground check counts as ground
    float minPositionX = 0.0f;         ///< scene: left edge of the driving band (world x)
    float maxPositionX = 10.0f;        ///< scene: right edge of the driving band (world x)
    float fireRate = 0.5f;             ///< scene: least real time between two shots, seconds
    float maxGunTemperature = 100.0f;  ///< scene: the gun refuses to fire at this temperature
    engine::TemplateRef m_ProjectileHorizontalPrefab;  ///< scene: the forward shot
    engine::TemplateRef m_ProjectileVerticalPrefab;    ///< scene: the upward shot
    engine::ObjectLink m_FrontMuzzle;    ///< scene: where the forward shot starts; its forward axis aims it
    engine::ObjectLink m_TopMuzzle;      ///< scene: where the upward shot starts; its forward axis aims it
    float m_ProjectileForce = 4000.0f;   ///< scene: speed given to both shots, world units per second
    float m_ProjectileRange = 20.0f;     ///< scene: how far both shots fly before they vanish, world units
    std::string jumpSoundName = "Jump";  ///< scene: the catalogue sound of a jump
    std::string fireSoundName = "Fire";  ///< scene: the catalogue sound of a shot
    /// scene: the animated parts (wheels, dust, reindeer) that follow the driving state.
    std::vector<engine::ComponentLink<SpriteAnimator>> wheelAnimators;

    engine::Ref<engine::GameObject> m_GroundCheck;   ///< the child "GroundCheck", found on creation
    static constexpr float k_GroundedRadius = 0.2f;  ///< radius of the ground check circle
    bool m_Grounded = false;                         ///< the last ground check found ground (cleared by a jump)
    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;  ///< the vehicle's body, found on creation
    bool m_Started = false;                          ///< the engine runs; Move does nothing while false
    float lastShootTime = 0.0f;                      ///< real time of the last shot
    float lastJumpTime = 0.0f;                       ///< real time at which the last jump started
    float gunTemperature = 0.0f;                     ///< current gun temperature
    float fireCooldown = 5.0f;                       ///< cooling in temperature units per second of game time
    engine::Vec2 jumpForce;                          ///< (0, m_JumpForce) from creation on
    engine::Vec2 speed;                              ///< the velocity last written by Move
    bool jumpPressed = false;                        ///< a jump request is pending
    int jumpTryCounter = 0;                          ///< how many more Move calls the pending request survives
    /// How fast the course scrolls past the vehicle, world units per second: told by the ground
    /// scroller on every step it scrolls (0 while it stands).
    float courseSpeed = 0.0f;

    /// The vehicle's speed also sets how fast the course may scroll: a vehicle of
    /// kReferenceSpeed scrolls it at the ground's own pace, and each unit of m_MaxSpeed more (or
    /// less) adds (or takes) kCourseSpeedGain of it, within kLeastCourseScale and kMostCourseScale.
    static constexpr float kReferenceSpeed = 3.0f;
    static constexpr float kCourseSpeedGain = 0.1f;
    static constexpr float kLeastCourseScale = 0.8f;
    static constexpr float kMostCourseScale = 1.3f;

    /// Physics steps a single jump press stays pending.
    static constexpr int kJumpTries = 5;
    /// Least real time between two jumps, seconds.
    static constexpr float kJumpSpacing = 0.5f;
    /// After a jump starts, the push is repeated for this long while the body has not yet risen.
    static constexpr float kJumpSustainTime = 0.1f;
    static constexpr float kJumpSustainMaxRise = 1.0f;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Every physics step: the ground check, the landing of the wheel animators and the jump's
    /// sustain during its first tenth of a second.
    void FixedUpdate() override;
    /// Every frame: the gun cools by fireCooldown per second of game time (not while paused).
    void Update() override;

    /// Once per physics step from the control source: MOVE in [-1, 1] steers (positive to the
    /// right), CROUCH is accepted and ignored, JUMP asks for a jump. Steers only on the ground (or
    /// with air control) and not beyond the band; a jump press stays pending for five calls.
    void Move(float move, bool crouch, bool jump);
    /// Fires both shots when fireRate has passed and the gun is below maxGunTemperature; a refused
    /// shot is silent.
    void Fire();
    /// Before each stage and a restart: the gun temperature becomes 0 and is announced.
    void NewStage();
    /// From now on the vehicle accepts driving input; the wheel animators drive.
    void StartEngine();
    /// From now on driving input is ignored; the wheel animators idle.
    void StopEngine();
    /// The template's own tuning as the vehicle screen shows it.
    VehicleStats GetVehicleStats() const;

    /// The factor the vehicle's speed puts on the course's scrolling speed (see kReferenceSpeed).
    float CourseSpeedScale() const;
    /// The upward speed a jump gives the body (its push over one physics step), units per second.
    float JumpSpeed() const;
    /// The downward acceleration on the body, units per second per second.
    float Gravity() const;
    /// How high a jump lifts the vehicle, in units.
    float JumpHeight() const;

private:
    void CheckGround();
    void FireShot(const engine::TemplateRef& prefab, const engine::ObjectLink& muzzle);
};
