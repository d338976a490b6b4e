#include "ui/UIRegistration.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Operations.h"
#include "ui/AchievementsPanel.h"
#include "ui/LeaderboardsPanel.h"
#include "ui/MultiTextLetterByLetter.h"
#include "ui/StagePanel.h"
#include "ui/UIManager.h"

void RegisterUIComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<UIManager>("UIManager");
    // The game services' own screens, drawn by the game.
    components.Add<AchievementsPanel>("AchievementsPanel");
    components.Add<LeaderboardsPanel>("LeaderboardsPanel");
    operations.Bind<AchievementsPanel>("AchievementsPanel.Close", &AchievementsPanel::Close);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Close", &LeaderboardsPanel::Close);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Next", &LeaderboardsPanel::Next);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Previous", &LeaderboardsPanel::Previous);
    components.Add<Regolith::StagePanel>("StagePanel");
    components.Add<MultiTextLetterByLetter>("MultiTextLetterByLetter");
    (void)operations;
}
