/*
 * Enters the user interface's component types in one registry and the methods that can be called
 * by name in another. A component goes in under a plain string, and an operation under that same
 * string, a dot and the method's name, so "MapScreen.BuyMap" leads to BuyMap on a MapScreen. The
 * compiler checks the type and the method pointer but not the string, so a misspelt name still
 * builds. The scene's buttons refer to operations by these strings, which makes the strings a
 * contract with the scene data: renaming a class or method in C++ is harmless as long as its
 * string stays the same.
 */
#include "ui/UIRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "ui/AchievementsPanel.h"
#include "ui/CreditsPanel.h"
#include "ui/KeyHint.h"
#include "ui/LanguageChooser.h"
#include "ui/LeaderboardsPanel.h"
#include "ui/MapNameScreen.h"
#include "ui/MapScreen.h"
#include "ui/MultiTextLetterByLetter.h"
#include "ui/MutedLabel.h"
#include "ui/ResetPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsRootScreen.h"
#include "ui/SoundScreen.h"
#include "ui/StageBanner.h"
#include "ui/StagePanel.h"
#include "ui/UIManager.h"
#include "ui/VehicleScreen.h"

// Both registries belong to the caller and are only filled here. A new screen needs an Add for its
// type, plus a Bind for each method that a button is to reach by name.
void RegisterUIComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    // UIManager gets no operations because it is driven by the events it subscribes to, not by
    // buttons.
    components.Add<UIManager>("UIManager");
    // The game services' own screens, drawn by the game.
    components.Add<AchievementsPanel>("AchievementsPanel");
    components.Add<LeaderboardsPanel>("LeaderboardsPanel");
    operations.Bind<AchievementsPanel>("AchievementsPanel.Close", &AchievementsPanel::Close);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Close", &LeaderboardsPanel::Close);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Next", &LeaderboardsPanel::Next);
    operations.Bind<LeaderboardsPanel>("LeaderboardsPanel.Previous", &LeaderboardsPanel::Previous);
    // The registered name leaves out the Regolith namespace, here and for SettingsPanel, so a type
    // of the same name in another namespace would need a different string.
    components.Add<Regolith::StagePanel>("StagePanel");
    components.Add<MultiTextLetterByLetter>("MultiTextLetterByLetter");
    components.Add<Regolith::SettingsPanel>("SettingsPanel");
    components.Add<CreditsPanel>("CreditsPanel");
    components.Add<MutedLabel>("MutedLabel");

    // The screens behind the main menu, each with its own component, on the settings' menu stack.
    using Regolith::SettingsPanel;
    // These six operations open one screen each and belong to SettingsPanel, not to the screens
    // they show, so a button that opens the vehicle browser names SettingsPanel rather than
    // VehicleScreen.
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMenuPanel", &SettingsPanel::ShowMenuPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMapPanel", &SettingsPanel::ShowMapPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowMapNamePanel", &SettingsPanel::ShowMapNamePanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowVehiclePanel", &SettingsPanel::ShowVehiclePanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowAudioPanel", &SettingsPanel::ShowAudioPanel);
    operations.Bind<SettingsPanel>("SettingsPanel.ShowCreatorsPanel", &SettingsPanel::ShowCreatorsPanel);
    components.Add<SettingsRootScreen>("SettingsRootScreen");
    operations.Bind<SettingsRootScreen>("SettingsRootScreen.SignIn", &SettingsRootScreen::SignIn);
    operations.Bind<SettingsRootScreen>("SettingsRootScreen.ShowAchievementsUI",
                                        &SettingsRootScreen::ShowAchievementsUI);
    operations.Bind<SettingsRootScreen>("SettingsRootScreen.ShowLeaderboardUI", &SettingsRootScreen::ShowLeaderboardUI);
    components.Add<LanguageChooser>("LanguageChooser");
    operations.Bind<LanguageChooser>("LanguageChooser.NextLanguage", &LanguageChooser::NextLanguage);
    operations.Bind<LanguageChooser>("LanguageChooser.PrevLanguage", &LanguageChooser::PrevLanguage);
    operations.Bind<LanguageChooser>("LanguageChooser.ChangeLanguage", &LanguageChooser::ChangeLanguage);
    components.Add<MapScreen>("MapScreen");
    operations.Bind<MapScreen>("MapScreen.NextMap", &MapScreen::NextMap);
    operations.Bind<MapScreen>("MapScreen.PreviousMap", &MapScreen::PreviousMap);
    operations.Bind<MapScreen>("MapScreen.NextDifficulty", &MapScreen::NextDifficulty);
    operations.Bind<MapScreen>("MapScreen.PrevDifficulty", &MapScreen::PrevDifficulty);
    operations.Bind<MapScreen>("MapScreen.BuyMap", &MapScreen::BuyMap);
    operations.Bind<MapScreen>("MapScreen.SelectMap", &MapScreen::SelectMap);
    components.Add<MapNameScreen>("MapNameScreen");
    // Only the four button actions are bound. ShowVehicleData and ShowLayout are public as well,
    // but they are reached from C++ and so need no name here.
    components.Add<VehicleScreen>("VehicleScreen");
    operations.Bind<VehicleScreen>("VehicleScreen.NextVehicle", &VehicleScreen::NextVehicle);
    operations.Bind<VehicleScreen>("VehicleScreen.PreviousVehicle", &VehicleScreen::PreviousVehicle);
    operations.Bind<VehicleScreen>("VehicleScreen.BuyVehicle", &VehicleScreen::BuyVehicle);
    operations.Bind<VehicleScreen>("VehicleScreen.SelectVehicle", &VehicleScreen::SelectVehicle);
    components.Add<SoundScreen>("SoundScreen");
    operations.Bind<SoundScreen>("SoundScreen.StepVolume", &SoundScreen::StepVolume);
    // StageBanner is registered without operations, like MapNameScreen and MutedLabel, so no
    // button can reach it by name through this table.
    components.Add<StageBanner>("StageBanner");
    components.Add<KeyHint>("KeyHint");
    operations.Bind<KeyHint>("KeyHint.ShowNow", &KeyHint::ShowNow);
    components.Add<ResetPanel>("ResetPanel");
    operations.Bind<ResetPanel>("ResetPanel.Show", &ResetPanel::Show);
    operations.Bind<ResetPanel>("ResetPanel.Confirm", &ResetPanel::Confirm);
    operations.Bind<ResetPanel>("ResetPanel.Cancel", &ResetPanel::Cancel);
    (void)operations;
}
