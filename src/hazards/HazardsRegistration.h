#pragma once
// Registers the component kinds of the enemies and hazards: movers, wake-up triggers, hit
// handlers, explosions and the scenery effects of the course pieces.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
}  // namespace engine

void RegisterHazardsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);
