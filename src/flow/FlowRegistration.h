#pragma once
// Registers the game flow's component kind and the operations the scene's controls bind to.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
}  // namespace engine

/// GameManager, and "GameManager.NewGame", "GameManager.Settings(1)", "GameManager.Pause", ...
void RegisterFlowComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);
