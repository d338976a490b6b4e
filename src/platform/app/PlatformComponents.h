#pragma once
// The engine's own component kinds (rigid bodies, colliders, sprite renderers, UI widgets).

namespace engine {
class ComponentRegistry;
class OperationRegistry;

/// Registers every component kind and operation of the engine layer.
void RegisterPlatformComponents(ComponentRegistry& components, OperationRegistry& operations);

}  // namespace engine
