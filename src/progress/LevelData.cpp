/*
 * Fills the plain level record and guards its one indexed write.
 */
#include "progress/LevelData.h"

#include "platform/io/Log.h"

LevelData::LevelData(bool unlocked_, bool completed_, int highScore_)
    : unlocked(unlocked_), completed(completed_), highScore(highScore_) {}

// The time records keep their values here, whereas the constructor above starts them at 100.
void LevelData::SetData(bool unlocked_, bool completed_, int highScore_) {
    unlocked = unlocked_;
    completed = completed_;
    highScore = highScore_;
}

void LevelData::SetStageTimeRecord(int stage, int time) {
    // A stage of 6 or -1 would write outside the array.
    if (stage < 0 || stage >= kStageSlots) {
        engine::Log::Errorf("LevelData.SetStageTimeRecord: stage {} is outside the record (0 to {})", stage,
                            kStageSlots - 1);
        return;
    }
    timeRecords[static_cast<size_t>(stage)] = time;
}
