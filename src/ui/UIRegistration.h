#pragma once
// The user-interface subsystem's component kinds.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
}  // namespace engine

/// Registers the user interface's components (UIManager, the summary, the settings screens and
/// their panels) and their operations.
void RegisterUIComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);
