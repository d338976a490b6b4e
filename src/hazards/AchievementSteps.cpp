/*
 * Sends one step per listed name to the installed reporter or, while none is set, to
 * PlayGamesScript. The reporter is a single static shared by all callers, so SetReporter affects
 * every later Increment.
 */
#include "hazards/AchievementSteps.h"

#include "progress/PlayGamesScript.h"

namespace {
AchievementSteps::Reporter& CurrentReporter() {
    static AchievementSteps::Reporter reporter;
    return reporter;
}
}  // namespace

void AchievementSteps::Increment(const std::vector<std::string>& names) {
    const Reporter& reporter = CurrentReporter();
    for (const std::string& name : names) {
        if (reporter)
            reporter(name, 1);
        else
            PlayGamesScript::IncrementAchievementByName(name, 1);
    }
}

void AchievementSteps::SetReporter(Reporter reporter) { CurrentReporter() = std::move(reporter); }
