#pragma once
// Registers the advertising subsystem's component kinds.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
}  // namespace engine

/// AdsManager.
void RegisterAdsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);
