/*
 * Sends achievement steps either to a reporter held as a service of the engine or, when that is
 * empty, to the game-services bridge.
 */
#include "hazards/AchievementSteps.h"

#include "platform/core/Engine.h"
#include "progress/PlayGamesScript.h"

namespace {
// The reporter an engine's steps go to instead of its bridge.
struct StepsReporter {
    // An empty function tests false, which is what selects the bridge in Increment.
    AchievementSteps::Reporter reporter;
};
}  // namespace

void AchievementSteps::Increment(engine::Engine& engine, const std::vector<std::string>& names) {
    const Reporter& reporter = engine.Service<StepsReporter>().reporter;
    for (const std::string& name : names) {
        if (reporter)
            reporter(name, 1);
        else
            PlayGamesScript::IncrementAchievementByName(engine, name, 1);
    }
}

void AchievementSteps::SetReporter(engine::Engine& engine, Reporter reporter) {
    engine.Service<StepsReporter>().reporter = std::move(reporter);
}
