/*
 * Writes and reads one map's level records by index; the setters share one bounds check that turns
 * a bad index into a logged error and no write.
 */
#include "progress/MapData.h"

#include "platform/io/Log.h"

#include <utility>

MapData::MapData(std::string mapName_) : mapName(std::move(mapName_)) {}

LevelData* MapData::Level(int index, const char* operation) {
    if (index < 0 || index >= kLevels) {
        engine::Log::Errorf("MapData.{}: level {} is outside the record (0 to {})", operation, index, kLevels - 1);
        return nullptr;
    }
    return &levels[static_cast<size_t>(index)];
}

void MapData::SetLevelData(int index, bool unlocked, bool completed, int highscore_) {
    LevelData* level = Level(index, "SetLevelData");
    // Leaving here also keeps a score sent with a bad index out of the map's best.
    if (!level) return;
    level->SetData(unlocked, completed, highscore_);
    // With a best of 500, a call with 300 leaves 500, though the level is still handed 300.
    if (highscore_ > highscore) highscore = highscore_;
}

void MapData::SetLevelUnlocked(int index, bool unlocked) {
    if (LevelData* level = Level(index, "SetLevelUnlocked")) level->SetUnlocked(unlocked);
}

void MapData::SetLevelCompleted(int index, bool completed) {
    if (LevelData* level = Level(index, "SetLevelCompleted")) level->SetCompleted(completed);
}

void MapData::SetLevelHighScore(int index, int highScore) {
    if (LevelData* level = Level(index, "SetLevelHighScore")) level->SetHighScore(highScore);
}

void MapData::SetLevelStageTimeRecord(int gameLevel, int stageIndex, int time) {
    // Only gameLevel is checked here; stageIndex reaches the level record as given.
    if (LevelData* level = Level(gameLevel, "SetLevelStageTimeRecord")) level->SetStageTimeRecord(stageIndex, time);
}

LevelData MapData::GetLevelData(int levelIndex) const {
    // The check is repeated because Level is not const and cannot be called from here.
    if (levelIndex < 0 || levelIndex >= kLevels) {
        engine::Log::Errorf("MapData.GetLevelData: level {} is outside the record (0 to {})", levelIndex, kLevels - 1);
        return LevelData();
    }
    return levels[static_cast<size_t>(levelIndex)];
}
