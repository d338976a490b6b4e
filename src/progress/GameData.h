#pragma once
// The progress store: the one live progress record of the run, loaded from and saved to the
// local save store under `identifier`, and handed to the game-services bridge as text.
//
// Setters write straight into the live record and never save: the caller asks for a save
// (Save here, or PlayGamesScript::SaveData). An index outside the record is an error of the
// caller: it is logged and the operation changes nothing (a getter then returns a default).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progress/CustomData.h"

#include <memory>
#include <string>

class GameData : public engine::Component {
public:
    // The records of the progress, reachable as GameData::LevelData and so on.
    using CustomData = ::CustomData;
    using MapData = ::MapData;
    using LevelData = ::LevelData;
    using VehicleData = ::VehicleData;

    GameData() = default;
    GameData(const GameData& other);
    ~GameData() override;

    /// The live store, set on creation; a second copy destroys its own object.

    bool loadOnStart = true;              ///< set in the scene: ask the bridge for a load on the first frame
    std::string identifier = "GameData";  ///< set in the scene: the key in the local save store
    /// Raised after the live record was replaced whole (Load, SetData, an adopted cloud copy), so
    /// that what mirrors a part of it (the coin balance) can follow.
    engine::Event<> dataReplacedEvent;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Asks the game-services bridge to load (locally, or from the cloud when signed in).
    void Start() override;
    /// Saves: this includes the game shutting down.
    void OnDisable() override;
    void OnDestroy() override;

    /// Reads the stored record, or builds a default one when there is none ("File with game data
    /// not found. Create new CustomData"). A stored record that is not a progress record is moved
    /// aside with a warning naming the file and why, and the default record is used; when it
    /// cannot be moved aside, saving stays off for the run so that it is never overwritten.
    void Load();
    /// Adds 1 to the save counter and writes the live record (loading it first if none is).
    void Save();

    int GetCoins();
    void SetCoins(int coins);
    /// A copy of the level record.
    LevelData GetLevelData(int mapIndex, int levelIndex);
    /// The vehicle record itself. Out of range: a scratch default record that nothing keeps.
    VehicleData& GetVehicleData(int vehicleIndex);
    void SetLevelUnlocked(int mapIndex, int levelIndex, bool value);
    void SetLevelCompleted(int mapIndex, int levelIndex, bool value);
    /// Sets the level's best score (the caller compares); the map's best score is not touched.
    void SetLevelHighScore(int index, int gameLevel, int score);
    void SetLevelStageTimeRecord(int mapIndex, int gameLevel, int stageIndex, int time);
    void SetVehicleHighScore(int index, int score);
    void SetVehicleUnlocked(int index, bool unlocked);

    /// The live record as its stored text.
    std::string GetDataString();
    /// Makes DATA the live record.
    void SetData(const CustomData& data);
    /// Starts the progress over: the live record becomes a new one (no coins, nothing owned, no
    /// records) whose save counter goes on from the old one's, never back to 0, so that no copy
    /// saved before (the local file, the cloud copy) wins a later merge by its counter. Raises
    /// dataReplacedEvent; does not save.
    void ResetProgress();

    /// Keeps TEXT (a copy of the progress that another one replaced) beside the save as
    /// "GameData.json.replaced-YYYYMMDD-HHMMSS", never over an earlier one; the path, empty on failure.
    std::string KeepReplacedCopy(const std::string& text);

    bool IsLoaded() const { return isLoaded; }
    /// The live record (loaded first when none is).
    CustomData& GetCustomData();
    /// False while saving is held off because a damaged record could not be kept aside.
    bool CanSave() const { return !saveBlocked_; }

private:
    CustomData& Live();
    MapData* MapAt(int mapIndex, const char* operation);
    LevelData* LevelAt(int mapIndex, int levelIndex, const char* operation);
    VehicleData* VehicleAt(int vehicleIndex, const char* operation);

    std::unique_ptr<CustomData> customData;  ///< the live record; null until loaded
    bool isLoaded = false;
    bool saveBlocked_ = false;
    bool duplicate_ = false;
    VehicleData scratchVehicle_;
};
