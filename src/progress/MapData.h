#pragma once
// One map in the progress record: its six level records and its best score.
#include "progress/LevelData.h"

#include <array>
#include <string>

class MapData {
public:
    /// Levels 0 to 4 are played; record 5 is where a game that goes on past level 4 counts.
    static constexpr int kLevels = 6;

    /// A map record labelled MAPNAME, with six default levels and best score 0.
    explicit MapData(std::string mapName = {});

    std::array<LevelData, kLevels> levels;  ///< by level index 0 to 5
    int highscore = 0;                      ///< best score on the map; raised only by SetLevelData

    /// The label given at construction; it is not stored, so a record read back has none.
    const std::string& GetMapName() const { return mapName; }

    /// Sets the three values of level INDEX and raises `highscore` to HIGHSCORE when greater.
    void SetLevelData(int index, bool unlocked, bool completed, int highscore);
    void SetLevelUnlocked(int index, bool unlocked);
    void SetLevelCompleted(int index, bool completed);
    /// Sets the level's best score only; the map's `highscore` is not touched.
    void SetLevelHighScore(int index, int highScore);
    void SetLevelStageTimeRecord(int gameLevel, int stageIndex, int time);
    /// A copy of level LEVELINDEX (a default record, with an error logged, when out of range).
    LevelData GetLevelData(int levelIndex) const;

    bool operator==(const MapData& o) const { return levels == o.levels && highscore == o.highscore; }

private:
    // Every setter goes through here: an index outside the record changes nothing.
    LevelData* Level(int index, const char* operation);

    std::string mapName;
};
