#pragma once
// Registers the vehicle's component kinds, the vehicle screen's operations, and the vehicle
// content check.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class OperationRegistry;
}  // namespace engine

/// VehicleManager, PlayerController, Player and "VehicleManager.NextVehicle", ...
void RegisterVehicleComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// For --check-content: the vehicle catalogue, its templates and leaderboard names.
void CheckVehicleContent(engine::Engine& engine, std::vector<std::string>& errors);
