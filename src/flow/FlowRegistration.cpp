/*
 * Makes the flow's components known by name and ties operation names to GameManager's methods, so
 * a scene's control can reach the flow by text. Most of these methods only request a move, made
 * once the frame's hooks have run.
 */
#include "flow/FlowRegistration.h"

#include "flow/Autoplay.h"
#include "flow/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

void RegisterFlowComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    using Regolith::GameManager;
    components.Add<GameManager>("GameManager");
    components.Add<Autoplay>("Autoplay");
    operations.Bind<GameManager>("GameManager.Menu", &GameManager::Menu);
    // The one operation here with an argument: "GameManager.Settings(1)" asks for screen 1, the
    // maps.
    operations.Bind<GameManager>("GameManager.Settings", &GameManager::Settings);
    operations.Bind<GameManager>("GameManager.NewGame", &GameManager::NewGame);
    // Acts at once and leaves the flow's state unchanged.
    operations.Bind<GameManager>("GameManager.StopGame", &GameManager::StopGame);
    operations.Bind<GameManager>("GameManager.NewStage", &GameManager::NewStage);
    // Changes only the stage and level numbers; no stage starts.
    operations.Bind<GameManager>("GameManager.NextLevel", &GameManager::NextLevel);
    operations.Bind<GameManager>("GameManager.RestartLastStage", &GameManager::RestartLastStage);
    operations.Bind<GameManager>("GameManager.RestartGame", &GameManager::RestartGame);
    operations.Bind<GameManager>("GameManager.Pause", &GameManager::Pause);
    operations.Bind<GameManager>("GameManager.GameContinue", &GameManager::GameContinue);
    operations.Bind<GameManager>("GameManager.ExitToMenu", &GameManager::ExitToMenu);
    // Deletes every engine setting at once, without asking.
    operations.Bind<GameManager>("GameManager.ResetPlayerPrefs", &GameManager::ResetPlayerPrefs);
    operations.Bind<GameManager>("GameManager.ShowGooglePlay", &GameManager::ShowGooglePlay);
    operations.Bind<GameManager>("GameManager.Quit", &GameManager::Quit);
}
