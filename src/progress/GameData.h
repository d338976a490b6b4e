#pragma once
// The progress store as the scene knows it: the record's getters and setters by map, level,
// stage and vehicle, over the ProgressStore that keeps the record, loads it and writes it.
//
// A setter writes straight into the live record and tells the store that it changed (when the
// value is a new one); the store writes it with its next write. A caller for whom the change
// must be on disk by the end of the frame says Changed(ProgressStore::Now). An index outside the
// record is an error of the caller: it is logged and the operation changes nothing (a getter then
// returns a default).
#include "progress/CustomData.h"
#include "progress/ProgressStore.h"

class GameData : public ProgressStore {
public:
    // The records of the progress, reachable as GameData::LevelData and so on.
    using CustomData = ::CustomData;
    using MapData = ::MapData;
    using LevelData = ::LevelData;
    using VehicleData = ::VehicleData;

    GameData() = default;
    GameData(const GameData& other) = default;
    ~GameData() override;

    /// The first copy in an engine becomes its GameData and its ProgressStore and survives scene
    /// loads; a second copy destroys its own object.
    void Awake() override;
    void OnDestroy() override;

    int GetCoins();
    void SetCoins(int coins);
    /// A copy of the level record.
    LevelData GetLevelData(int mapIndex, int levelIndex);
    /// The vehicle record itself (who writes into it says Changed). Out of range: a scratch
    /// default record that nothing keeps.
    VehicleData& GetVehicleData(int vehicleIndex);
    void SetLevelUnlocked(int mapIndex, int levelIndex, bool value);
    void SetLevelCompleted(int mapIndex, int levelIndex, bool value);
    /// Sets the level's best score (the caller compares); the map's best score is not touched.
    void SetLevelHighScore(int index, int gameLevel, int score);
    void SetLevelStageTimeRecord(int mapIndex, int gameLevel, int stageIndex, int time);
    void SetVehicleHighScore(int index, int score);
    void SetVehicleUnlocked(int index, bool unlocked);

private:
    MapData* MapAt(int mapIndex, const char* operation);
    LevelData* LevelAt(int mapIndex, int levelIndex, const char* operation);
    VehicleData* VehicleAt(int vehicleIndex, const char* operation);
    /// Sets FIELD to VALUE and tells the store when that changed it.
    template <class T, class V>
    void Set(T& field, V value) {
        if (field == value) return;
        field = value;
        Changed();
    }

    VehicleData scratchVehicle_;
};
