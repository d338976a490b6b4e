#pragma once
// Registers the advertising subsystem's component kinds and operations, and checks its content.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class OperationRegistry;
}  // namespace engine

/// AdsManager, the house promotion panel (TarnwickAdd), the consent panel (GDPR) and their operations.
void RegisterAdsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// The advert settings (content/ads.json): every field, the video overlay template (it must
/// carry a VideoOverlay on its root) and the privacy-policy address.
void CheckAdsContent(engine::Engine& engine, std::vector<std::string>& errors);
