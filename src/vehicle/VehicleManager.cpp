/*
 * Loads the vehicle list once, keeps which vehicle is browsed and which is played, and sells
 * vehicles for coins. Awake fills the list, then Start overlays the unlock flags from the progress
 * store and restores the stored choice; that order matters because a choice is accepted only for
 * an unlocked vehicle. Browsing moves only `index`, and SetVehicleToPlay copies it to
 * `vehicleToPlayIndex` and the settings. The position in the list ties a vehicle to its progress
 * record, so reordering the catalogue changes which record a vehicle reads.
 */
#include "vehicle/VehicleManager.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "progress/CashManager.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"

#include <nlohmann/json.hpp>

VehicleManager::~VehicleManager() = default;

void VehicleManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "catalogue", catalogue); }

// Faults of the whole file end the read with nothing added; a wrong version, an unknown field or a
// bad record is only reported, and reading goes on. A faulty record is still added, so entry i of
// the list stays entry i of OUT when OUT starts empty.
void VehicleManager::ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Vehicle>& out,
                                   std::vector<std::string>& errors) {
    const std::string path = engine::JoinPath(engine.config().contentDir, file);
    auto text = engine::ReadFile(path);
    if (!text) {
        errors.push_back(path + ": the vehicle catalogue cannot be read");
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return;
    }
    if (!j.is_object() || !j.contains("vehicles") || !j["vehicles"].is_array()) {
        errors.push_back(path + ": vehicles: expected a list of vehicle records");
        return;
    }
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != 1)
        errors.push_back(path + ": version: expected 1");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "version" && it.key() != "vehicles")
            errors.push_back(path + ": " + it.key() + ": unknown field");
    const auto& list = j["vehicles"];
    if (list.empty()) errors.push_back(path + ": vehicles: the catalogue lists no vehicle");
    if (static_cast<int>(list.size()) > CustomData::kDefaultVehicles)
        errors.push_back(path + ": vehicles: " + std::to_string(list.size()) +
                         " vehicles, but the progress store keeps " + std::to_string(CustomData::kDefaultVehicles) +
                         " vehicle records");
    engine::ContentContext ctx = engine.Content();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "vehicles[" + std::to_string(i) + "]";
        Vehicle v;
        engine::ReadRecord(list[i], v, path, where, ctx, errors);
        auto fault = [&](const std::string& field, const std::string& why) {
            errors.push_back(path + ": " + where + "." + field + ": " + why);
        };
        if (v.playerPrefab.empty()) fault("playerPrefab", "a vehicle needs the template the player drives");
        if (v.aiPrefab.empty()) fault("aiPrefab", "a vehicle needs the template that drives itself in the menu");
        if (v.price < 0) fault("price", "a price cannot be negative");
        if (!GPGSIds::IsLeaderboard(v.leaderboardName))
            fault("leaderboardName", "\"" + v.leaderboardName + "\" is not a leaderboard constant name");
        out.push_back(std::move(v));
    }
}

void VehicleManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this)) {
        // Awake leaves a duplicate's list unfilled, so Start must do nothing on it: ReadUnlocked
        // writes to vehicles[0].
        duplicate_ = true;
        return;
    }
    index = 0;
    vehicleToPlayIndex = 0;
    GPGSIds::EnsureLoaded(engine::JoinPath(engine().config().contentDir, GPGSIds::kFile));
    if (!catalogue.empty()) {
        std::vector<std::string> errors;
        std::vector<Vehicle> loaded;
        ReadCatalogue(engine(), catalogue, loaded, errors);
        for (const auto& e : errors) engine::Log::Error(e);
        for (Vehicle& v : loaded) vehicles.push_back(std::move(v));
    }
    // The rest of the class indexes the list without testing for empty, so at least one entry must
    // exist from here on.
    if (vehicles.empty()) {
        engine::Log::Error(
            "VehicleManager: no vehicle in the catalogue; a default vehicle without templates stands in");
        vehicles.emplace_back();
    }
    engine().status().AddProvider([this](nlohmann::ordered_json& line) { line["vehicle"] = vehicleToPlayIndex; }, this);
}

void VehicleManager::Start() {
    if (duplicate_) return;
    ReadUnlocked();
    SelectStoredVehicle();
    if (engine().Get<GameData>())
        engine().Get<GameData>()->dataReplacedEvent.Subscribe(this, &VehicleManager::OnProgressReplaced);
}

// The stored choice is tried first, and taking it also moves the browsed index. If it is refused,
// the vehicle now selected stays as long as it is still unlocked.
void VehicleManager::OnProgressReplaced() {
    ReadUnlocked();
    if (SelectStoredVehicle() || GetVehicleToPlay().unlocked) return;
    // The chosen vehicle is not unlocked any more (the progress was reset).
    index = 0;
    // Cannot be refused: ReadUnlocked has just unlocked vehicle 0.
    SetVehicleToPlay();
}

// Without a progress store the flags keep their catalogue values, apart from the first vehicle.
void VehicleManager::ReadUnlocked() {
    if (GameData* store = engine().Get<GameData>()) {
        const int records = static_cast<int>(store->GetCustomData().vehicles.size());
        for (int i = 0; i < GetVehicleCount(); ++i) {
            if (i >= records) {
                engine::Log::Errorf("VehicleManager: the vehicle {} has no record in the progress store", i);
                vehicles[static_cast<size_t>(i)].unlocked = false;
                continue;
            }
            vehicles[static_cast<size_t>(i)].unlocked = store->GetVehicleData(i).unlocked;
        }
    }
    vehicles[0].unlocked = true;  // the first vehicle is always available
}

// Index and selection change only on success. With four vehicles, a stored 4 or -1 is refused with
// a warning, and a stored 2 that is locked is refused silently.
bool VehicleManager::SelectStoredVehicle() {
    const int stored = engine().settings().GetInt(kVehicleToPlayKey, 0);
    if (stored < 0 || stored >= GetVehicleCount()) {
        engine::Log::Warningf(
            "VehicleManager: the stored {} {} names no vehicle of the {} in the catalogue; vehicle 0 is played",
            kVehicleToPlayKey, stored, GetVehicleCount());
        return false;
    }
    if (!vehicles[static_cast<size_t>(stored)].unlocked) return false;
    index = stored;
    SetVehicleToPlay();
    return true;
}

void VehicleManager::OnDestroy() { engine().Withdraw<VehicleManager>(this); }

// Turns an index outside the list into 0 without changing the caller's index: with four vehicles,
// -1 and 4 both give 0.
size_t VehicleManager::Entry(int i) const {
    REGOLITH_ASSERT(!vehicles.empty(), "the vehicle catalogue is read (a default vehicle stands in for an empty one)");
    return i >= 0 && i < GetVehicleCount() ? static_cast<size_t>(i) : 0;
}

const Vehicle& VehicleManager::GetVehicle() const { return vehicles[Entry(index)]; }
Vehicle& VehicleManager::GetVehicle() { return vehicles[Entry(index)]; }
const Vehicle& VehicleManager::GetVehicleToPlay() const { return vehicles[Entry(vehicleToPlayIndex)]; }
Vehicle& VehicleManager::GetVehicleToPlay() { return vehicles[Entry(vehicleToPlayIndex)]; }

void VehicleManager::SetVehicleToPlay() {
    if (!GetVehicle().unlocked) return;
    // Stores the checked entry rather than the raw index, so an index outside the list is saved as
    // 0.
    vehicleToPlayIndex = static_cast<int>(Entry(index));
    engine().settings().SetInt(kVehicleToPlayKey, vehicleToPlayIndex);
}

// Wraps past the last vehicle: with three, index 2 goes to 0.
Vehicle& VehicleManager::NextVehicle() {
    index = index + 1 >= GetVehicleCount() ? 0 : index + 1;
    return GetVehicle();
}

// Wraps the other way: with three vehicles, index 0 goes to 2.
Vehicle& VehicleManager::PreviousVehicle() {
    index = index - 1 < 0 ? GetVehicleCount() - 1 : index - 1;
    return GetVehicle();
}

void VehicleManager::BuyVehicle() {
    Vehicle& v = GetVehicle();
    // A refused payment must not lock a vehicle that was already bought.
    if (v.unlocked) return;
    if (!engine().Get<CashManager>()) {
        engine::Log::Error("VehicleManager.BuyVehicle: no CashManager in the scene");
        return;
    }
    v.unlocked = engine().Get<CashManager>()->Buy(v.price);
    if (!v.unlocked) return;
    if (GameData* store = engine().Get<GameData>()) {
        // The record is updated before Changed, so the save it asks for includes the new vehicle.
        store->SetVehicleUnlocked(static_cast<int>(Entry(index)), true);
        store->Changed(ProgressStore::Now);
    }
    engine::Log::Infof("Analytics ItemAcquired: currency=soft context=\"Buy Vehicle\" amount=1 item={} type=Vehicles",
                       v.vehicleName);
    engine::AnalyticsOf(engine()).ItemAcquired("Buy Vehicle", 1, v.vehicleName, "Vehicles", "", time().frameCount);
}

std::string VehicleManager::GetVehicleLeaderboardId() { return GetVehicleLeaderboardId(vehicleToPlayIndex); }

// Refuses a bad index instead of falling back to the first vehicle as Entry does, which would name
// the wrong leaderboard.
std::string VehicleManager::GetVehicleLeaderboardId(int vehicleIndex) {
    if (vehicleIndex < 0 || vehicleIndex >= GetVehicleCount()) {
        engine::Log::Errorf("VehicleManager.GetVehicleLeaderboardId: no vehicle {}", vehicleIndex);
        return {};
    }
    return PlayGamesScript::GetGPSIdId(vehicles[static_cast<size_t>(vehicleIndex)].leaderboardName);
}
