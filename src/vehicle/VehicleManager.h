#pragma once
// The vehicle catalogue: the vehicles in menu order (index 0 is the free one), the vehicle browsed
// in the vehicle screen and the vehicle selected for play (remembered in the stored setting
// "VehicleToPlay"). It buys vehicles and names each vehicle's leaderboard.
//
// The catalogue is read on creation from `catalogue` (content/vehicles.json):
//   {"version": 1, "vehicles": [{"vehicleName": "Vehicles.Regolith", "leaderboardName": "leaderboard_regolith",
//     "icon": "vehicle/icon_vehicle_1.svg", "playerPrefab": "vehicles/Buggy",
//     "aiPrefab": "vehicles/BuggyAI", "price": 0}, ...]}
// Faults are logged as errors naming the file and field; an empty catalogue gets one default
// vehicle. A catalogue with more vehicles than the progress store has records is a content fault.
#include "platform/core/Component.h"
#include "progress/RecordCatalogue.h"
#include "vehicle/Vehicle.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
}

class VehicleManager : public engine::Component, public RecordCatalogue {
public:
    /// The stored setting of the vehicle selected for play.
    static constexpr const char* kVehicleToPlayKey = "VehicleToPlay";

    VehicleManager() = default;
    VehicleManager(const VehicleManager& other) = default;
    ~VehicleManager() override;

    /// The live catalogue, set on creation; a second copy destroys its own object.

    std::vector<Vehicle> vehicles;            ///< the catalogue, in menu order
    int index = 0;                            ///< the vehicle shown in the vehicle screen
    int vehicleToPlayIndex = 0;               ///< the vehicle selected for play
    std::string catalogue = "vehicles.json";  ///< set in the scene: the catalogue file under content/

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Copies the unlock flags from the progress store and restores the stored selection.
    void Start() override;
    void OnDestroy() override;

    /// The progress record was replaced whole (an adopted cloud copy, a reset): the unlock flags
    /// follow it, and a selected vehicle it no longer unlocks gives way to the first one (stored so).
    void OnProgressReplaced();

    /// The browsed vehicle. Reads only: an index outside the catalogue (set by code) reads the
    /// first vehicle and stays as it is. The catalogue is never empty once the manager woke.
    const Vehicle& GetVehicle() const;
    Vehicle& GetVehicle();
    /// The vehicle selected for play; reads only, like GetVehicle. A stored selection outside the
    /// catalogue is repaired once, when it is read from the settings (Start).
    const Vehicle& GetVehicleToPlay() const;
    Vehicle& GetVehicleToPlay();
    int GetVehicleToPlayIndex() const { return vehicleToPlayIndex; }
    /// Selects the browsed vehicle if it is unlocked, and stores the choice; otherwise nothing.
    void SetVehicleToPlay();
    Vehicle& NextVehicle();
    Vehicle& PreviousVehicle();
    /// Buys the browsed vehicle when the balance covers its price: unlocked, recorded, saved and
    /// reported. Buying does not select it. A vehicle already unlocked is not bought again.
    void BuyVehicle();
    int GetVehicleCount() const { return static_cast<int>(vehicles.size()); }
    std::string GetVehicleLeaderboardId();
    /// The identifier of the game-services constant named by that vehicle's `leaderboardName`;
    /// empty when no constant has that name.
    std::string GetVehicleLeaderboardId(int vehicleIndex);

    // The progress bridge's view of the catalogue: the vehicle records and their leaderboards.
    Records CatalogueRecords() const override { return Records::Vehicles; }
    int RecordCount() const override { return static_cast<int>(vehicles.size()); }
    int RecordToPlay() const override { return vehicleToPlayIndex; }
    std::string RecordNameKey(int index) const override { return vehicles[static_cast<size_t>(index)].vehicleName; }
    std::string RecordLeaderboardId(int index) override { return GetVehicleLeaderboardId(index); }

    /// Reads the catalogue FILE (under content/) into OUT; every fault is added to ERRORS.
    static void ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Vehicle>& out,
                              std::vector<std::string>& errors);

private:
    /// Copies the unlock flags from the progress store; the first vehicle is always unlocked.
    void ReadUnlocked();
    /// Selects the stored vehicle when it is unlocked; false otherwise. A stored index that names
    /// no vehicle at all is told in the log.
    bool SelectStoredVehicle();
    /// The entry INDEX names, or the first one when it names none.
    size_t Entry(int index) const;

    bool duplicate_ = false;
};
