/*
 * Ties the world's classes to the names by which content refers to them, and checks the map
 * content. Components are added by type name and menu operations are bound to member functions by
 * string, so a renamed string no longer matches content that uses the old one.
 */
#include "world/WorldRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "world/GroundAnimator.h"
#include "world/MapManager.h"
#include "world/MapNamePanel.h"
#include "world/Milestone.h"

void RegisterWorldComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<MapManager>("MapManager");
    components.Add<GroundAnimator>("GroundAnimator");
    components.Add<Milestone>("Milestone");
    components.Add<MapNamePanel>("MapNamePanel");
    operations.Bind<MapManager>("MapManager.NextMap", &MapManager::NextMap);
    operations.Bind<MapManager>("MapManager.PreviousMap", &MapManager::PreviousMap);
    operations.Bind<MapManager>("MapManager.NextDifficulty", &MapManager::NextDifficulty);
    operations.Bind<MapManager>("MapManager.PrevDifficulty", &MapManager::PrevDifficulty);
    operations.Bind<MapManager>("MapManager.SetMapToPlay", &MapManager::SetMapToPlay);
    operations.Bind<MapManager>("MapManager.BuyMap", &MapManager::BuyMap);
    // The keys of the on-screen keyboard pass their character code: "MapNamePanel.KeyPressed(97)".
    operations.Bind<MapNamePanel>("MapNamePanel.KeyPressed", &MapNamePanel::KeyPressed);
}

void CheckWorldContent(engine::Engine& engine, std::vector<std::string>& errors) {
    std::vector<Map> maps;
    // The temporary manager only supplies the default catalogue path, not one set in a scene. The
    // maps read are dropped on return; the faults stay in errors for the caller.
    MapManager::ReadCatalogue(engine, MapManager().catalogue, maps, errors);
}
