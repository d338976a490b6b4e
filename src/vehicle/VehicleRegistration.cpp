#include "vehicle/VehicleRegistration.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Operations.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/VehicleManager.h"

void RegisterVehicleComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<VehicleManager>("VehicleManager");
    components.Add<PlayerController>("PlayerController");
    components.Add<Player>("Player");
    operations.Bind<VehicleManager>("VehicleManager.NextVehicle", &VehicleManager::NextVehicle);
    operations.Bind<VehicleManager>("VehicleManager.PreviousVehicle", &VehicleManager::PreviousVehicle);
    operations.Bind<VehicleManager>("VehicleManager.SetVehicleToPlay", &VehicleManager::SetVehicleToPlay);
    operations.Bind<VehicleManager>("VehicleManager.BuyVehicle", &VehicleManager::BuyVehicle);
}

void CheckVehicleContent(engine::Engine& engine, std::vector<std::string>& errors) {
    std::vector<Vehicle> vehicles;
    VehicleManager::ReadCatalogue(engine, VehicleManager().catalogue, vehicles, errors);
}
