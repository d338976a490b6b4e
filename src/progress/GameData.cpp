/*
 * Gives access by index to the live progress record and reports changes to the store. MapAt,
 * LevelAt and VehicleAt turn an index into a pointer into that record, or log the fault and return
 * null. The setters pass the field found this way to Set, which calls Changed only when the value
 * differs. Each call fetches the record anew through Live, so no pointer into it is kept between
 * calls.
 */
#include "progress/GameData.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/Log.h"

GameData::~GameData() = default;

void GameData::Awake() {
    if (engine::BecomeRunLongInstance(*this)) BecomeEnginesStore();
}

void GameData::OnDestroy() {
    ProgressStore::OnDestroy();
    engine().Withdraw<GameData>(this);
}

// The operation name serves only the log message, so an error names the public call that was made.
// The pointer leads into a vector and must not be held across anything that resizes or replaces
// the record.
MapData* GameData::MapAt(int mapIndex, const char* operation) {
    CustomData& data = Live();
    if (mapIndex < 0 || mapIndex >= static_cast<int>(data.maps.size())) {
        engine::Log::Errorf("GameData.{}: map index {} is outside the record (0 to {})", operation, mapIndex,
                            static_cast<int>(data.maps.size()) - 1);
        return nullptr;
    }
    return &data.maps[static_cast<size_t>(mapIndex)];
}

// The map is checked first; when it fails, its error is already logged and no second one follows.
LevelData* GameData::LevelAt(int mapIndex, int levelIndex, const char* operation) {
    MapData* map = MapAt(mapIndex, operation);
    if (!map) return nullptr;
    if (levelIndex < 0 || levelIndex >= MapData::kLevels) {
        engine::Log::Errorf("GameData.{}: level index {} is outside the record (0 to {})", operation, levelIndex,
                            MapData::kLevels - 1);
        return nullptr;
    }
    return &map->levels[static_cast<size_t>(levelIndex)];
}

VehicleData* GameData::VehicleAt(int vehicleIndex, const char* operation) {
    CustomData& data = Live();
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(data.vehicles.size())) {
        engine::Log::Errorf("GameData.{}: vehicle index {} is outside the record (0 to {})", operation, vehicleIndex,
                            static_cast<int>(data.vehicles.size()) - 1);
        return nullptr;
    }
    return &data.vehicles[static_cast<size_t>(vehicleIndex)];
}

int GameData::GetCoins() { return Live().coins; }

// Setting 340 over 340 is no change, so the store is not told.
void GameData::SetCoins(int coins) { Set(Live().coins, coins); }

LevelData GameData::GetLevelData(int mapIndex, int levelIndex) {
    LevelData* level = LevelAt(mapIndex, levelIndex, "GetLevelData");
    return level ? *level : LevelData();
}

VehicleData& GameData::GetVehicleData(int vehicleIndex) {
    if (VehicleData* vehicle = VehicleAt(vehicleIndex, "GetVehicleData")) return *vehicle;
    // Reset on every miss, so what an earlier caller wrote into the scratch record does not show
    // up for the next one.
    scratchVehicle_ = VehicleData();
    return scratchVehicle_;
}

void GameData::SetLevelUnlocked(int mapIndex, int levelIndex, bool value) {
    if (LevelData* level = LevelAt(mapIndex, levelIndex, "SetLevelUnlocked")) Set(level->unlocked, value);
}

void GameData::SetLevelCompleted(int mapIndex, int levelIndex, bool value) {
    if (LevelData* level = LevelAt(mapIndex, levelIndex, "SetLevelCompleted")) Set(level->completed, value);
}

void GameData::SetLevelHighScore(int index, int gameLevel, int score) {
    if (LevelData* level = LevelAt(index, gameLevel, "SetLevelHighScore")) Set(level->highScore, score);
}

void GameData::SetLevelStageTimeRecord(int mapIndex, int gameLevel, int stageIndex, int time) {
    LevelData* level = LevelAt(mapIndex, gameLevel, "SetLevelStageTimeRecord");
    if (!level) return;
    // Checked here because the array access below has no bounds check. Slots 0 to 5 pass; 6 is
    // logged and dropped.
    if (stageIndex < 0 || stageIndex >= LevelData::kStageSlots) {
        engine::Log::Errorf("GameData.SetLevelStageTimeRecord: stage index {} is outside the record (0 to {})",
                            stageIndex, LevelData::kStageSlots - 1);
        return;
    }
    // Written through Set rather than the record's own SetStageTimeRecord, which would not tell
    // the store.
    Set(level->timeRecords[static_cast<size_t>(stageIndex)], time);
}

void GameData::SetVehicleHighScore(int index, int score) {
    if (VehicleData* vehicle = VehicleAt(index, "SetVehicleHighScore")) Set(vehicle->highScore, score);
}

void GameData::SetVehicleUnlocked(int index, bool unlocked) {
    if (VehicleData* vehicle = VehicleAt(index, "SetVehicleUnlocked")) Set(vehicle->unlocked, unlocked);
}
