#pragma once
// Every screen behind the main menu, one at a time inside the settings panel: the settings root
// (language, game-services sign-in, achievements, leaderboards, sound, credits), the map browser
// with its difficulty levels, the map-name screen of the generated map, the vehicle browser with
// its four statistics bars, and the sound volumes. Maps and vehicles are bought with coins here.
// It decides nothing about maps, vehicles or coins itself: it calls the catalogues (MapManager,
// VehicleManager) and the coin balance (CashManager), and redraws.
//
// The buttons of the screens are bound in the scene to the operations below ("SettingsPanel.
// NextMap", ...) and to GameManager's. A purchase the balance cannot pay changes nothing; the
// balance shown on the screen flashes and a short sound plays, so that the player sees why.
//
// The references to the main menu and to the captions of the on-screen controls lie outside the
// settings panel's own template; when the scene leaves them unset they are taken on the first
// frame from the canvas the panel sits on (the UIManager's main menu, the captions by name).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/text/ArabicShaper.h"

#include <array>
#include <string>

class FixArabicLabel;
struct Map;

namespace engine {
class TextLabel;
class UIImage;
class UISlider;
}  // namespace engine

namespace Regolith {

class GameManager;

class SettingsPanel : public engine::Component {
public:
    /// Where a bar starts: its left edge in the left-to-right layout; its right edge (less its
    /// width) in the right-to-left one.
    static constexpr float kBarLeftX = -145.0f;
    static constexpr float kBarRightX = 150.0f;
    /// Captions coloured by the sign-in state.
    static constexpr engine::Color kSignedInColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kSignedOutColor{0.5f, 0.5f, 0.5f, 1.0f};

    SettingsPanel();
    SettingsPanel(const SettingsPanel& other) = default;

    // ---- set in the scene ----
    engine::ObjectLink menuPanel;                              ///< the main menu; hidden by the credits
    engine::ObjectLink background;                             ///< backdrop behind the settings screens
    engine::ObjectLink settingsMenuPanel;                      ///< the settings root
    engine::ComponentLink<engine::TextLabel> currentMap;       ///< name of the map chosen for play
    engine::ComponentLink<engine::TextLabel> currentVehicle;   ///< name of the vehicle chosen for play
    engine::ComponentLink<engine::TextLabel> cashInMenuPanel;  ///< coin balance on the settings root
    engine::ComponentLink<engine::TextLabel> fireButton;       ///< on-screen control captions (font only)
    engine::ComponentLink<engine::TextLabel> jumpButton;
    engine::ComponentLink<engine::TextLabel> pauseButton;
    engine::ObjectLink mapPanel;                              ///< map browser
    engine::ComponentLink<engine::TextLabel> mapName;         ///< name of the browsed map
    engine::ComponentLink<engine::UIImage> mapImage;          ///< icon of the browsed map
    engine::ComponentLink<engine::TextLabel> mapDifficulty;   ///< name of the browsed level
    engine::ComponentLink<engine::TextLabel> mapPrice;        ///< price of the browsed level; empty when owned
    engine::ComponentLink<engine::TextLabel> cashInMapPanel;  ///< coin balance on the map browser
    engine::ObjectLink mapBuyButton;                          ///< shown while the browsed level is not owned
    engine::ComponentLink<engine::TextLabel> mapBuyText;      ///< its caption: enabled when the level below is owned
    engine::ComponentLink<engine::TextLabel> mapLockedText;   ///< not changed by the code
    engine::ComponentLink<engine::UIImage> mapLockedIcon;     ///< the lock, instead of the buy caption
    engine::ObjectLink mapSelectButton;                       ///< shown while the browsed level is owned
    engine::ComponentLink<engine::TextLabel> mapSelectText;   ///< not changed by the code
    engine::ObjectLink mapNamePanel;                          ///< the map-name screen of the generated map
    engine::ComponentLink<engine::TextLabel> mapNameSEED;     ///< not used here (MapNamePanel types into it)
    engine::ComponentLink<engine::TextLabel> mapNameInMap;    ///< name of the browsed map on the map-name screen
    engine::ComponentLink<engine::UIImage> mapNameImage;      ///< its icon there
    engine::ObjectLink vehiclePanel;                          ///< vehicle browser
    engine::ComponentLink<engine::TextLabel> vehicleName;     ///< name of the browsed vehicle
    engine::ComponentLink<engine::UIImage> vehicleImage;      ///< its icon
    /// Statistics bars (width and x set, height kept), each scaled to the catalogue (VehicleBars).
    engine::ComponentLink<engine::UIImage> vehicleSpeed;
    engine::ComponentLink<engine::UIImage> vehicleJump;
    engine::ComponentLink<engine::UIImage> vehicleFireRange;
    engine::ComponentLink<engine::UIImage> vehicleFireRate;
    engine::ComponentLink<engine::TextLabel> vehiclePrice;        ///< its price; empty when unlocked
    engine::ComponentLink<engine::TextLabel> cashInVehiclePanel;  ///< coin balance on the vehicle browser
    engine::ObjectLink vehicleBuyButton;                          ///< shown while the browsed vehicle is locked
    engine::ObjectLink vehicleSelectButton;                       ///< shown while it is unlocked
    engine::ObjectLink rtl;         ///< the right-to-left version of the mirrored part; shown only in Arabic
    engine::ObjectLink ltr;         ///< the left-to-right version; shown otherwise
    engine::ObjectLink audioPanel;  ///< sound screen
    engine::ComponentLink<engine::UISlider> masterVolume;  ///< decibels, as the mixer takes them
    engine::ComponentLink<engine::UISlider> musicVolume;
    engine::ComponentLink<engine::UISlider> sfxVolume;
    engine::ComponentLink<engine::TextLabel> achievementsButtonText;  ///< coloured by the sign-in state
    engine::ComponentLink<engine::TextLabel> leaderboardButtonText;   ///< coloured by the sign-in state
    engine::ComponentLink<engine::TextLabel> languageText;            ///< name of the language under the cursor
    engine::ComponentLink<engine::TextLabel> signInButtonText;        ///< captions: only their font changes
    engine::ComponentLink<engine::TextLabel> audioButtonText;
    engine::ComponentLink<engine::TextLabel> creditsText;
    engine::ComponentLink<engine::TextLabel> backText;
    engine::ComponentLink<engine::UIImage> languageFlag;  ///< flag of the language under the cursor
    engine::ObjectLink creditsPanel;                      ///< the credits roll (CreditsPanel)
    engine::FontRef fontAssetEuropean{"European"};        ///< font for every language but Arabic
    engine::FontRef fontAssetArabic{"Arabic"};            ///< font for Arabic
    /// Played when a purchase is refused for want of coins, and when one goes through.
    std::string refusedSoundName = "NoCoins";
    std::string boughtSoundName = "Coin";
    /// The colour the balance flashes in when a purchase is refused.
    engine::Color refusedColor{1.0f, 0.3f, 0.25f, 1.0f};

    // ---- state ----
    engine::Ref<GameManager> gameManager;  ///< found on the first frame
    engine::Ref<FixArabicLabel> fix;       ///< the shaping options on this object
    /// Localisation keys of the difficulty names, by level.
    std::array<std::string, 5> difficultyStrings;
    std::string language;  ///< the language the fonts and layout were last switched for

    void Reflect(engine::FieldVisitor& v) override;
    /// Follows the sign-in, the settings and menu events and the language; shows the settings
    /// root and the left-to-right layout.
    void Start() override;
    /// Stops following the language.
    void OnDestroy() override;

    // ---- handlers ----
    /// 0 the settings root, 1 the map browser, 2 the vehicle browser; any other mode nothing.
    void OnSettings(int mode);
    /// The names of the map and the vehicle chosen for play. MAP is not used.
    void OnMenu(Map& map);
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
    void ShowMenuPanel();
    void ShowMapPanel();
    void ShowMapNamePanel();
    void ShowVehiclePanel();
    void ShowAudioPanel();
    void ShowCreatorsPanel();
    /// Redraw the browsers.
    void ShowMapData();
    void ShowVehicleData();

    // ---- maps ----
    void NextMap();
    void PreviousMap();
    void NextDifficulty();
    void PrevDifficulty();
    /// Buys the browsed level when the balance covers its price; otherwise the refusal is shown.
    void BuyMap();
    /// Chooses the browsed map and level; back to the main menu, or to the map-name screen for
    /// the generated map.
    void SelectMap();

    // ---- vehicles ----
    void NextVehicle();
    void PreviousVehicle();
    /// Buys the browsed vehicle when the balance covers its price; otherwise the refusal is shown.
    void BuyVehicle();
    /// Chooses the browsed vehicle (when unlocked) and goes back to the main menu.
    void SelectVehicle();

    // ---- sound ----
    /// Moves the slider of CHANNEL (AudioManager::AudioChannel: 0 master, 1 music, 2 effects) by
    /// STEP decibels, as dragging it would (the slider's binding sets and stores the volume).
    void StepVolume(int channel, int step);

    // ---- languages ----
    /// Move the language cursor (wrapping around) and show the language under it: its flag, and
    /// its own name in its own font. The language applied does not change.
    void NextLanguage();
    void PrevLanguage();
    /// Applies the language under the cursor; every label follows the table's change event.
    void ChangeLanguage();

    // ---- game services ----
    void SignIn();
    void ShowAchievementsUI();
    void ShowLeaderboardUI();

    /// A bar's x for its WIDTH: growing right from a fixed left edge, or (right to left) left
    /// from a fixed right edge.
    static float BarX(float width, bool rightToLeft);

private:
    /// Shows (1), hides (0) or leaves (-1) the backdrop, the settings root, the map browser, the
    /// map-name screen, the vehicle browser, the sound screen, the credits and the main menu.
    void SetPanels(int background, int settings, int map, int mapName, int vehicle, int audio, int credits, int menu);
    void WriteCurrentChoices();
    void WriteSignInColours();
    /// The flag, name and font of the language under the cursor.
    void ShowCursorLanguage();
    /// Runs the shaper over the label's text (the callers that shape a second time).
    void Shape(engine::TextLabel* text);
    /// Right-to-left text in display order, with the options of `fix`.
    engine::ShapedText FixArabicText(const std::string& text) const;
    int Cash() const;
    /// The refusal a player sees: LABEL's colour flashes and the refusal sound plays.
    void RefusePurchase(const engine::ComponentLink<engine::TextLabel>& label);
    engine::Routine Flash(engine::ComponentLink<engine::TextLabel> label);
    /// The scene references outside the panel's template, from the canvas around it.
    void FindOuterReferences();

    bool subscribedToLanguage_ = false;
    bool flashing_ = false;
};

}  // namespace Regolith
