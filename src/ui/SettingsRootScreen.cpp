/*
 * Draws the settings root from the managers registered with the engine. Refresh is the full pass,
 * run on each enable and by SettingsPanel when the root stayed up under a question.
 * WriteCurrentChoices and WriteSignInColours are parts of it that SettingsPanel also calls alone;
 * neither changes what is chosen for play.
 */
#include "ui/SettingsRootScreen.h"

#include "languages/FixArabicLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "progress/PlayGamesScript.h"
#include "ui/LanguageChooser.h"
#include "ui/MenuText.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "world/Map.h"
#include "world/MapManager.h"

#include <initializer_list>
#include <string>

void SettingsRootScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "currentMap", currentMap);
    engine::Field(v, "currentVehicle", currentVehicle);
    engine::Field(v, "cashInMenuPanel", cashInMenuPanel);
    engine::Field(v, "achievementsButtonText", achievementsButtonText);
    engine::Field(v, "leaderboardButtonText", leaderboardButtonText);
    engine::Field(v, "signInButtonText", signInButtonText);
    engine::Field(v, "audioButtonText", audioButtonText);
    engine::Field(v, "creditsText", creditsText);
    engine::Field(v, "backText", backText);
}

void SettingsRootScreen::OnEnable() { Refresh(); }

void SettingsRootScreen::Refresh() {
    // Both choices are made before anything is written: WriteCurrentChoices reads GetMapToPlay and
    // GetVehicleToPlay, so in the reverse order the labels would show the previous choice.
    if (MapManager* maps = engine().Get<MapManager>()) maps->SetMapToPlay();
    if (VehicleManager* vehicles = engine().Get<VehicleManager>()) vehicles->SetVehicleToPlay();
    WriteCurrentChoices();
    if (engine::TextLabel* l = cashInMenuPanel.get()) l->SetText(std::to_string(MenuText::Cash(engine())));
    WriteSignInColours();
    if (auto* chooser = GetComponent<LanguageChooser>()) chooser->ShowCursorLanguage();
}

void SettingsRootScreen::WriteCurrentChoices() {
    // The shaping options are searched for from this object up through its parents; when there are
    // none, null is passed on.
    const FixArabicLabel* fix = gameObject().GetComponentInParent<FixArabicLabel>();
    if (const MapManager* maps = engine().Get<MapManager>())
        MenuText::LocalizeShaped(engine(), currentMap.get(), maps->GetMapToPlay().mapName, fix);
    if (const VehicleManager* vehicles = engine().Get<VehicleManager>())
        MenuText::LocalizeShaped(engine(), currentVehicle.get(), vehicles->GetVehicleToPlay().vehicleName, fix);
}

void SettingsRootScreen::WriteSignInColours() {
    // One reading of the sign-in state colours both captions, so they cannot differ;
    // signInButtonText is left alone.
    const engine::Color c = PlayGamesScript::IsAuthenticated(engine()) ? kSignedInColor : kSignedOutColor;
    for (const auto* link : {&achievementsButtonText, &leaderboardButtonText})
        if (engine::TextLabel* l = link->get()) l->color = c;
}

void SettingsRootScreen::SignIn() { PlayGamesScript::SignIn(engine()); }

void SettingsRootScreen::ShowAchievementsUI() { PlayGamesScript::ShowAchievementsUI(engine()); }

void SettingsRootScreen::ShowLeaderboardUI() { PlayGamesScript::ShowLeaderboardUI(engine()); }
