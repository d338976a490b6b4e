#include "vehicle/PlayerController.h"

#include "platform/Reflect.h"

void PlayerController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "m_MaxSpeed", m_MaxSpeed);
    engine::Field(v, "m_JumpForce", m_JumpForce);
    engine::Field(v, "m_AirControl", m_AirControl);
    engine::Field(v, "minPositionX", minPositionX);
    engine::Field(v, "maxPositionX", maxPositionX);
    engine::Field(v, "fireRate", fireRate);
    engine::Field(v, "maxGunTemperature", maxGunTemperature);
    engine::Field(v, "m_ProjectileForce", m_ProjectileForce);
}

void PlayerController::NewStage() {
    gunTemperature = 0.0f;
    gunTemperatureChangeEvent.Raise(gunTemperature);
}

void PlayerController::StartEngine() { m_Started = true; }

void PlayerController::StopEngine() { m_Started = false; }

VehicleStats PlayerController::GetVehicleStats() const {
    VehicleStats stats;
    stats.speed = m_MaxSpeed;
    stats.jump = m_JumpForce;
    stats.firePower = m_ProjectileForce;
    stats.fireRate = fireRate;
    return stats;
}
