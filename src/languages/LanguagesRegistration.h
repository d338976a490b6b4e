#pragma once
// The languages subsystem's component kinds and content check.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class OperationRegistry;
}  // namespace engine

/// Registers Localization, LanguageManager, LocalizedLabel, FixArabicLabel, FixTextCS and
/// RightToLeftLayout, and the language operations.
void RegisterLanguagesComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// The --check-content check of the localisation sheets and the keys that content uses.
void CheckLanguagesContent(engine::Engine& engine, std::vector<std::string>& faults);
