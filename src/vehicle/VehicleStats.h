#pragma once
// The driving figures of a vehicle as the vehicle screen shows them (display only; the driving
// uses the controller's own fields).
struct VehicleStats {
    float speed = 0.0f;      ///< the template's m_MaxSpeed, world units per second
    float jump = 0.0f;       ///< its m_JumpForce
    float firePower = 0.0f;  ///< its m_ProjectileForce (the shots' speed)
    float fireRange = 0.0f;  ///< its m_ProjectileRange, how far the shots fly in world units
    float fireRate = 0.0f;   ///< its fireRate, seconds between shots
};
