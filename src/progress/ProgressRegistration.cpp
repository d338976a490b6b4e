/*
 * Binds the progress classes to the text names through which the registries find them, and loads
 * the game-services identifiers for the content check. The three operations call static functions
 * of PlayGamesScript with just the engine, so they work in a scene that has no such component, and
 * they ignore the argument list they receive.
 */
#include "progress/ProgressRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/io/FileIO.h"
#include "progress/CashManager.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"

void RegisterProgressComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<GameData>("GameData");
    components.Add<CashManager>("CashManager");
    components.Add<PlayGamesScript>("PlayGamesScript");
    // The class-wide operations of the bridge run without a component.
    operations.Add("PlayGamesScript.SignIn", 0,
                   [](engine::Engine& engine, const std::vector<std::string>&) { PlayGamesScript::SignIn(engine); });
    operations.Add(
        "PlayGamesScript.ShowAchievementsUI", 0,
        [](engine::Engine& engine, const std::vector<std::string>&) { PlayGamesScript::ShowAchievementsUI(engine); });
    operations.Add("PlayGamesScript.ShowLeaderboardUI", 0, [](engine::Engine& engine, const std::vector<std::string>&) {
        PlayGamesScript::ShowLeaderboardUI(engine);
    });
}

// The path is built from the engine's configured content directory, and ERRORS is handed on to the
// loader.
void CheckProgressContent(engine::Engine& engine, std::vector<std::string>& errors) {
    GPGSIds::Load(engine::JoinPath(engine.config().contentDir, GPGSIds::kFile), errors);
}
