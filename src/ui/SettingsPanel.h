#pragma once
// The screens behind the main menu, one at a time on a menu stack (the MenuStack on this object):
// the settings root (language, game-services sign-in, achievements, leaderboards, sound,
// credits, the keys' card, privacy, reset), the map browser with its difficulty levels, the
// map-name screen of the generated map, the vehicle browser, the sound volumes and the credits.
// Each screen is a panel object of its own with its own component (SettingsRootScreen,
// MapScreen, MapNameScreen, VehicleScreen, SoundScreen, CreditsPanel), which redraws it when it
// comes up; the questions asked over the settings (ResetPanel, the consent panel) go on the same
// stack as overlays. A screen's back button (and Escape) pops it, and the focus goes back to the
// button that opened it; popping the last one goes back to the main menu.
//
// This component follows the game flow (the main menu's buttons open the settings root, the map
// browser or the vehicle browser; the main menu and a new game close them all), the sign-in, and
// the language: the right-to-left layout and the Arabic font when the language becomes Arabic,
// and back when it leaves Arabic.
//
// The references to the main menu and to the captions of the on-screen controls lie outside the
// settings panel's own template; when the scene leaves them unset they are taken on the first
// frame from the canvas the panel sits on (the UIManager's main menu, the captions by name).
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/text/ArabicShaper.h"

#include <string>

class FixArabicLabel;
class MapScreen;
class SettingsRootScreen;
class SoundScreen;
class VehicleScreen;
struct Map;

namespace engine {
class MenuStack;
class TextLabel;
}  // namespace engine

namespace Regolith {

class GameManager;

class SettingsPanel : public engine::Component {
public:
    SettingsPanel() = default;
    SettingsPanel(const SettingsPanel& other) = default;

    // ---- set in the scene ----
    engine::ObjectLink menuPanel;                         ///< the main menu; hidden by the credits
    engine::ObjectLink settingsMenuPanel;                 ///< the settings root (SettingsRootScreen)
    engine::ComponentLink<engine::TextLabel> fireButton;  ///< on-screen control captions (font only)
    engine::ComponentLink<engine::TextLabel> jumpButton;
    engine::ComponentLink<engine::TextLabel> pauseButton;
    engine::ObjectLink mapPanel;                    ///< map browser (MapScreen)
    engine::ObjectLink mapNamePanel;                ///< the map-name screen of the generated map (MapNameScreen)
    engine::ObjectLink vehiclePanel;                ///< vehicle browser (VehicleScreen)
    engine::ObjectLink audioPanel;                  ///< sound screen (SoundScreen)
    engine::ObjectLink creditsPanel;                ///< the credits roll (CreditsPanel)
    engine::FontRef fontAssetEuropean{"European"};  ///< font for every language but Arabic
    engine::FontRef fontAssetArabic{"Arabic"};      ///< font for Arabic

    // ---- state ----
    engine::Ref<GameManager> gameManager;  ///< found on the first frame
    engine::Ref<FixArabicLabel> fix;       ///< the shaping options on this object
    std::string language;                  ///< the language the fonts and layout were last switched for

    void Reflect(engine::FieldVisitor& v) override;
    /// Follows the sign-in, the game flow and the language, and the stack's last pop; shows the
    /// left-to-right layout.
    void Start() override;
    /// Stops following the language.
    void OnDestroy() override;

    // ---- handlers ----
    /// 0 the settings root, 1 the map browser, 2 the vehicle browser, each alone on the stack;
    /// any other mode nothing.
    void OnSettings(int mode);
    /// Every screen goes; the names of the map and the vehicle chosen for play are rewritten.
    /// MAP is not used.
    void OnMenu(Map& map);
    /// A game starts: every screen goes.
    void OnNewGame(Map& map);
    /// The achievements and leaderboards captions take the sign-in colour.
    void OnSignIn();
    /// The right-to-left layout and the Arabic font when the language becomes Arabic; back when
    /// it leaves Arabic.
    void OnLanguageChange();

    /// Gives FONTASSET to the on-screen control captions and to every label active now under
    /// this panel, the vehicle browser, the sound screen, the map browser and the credits.
    /// Labels of hidden screens keep their font. RTL is not used.
    void ChangeFont(const engine::FontRef& fontAsset, bool rtl);
    /// Writes KEY's text to TEXT: the English text (and left to right) when the current language
    /// has none; shaped when the label reads right to left.
    void Localize(engine::TextLabel* text, const std::string& localizationKey);

    // ---- screens (buttons) ----
    /// Back to the settings root (or the root alone when it is not on the stack), redrawn.
    void ShowMenuPanel();
    /// Each opens its screen over the one shown.
    void ShowMapPanel();
    void ShowMapNamePanel();
    void ShowVehiclePanel();
    void ShowAudioPanel();
    /// The credits over the settings, without the backdrop and the main menu.
    void ShowCreatorsPanel();

    /// The stack of the screens (null when the scene gave this object none).
    engine::MenuStack* Stack() const;
    /// The screens' own components (null when the scene has no such screen).
    SettingsRootScreen* Root() const;
    MapScreen* Maps() const;
    VehicleScreen* Vehicles() const;
    SoundScreen* Sound() const;

private:
    /// Opens SCREEN over the one shown.
    void Open(const engine::ObjectLink& screen);
    /// The last screen was popped: back to the main menu.
    void OnStackEmptied();
    /// The scene references outside the panel's template, from the canvas around it.
    void FindOuterReferences();

    bool subscribedToLanguage_ = false;
};

}  // namespace Regolith
