#include "ui/UIRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "ui/AchievementsPanel.h"
#include "ui/CreditsPanel.h"
#include "ui/KeyHint.h"
#include "ui/LeaderboardsPanel.h"
#include "ui/MultiTextLetterByLetter.h"
#include "ui/MutedLabel.h"
#include "ui/ResetPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StageBanner.h"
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
    components.Add<Regolith::SettingsPanel>("SettingsPanel");
    components.Add<CreditsPanel>("CreditsPanel");
    components.Add<MutedLabel>("MutedLabel");

    using Regolith::SettingsPanel;
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMenuPanel", &SettingsPanel::ShowMenuPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMapPanel", &SettingsPanel::ShowMapPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMapNamePanel", &SettingsPanel::ShowMapNamePanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowVehiclePanel", &SettingsPanel::ShowVehiclePanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowAudioPanel", &SettingsPanel::ShowAudioPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowCreatorsPanel", &SettingsPanel::ShowCreatorsPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.NextMap", &SettingsPanel::NextMap);
    operations.Bind<SettingsPanel>("SettingsPanel.PreviousMap", &SettingsPanel::PreviousMap);
    operations.Bind<SettingsPanel>("SettingsPanel.NextDifficulty", &SettingsPanel::NextDifficulty);
    operations.Bind<SettingsPanel>("SettingsPanel.PrevDifficulty", &SettingsPanel::PrevDifficulty);
    operations.Bind<SettingsPanel>("SettingsPanel.BuyMap", &SettingsPanel::BuyMap);
    operations.Bind<SettingsPanel>("SettingsPanel.SelectMap", &SettingsPanel::SelectMap);
    operations.Bind<SettingsPanel>("SettingsPanel.NextVehicle", &SettingsPanel::NextVehicle);
    operations.Bind<SettingsPanel>("SettingsPanel.PreviousVehicle", &SettingsPanel::PreviousVehicle);
    operations.Bind<SettingsPanel>("SettingsPanel.BuyVehicle", &SettingsPanel::BuyVehicle);
    operations.Bind<SettingsPanel>("SettingsPanel.SelectVehicle", &SettingsPanel::SelectVehicle);
    operations.Bind<SettingsPanel>("SettingsPanel.StepVolume", &SettingsPanel::StepVolume);
    operations.Bind<SettingsPanel>("SettingsPanel.NextLanguage", &SettingsPanel::NextLanguage);
    operations.Bind<SettingsPanel>("SettingsPanel.PrevLanguage", &SettingsPanel::PrevLanguage);
    operations.Bind<SettingsPanel>("SettingsPanel.ChangeLanguage", &SettingsPanel::ChangeLanguage);
    operations.Bind<SettingsPanel>("SettingsPanel.SignIn", &SettingsPanel::SignIn);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowAchievementsUI", &SettingsPanel::ShowAchievementsUI);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowLeaderboardUI", &SettingsPanel::ShowLeaderboardUI);
    components.Add<StageBanner>("StageBanner");
    components.Add<KeyHint>("KeyHint");
    operations.Bind<KeyHint>("KeyHint.ShowNow", &KeyHint::ShowNow);
    components.Add<ResetPanel>("ResetPanel");
    operations.Bind<ResetPanel>("ResetPanel.Show", &ResetPanel::Show);
    operations.Bind<ResetPanel>("ResetPanel.Confirm", &ResetPanel::Confirm);
    operations.Bind<ResetPanel>("ResetPanel.Cancel", &ResetPanel::Cancel);
    (void)operations;
}
