/*
 * Ties the component classes of the vehicle folder to the names under which they can be created,
 * and four VehicleManager methods to the names under which they can be called. The names are plain
 * strings, so renaming a class does not rename them, and content that uses a name must change with
 * it. The content check reuses the catalogue reader of the running game, so both report the same
 * faults.
 */
#include "vehicle/VehicleRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "vehicle/AIControl.h"
#include "vehicle/AISensor.h"
#include "vehicle/DustAnimator.h"
#include "vehicle/EngineSound.h"
#include "vehicle/KonamiCode.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/Raindeer.h"
#include "vehicle/ReindeerAnimator.h"
#include "vehicle/SpriteAnimator.h"
#include "vehicle/UserControl.h"
#include "vehicle/VehicleManager.h"

void RegisterVehicleComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<VehicleManager>("VehicleManager");
    components.Add<PlayerController>("PlayerController");
    components.Add<Player>("Player");
    components.Add<UserControl>("UserControl");
    components.Add<AIControl>("AIControl");
    components.Add<AISensor>("AISensor");
    components.Add<KonamiCode>("KonamiCode");
    components.Add<SpriteAnimator>("SpriteAnimator");
    components.Add<DustAnimator>("DustAnimator");
    components.Add<ReindeerAnimator>("ReindeerAnimator");
    components.Add<Raindeer>("Raindeer");
    components.Add<EngineSound>("EngineSound");
    operations.Bind<VehicleManager>("VehicleManager.NextVehicle", &VehicleManager::NextVehicle);
    operations.Bind<VehicleManager>("VehicleManager.PreviousVehicle", &VehicleManager::PreviousVehicle);
    operations.Bind<VehicleManager>("VehicleManager.SetVehicleToPlay", &VehicleManager::SetVehicleToPlay);
    operations.Bind<VehicleManager>("VehicleManager.BuyVehicle", &VehicleManager::BuyVehicle);
}

void CheckVehicleContent(engine::Engine& engine, std::vector<std::string>& errors) {
    std::vector<Vehicle> vehicles;
    // A temporary manager supplies the default file name; the vehicles read are dropped and only
    // the errors count.
    VehicleManager::ReadCatalogue(engine, VehicleManager().catalogue, vehicles, errors);
}
