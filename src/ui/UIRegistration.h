#pragma once
// The user-interface subsystem's component kinds.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
}  // namespace engine

/// Registers UIManager, StagePanel and MultiTextLetterByLetter, and the summary's operations.
void RegisterUIComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);
