#pragma once
// The result of a finished stage, made by the ground scroller at the stage end and shown by the
// stage-end summary.
#include <string>

struct StageData {
    std::string milestonePoint;  ///< the marker letter where the stage ended: E, J, O, T, or "Z" after stage 5
    int time = 0;                ///< whole seconds the stage took
    int averageTime = 70;        ///< the par time
    int topRecord = 100;         ///< the best time stored before this stage (100 when none was)
    int goodBonusPoints = 0;     ///< the stage bonus in points
};
