#include "world/WorldRegistration.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Operations.h"
#include "world/GroundAnimator.h"
#include "world/MapManager.h"
#include "world/Milestone.h"

void RegisterWorldComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<MapManager>("MapManager");
    components.Add<GroundAnimator>("GroundAnimator");
    components.Add<Milestone>("Milestone");
    operations.Bind<MapManager>("MapManager.NextMap", &MapManager::NextMap);
    operations.Bind<MapManager>("MapManager.PreviousMap", &MapManager::PreviousMap);
    operations.Bind<MapManager>("MapManager.NextDifficulty", &MapManager::NextDifficulty);
    operations.Bind<MapManager>("MapManager.PrevDifficulty", &MapManager::PrevDifficulty);
    operations.Bind<MapManager>("MapManager.SetMapToPlay", &MapManager::SetMapToPlay);
    operations.Bind<MapManager>("MapManager.BuyMap", &MapManager::BuyMap);
}

void CheckWorldContent(engine::Engine& engine, std::vector<std::string>& errors) {
    std::vector<Map> maps;
    MapManager::ReadCatalogue(engine, MapManager().catalogue, maps, errors);
}
