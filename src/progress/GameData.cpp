#include "progress/GameData.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/Log.h"
#include "progress/PlayGamesScript.h"

// A copy (a spawned prototype) takes the scene settings only; its record is loaded when it runs.
GameData::GameData(const GameData& other)
    : engine::Component(other), loadOnStart(other.loadOnStart), identifier(other.identifier) {}

GameData::~GameData() = default;

void GameData::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "loadOnStart", loadOnStart);
    engine::Field(v, "identifier", identifier);
}

void GameData::Awake() {
    if (!engine::BecomeRunLongInstance(*this)) {
        duplicate_ = true;
        return;
    }
}

void GameData::Start() {
    if (!loadOnStart || isLoaded) return;
    if (engine().Get<PlayGamesScript>())
        engine().Get<PlayGamesScript>()->LoadData();
    else
        Load();
}

void GameData::OnDisable() {
    if (!duplicate_ && isLoaded) Save();
}

void GameData::OnDestroy() { engine().Withdraw<GameData>(this); }

void GameData::Load() {
    engine::SaveStore& store = engine().saves();
    auto data = std::make_unique<CustomData>();
    if (store.Exists(identifier)) {
        const std::string fallback = CustomData().ToText();
        const std::string text = store.Read(identifier, fallback);
        std::string why;
        if (!CustomData::FromText(text, *data, why)) {
            engine::Log::Warningf("The saved record {} is not a progress record ({}); using a new record",
                                  store.PathOf(identifier), why);
            if (store.MoveAside(identifier).empty()) saveBlocked_ = true;
            *data = CustomData();
        } else if (text == fallback && store.Exists(identifier)) {
            // The store answers with the fallback when it could not read the record, and then
            // keeps the file aside. If the file is still in its place, keep it from being
            // overwritten: moving a record equal to a fresh one aside loses nothing.
            if (store.MoveAside(identifier).empty()) saveBlocked_ = true;
        }
        if (saveBlocked_)
            engine::Log::Errorf("The saved record {} could not be kept aside; progress is not saved in this run",
                                store.PathOf(identifier));
    } else {
        engine::Log::Info("File with game data not found. Create new CustomData");
    }
    customData = std::move(data);
    isLoaded = true;
    dataReplacedEvent.Raise();
}

void GameData::Save() {
    CustomData& data = Live();
    if (saveBlocked_) {
        engine::Log::Errorf("GameData.Save: not saved, so that the damaged record {} is not overwritten",
                            engine().saves().PathOf(identifier));
        return;
    }
    ++data.updated;  // unsigned: wraps at 2^64 like the 64-bit counter it is
    engine().saves().Write(identifier, data.ToText());
}

CustomData& GameData::Live() {
    if (!isLoaded || !customData) Load();
    return *customData;
}

CustomData& GameData::GetCustomData() { return Live(); }

MapData* GameData::MapAt(int mapIndex, const char* operation) {
    CustomData& data = Live();
    if (mapIndex < 0 || mapIndex >= static_cast<int>(data.maps.size())) {
        engine::Log::Errorf("GameData.{}: map index {} is outside the record (0 to {})", operation, mapIndex,
                            static_cast<int>(data.maps.size()) - 1);
        return nullptr;
    }
    return &data.maps[static_cast<size_t>(mapIndex)];
}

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

void GameData::SetCoins(int coins) { Live().coins = coins; }

LevelData GameData::GetLevelData(int mapIndex, int levelIndex) {
    LevelData* level = LevelAt(mapIndex, levelIndex, "GetLevelData");
    return level ? *level : LevelData();
}

VehicleData& GameData::GetVehicleData(int vehicleIndex) {
    if (VehicleData* vehicle = VehicleAt(vehicleIndex, "GetVehicleData")) return *vehicle;
    scratchVehicle_ = VehicleData();
    return scratchVehicle_;
}

void GameData::SetLevelUnlocked(int mapIndex, int levelIndex, bool value) {
    if (LevelData* level = LevelAt(mapIndex, levelIndex, "SetLevelUnlocked")) level->SetUnlocked(value);
}

void GameData::SetLevelCompleted(int mapIndex, int levelIndex, bool value) {
    if (LevelData* level = LevelAt(mapIndex, levelIndex, "SetLevelCompleted")) level->SetCompleted(value);
}

void GameData::SetLevelHighScore(int index, int gameLevel, int score) {
    if (LevelData* level = LevelAt(index, gameLevel, "SetLevelHighScore")) level->SetHighScore(score);
}

void GameData::SetLevelStageTimeRecord(int mapIndex, int gameLevel, int stageIndex, int time) {
    LevelData* level = LevelAt(mapIndex, gameLevel, "SetLevelStageTimeRecord");
    if (!level) return;
    if (stageIndex < 0 || stageIndex >= LevelData::kStageSlots) {
        engine::Log::Errorf("GameData.SetLevelStageTimeRecord: stage index {} is outside the record (0 to {})",
                            stageIndex, LevelData::kStageSlots - 1);
        return;
    }
    level->SetStageTimeRecord(stageIndex, time);
}

void GameData::SetVehicleHighScore(int index, int score) {
    if (VehicleData* vehicle = VehicleAt(index, "SetVehicleHighScore")) vehicle->highScore = score;
}

void GameData::SetVehicleUnlocked(int index, bool unlocked) {
    if (VehicleData* vehicle = VehicleAt(index, "SetVehicleUnlocked")) vehicle->unlocked = unlocked;
}

std::string GameData::KeepReplacedCopy(const std::string& text) {
    return engine().saves().KeepCopy(identifier, "replaced", text);
}

std::string GameData::GetDataString() { return Live().ToText(); }

void GameData::SetData(const CustomData& data) {
    customData = std::make_unique<CustomData>(data);
    isLoaded = true;
    dataReplacedEvent.Raise();
}

void GameData::ResetProgress() {
    const std::uint64_t counter = Live().updated;
    auto fresh = std::make_unique<CustomData>();
    fresh->updated = counter;  // the next save raises it past every copy made before
    customData = std::move(fresh);
    isLoaded = true;
    engine::Log::Infof("GameData: progress reset; the save counter goes on from {}", counter);
    dataReplacedEvent.Raise();
}
