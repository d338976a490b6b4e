#pragma once
// The driving figures of a vehicle as the vehicle screen shows them (display only; the driving
// uses the controller's own fields).
struct VehicleStats {
    float speed = 0.0f;      ///< the template's m_MaxSpeed, world units per second
    float jump = 0.0f;       ///< its m_JumpForce
    float firePower = 0.0f;  ///< its m_ProjectileForce
    float fireRate = 0.0f;   ///< its fireRate, seconds between shots
};
