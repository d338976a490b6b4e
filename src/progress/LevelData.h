#pragma once
// One difficulty level of one map in the progress record: may it be played, was it finished,
// its best score and the best time of each of its stages.
#include <array>

/// A value record: GameData hands out copies, so a change made to a copy never reaches the
/// stored progress (the time records included; they are copied with the rest).
struct LevelData {
    /// Time records are indexed by stage number (1 to 5); slot 0 is kept for the menu stage.
    static constexpr int kStageSlots = 6;
    /// The time record of a stage that was never finished, in whole seconds.
    static constexpr int kNoTimeRecord = 100;

    bool unlocked = false;   ///< the level may be played
    bool completed = false;  ///< all five stages of the level were finished
    int highScore = 0;       ///< best score reached while playing this level
    /// Best stage time in whole seconds, by stage number.
    std::array<int, kStageSlots> timeRecords{kNoTimeRecord, kNoTimeRecord, kNoTimeRecord,
                                             kNoTimeRecord, kNoTimeRecord, kNoTimeRecord};

    LevelData() = default;
    /// The three values, with every time record at 100.
    LevelData(bool unlocked, bool completed, int highScore);

    void SetData(bool unlocked, bool completed, int highScore);
    void SetUnlocked(bool value) { unlocked = value; }
    void SetCompleted(bool value) { completed = value; }
    void SetHighScore(int value) { highScore = value; }
    /// Sets the record of STAGE (0 to 5); another stage changes nothing and logs an error.
    void SetStageTimeRecord(int stage, int time);

    bool operator==(const LevelData&) const = default;
};
