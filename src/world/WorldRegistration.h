#pragma once
// Registers the world's component kinds, the map menu's operations, and the map content check.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class OperationRegistry;
}  // namespace engine

/// MapManager, GroundAnimator, Milestone and "MapManager.NextMap", "MapManager.BuyMap", ...
void RegisterWorldComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// For --check-content: the map catalogue and every map record it lists.
void CheckWorldContent(engine::Engine& engine, std::vector<std::string>& errors);
