#pragma once
// Registers the progress subsystem's component kinds and operations, and the check of the
// game-services identifiers.
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
class OperationRegistry;
}  // namespace engine

/// GameData, CashManager, PlayGamesScript and "PlayGamesScript.SignIn", ...
void RegisterProgressComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// For --check-content: content/services.json names each of the 40 constants once, with an id.
void CheckProgressContent(engine::Engine& engine, std::vector<std::string>& errors);
