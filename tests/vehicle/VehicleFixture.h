#pragma once
// A headless scene for the vehicle tests: flat ground on the Ground layer and a small vehicle
// (body, ground check, muzzles, one animated wheel) driven straight through its controller.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestEngine.h"
#include "vehicle/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vehicle_tests {

/// Flat ground whose surface is at y = SURFACE, 200 units wide.
inline std::string GroundJson(float surface = -0.93f) {
    return R"({"version": 1, "root": {"name": "Ground", "layer": "Ground", "position": [0, )" +
           std::to_string(surface) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [200, 1], "offset": [0, -0.5]}]}})";
}

/// A vehicle: wheels of radius 0.3 under a body whose centre stands 0.93 above the ground.
inline std::string VehicleJson(const std::string& extraComponents = "", const std::string& extraChildren = "") {
    return R"({"version": 1, "root": {"name": "Vehicle", "layer": "Player", "components": [
        {"type": "Rigidbody2D", "mass": 1, "gravityScale": 2, "fixedRotation": true},
        {"type": "PlayerController", "m_MaxSpeed": 4, "m_JumpForce": 400, "m_WhatIsGround": ["Ground"],
         "minPositionX": -11, "maxPositionX": -3, "fireRate": 0.5, "maxGunTemperature": 100,
         "m_ProjectileForce": 20, "m_FrontMuzzle": "FrontMuzzle", "m_TopMuzzle": "TopMuzzle",
         "wheelAnimators": ["Wheel"]},
        {"type": "CircleCollider2D", "radius": 0.3, "offset": [-1, -0.63], "friction": 0},
        {"type": "CircleCollider2D", "radius": 0.3, "offset": [1, -0.63], "friction": 0})" +
           extraComponents + R"(],
      "children": [
        {"name": "GroundCheck", "position": [0, -0.85]},
        {"name": "FrontMuzzle", "position": [1.5, -0.08]},
        {"name": "TopMuzzle", "position": [-0.55, 0.68], "rotation": 90},
        {"name": "Probe", "position": [0, 0.4]},
        {"name": "Wheel", "position": [0, -0.63], "components": [
          {"type": "SpriteAnimator", "parent": ".", "animationTime": 0.05, "m_GroundCheck": "Probe",
           "m_WhatIsGround": ["Ground"], "maxYoffset": 0.1, "minYoffset": -0.3, "initialOffset": -0.1}]})" +
           extraChildren + R"(]}})";
}

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine();
        groundTemplate = testing_support::MakeTemplate(*engine, GroundJson());
        engine->Spawn(groundTemplate.get());
    }

    /// Spawns the vehicle at (X, 0) and lets it settle on the ground.
    PlayerController* SpawnVehicle(float x = -10.0f, const std::string& json = VehicleJson()) {
        vehicleTemplate = testing_support::MakeTemplate(*engine, json, "vehicle.json");
        vehicle = engine->Spawn(vehicleTemplate.get(), {x, 0.0f, 0.0f}, 0.0f);
        engine->RunFrames(30);
        return vehicle->GetComponent<PlayerController>();
    }

    engine::Rigidbody2D* Body() { return vehicle->GetComponent<engine::Rigidbody2D>(); }

    /// Moves the real-time clock on without running frames (the jump and fire spacing use it).
    void AdvanceRealTime(double seconds) { engine->time().realtime += seconds; }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> groundTemplate;
    std::shared_ptr<engine::ObjectTemplate> vehicleTemplate;
    engine::GameObject* vehicle = nullptr;
};

}  // namespace vehicle_tests
