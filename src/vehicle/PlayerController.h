#pragma once
// The vehicle controller on the root object of every vehicle template. The game flow starts and
// stops its engine and resets it before each stage; a control source drives it. It announces the
// vehicle's place in its driving band (from which the ground sets its speed), its world x and the
// gun temperature.
//
// This is the part the game flow relies on: the engine switch, the stage reset, the three events
// and the tuning read by the vehicle screen. Driving, jumping, firing and the wheel animators are
// the vehicle issue's to add here.
#include "platform/Component.h"
#include "platform/Event.h"
#include "vehicle/VehicleStats.h"

class PlayerController : public engine::Component {
public:
    PlayerController() = default;
    PlayerController(const PlayerController&) = default;

    /// The vehicle's place within its band: 0 at `minPositionX`, 1 at `maxPositionX`.
    engine::Event<float> speedChangeEvent;
    /// The vehicle's world x.
    engine::Event<float> positionChangeEvent;
    /// The new gun temperature.
    engine::Event<float> gunTemperatureChangeEvent;

    float m_MaxSpeed = 10.0f;           ///< scene: horizontal speed at full steering, world units per second
    float m_JumpForce = 400.0f;         ///< scene: upward force of a jump
    bool m_AirControl = false;          ///< scene: steering also while airborne
    float minPositionX = 0.0f;          ///< scene: left edge of the driving band (world x)
    float maxPositionX = 10.0f;         ///< scene: right edge of the driving band (world x)
    float fireRate = 0.5f;              ///< scene: least real time between two shots, seconds
    float maxGunTemperature = 100.0f;   ///< scene: the gun refuses to fire at this temperature
    float m_ProjectileForce = 4000.0f;  ///< scene: speed given to both shots

    bool m_Started = false;       ///< the engine runs; driving input is ignored while false
    float gunTemperature = 0.0f;  ///< current gun temperature
    float fireCooldown = 5.0f;    ///< cooling in temperature units per second of game time

    void Reflect(engine::FieldVisitor& v) override;

    /// Before each stage and a restart: the gun temperature becomes 0 and is announced.
    void NewStage();
    /// From now on the vehicle accepts driving input.
    void StartEngine();
    /// From now on driving input is ignored.
    void StopEngine();
    /// The template's own tuning as the vehicle screen shows it.
    VehicleStats GetVehicleStats() const;
};
