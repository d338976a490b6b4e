#pragma once
// The in-game display and the switch of the game's top-level screens. UIManager owns no game
// state: it follows the events of the game flow (GameManager), of the ground scroller
// (GroundAnimator) and of the vehicle in play (Player, PlayerController), and on each one shows
// or hides panels and rewrites labels:
//   - the score and the record, as the HUD's own tallies of the score events, brought back to
//     the game's own score at every stage start and at the game over;
//   - the seconds of the current stage and the lives;
//   - the distance and gun-heat bars, whose widths follow two events;
//   - the icon of the vehicle in play;
//   - the level line and the start count-down;
//   - the prompt after a lost life, the two game-over panels, the pause panel;
//   - the stage-end summary, to which it hands the stage's results (StagePanel).
// It also gives its labels the Arabic or the European font when the language changes to or from
// Arabic. One UIManager sits on the game canvas; nothing calls it directly.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/text/ArabicShaper.h"

#include <array>
#include <string>

struct Map;
class GroundAnimator;

namespace engine {
class GameObject;
class TextLabel;
class UIImage;
}  // namespace engine

namespace Regolith {
class GameManager;
}

class UIManager : public engine::Component {
public:
    /// Width of the distance bar per world unit of distance: 325 layout units for 5000.
    static constexpr float kDistanceBarWidth = 325.0f;
    static constexpr float kDistanceBarDistance = 5000.0f;
    /// Width of the gun-heat bar when the gun is too hot to fire, and its cap.
    static constexpr float kGunTemperatureBarWidth = 250.0f;

    UIManager();
    UIManager(const UIManager& other) = default;

    // ---- set in the scene ----
    engine::ObjectLink controlPanel;                       ///< on-screen driving controls, shown while a game is played
    engine::ObjectLink menuPanel;                          ///< main menu
    engine::ObjectLink settingsPanel;                      ///< settings screens
    engine::ObjectLink gamePanel;                          ///< the in-game display
    engine::ObjectLink gameOverPanel;                      ///< game over, no extra life on offer
    engine::ObjectLink gameOverExtraLifePanel;             ///< game over with the offer of an extra life for a video
    engine::ObjectLink pausePanel;                         ///< pause screen
    engine::ObjectLink stagePanel;                         ///< stage-end summary; carries Regolith::StagePanel
    engine::ComponentLink<engine::TextLabel> playerScore;  ///< current score
    engine::ComponentLink<engine::TextLabel> recordScore;  ///< record
    engine::ComponentLink<engine::TextLabel> time;         ///< whole seconds since the stage timer started
    engine::ComponentLink<engine::UIImage> distanceIndicator;        ///< distance bar (width set, height kept)
    engine::ComponentLink<engine::UIImage> gunTemperatureIndicator;  ///< gun-heat bar (width set, height kept)
    engine::ComponentLink<engine::UIImage> vehicleIcon;              ///< icon of the vehicle in play
    engine::ComponentLink<engine::UIImage> lifeIcon;                 ///< beside the lives: the vehicle in play
    engine::ComponentLink<engine::TextLabel> lives;                  ///< number of lives
    engine::ComponentLink<engine::TextLabel> menuSettingsText;       ///< menu captions: only their font changes here
    engine::ComponentLink<engine::TextLabel> menuMapText;
    engine::ComponentLink<engine::TextLabel> menuVehiclesText;
    engine::ComponentLink<engine::TextLabel> menuPlayText;
    engine::ComponentLink<engine::TextLabel> countDownText;  ///< count-down digits and the final word
    engine::ComponentLink<engine::TextLabel> pressKeyText;   ///< prompt after a lost life; only its alpha is set
    engine::ComponentLink<engine::TextLabel> levelInfo;      ///< level line shown during the count-down
    engine::ComponentLink<engine::TextLabel> extraLife;      ///< the extra-life offer; never changed here
    engine::FontRef fontAssetEuropean{"European"};           ///< font for every language but Arabic
    engine::FontRef fontAssetArabic{"Arabic"};               ///< font for Arabic

    // ---- state ----
    int score = 0;                                   ///< score as displayed (the HUD's own tally)
    int highScore = 0;                               ///< record as displayed
    float distance = 0.0f;                           ///< last distance applied
    float stageStartTime = 0.0f;                     ///< game time at which the stage timer started
    bool updateTime = false;                         ///< every frame rewrites the time and lives labels
    engine::Ref<Regolith::GameManager> gameManager;  ///< from engine().Get<Regolith::GameManager>() on the first frame
    engine::Ref<GroundAnimator> groundAnimator;      ///< found in the scene on the first frame
    /// Localisation keys of the difficulty names, by level.
    std::array<std::string, 5> difficultyStrings;
    std::string language;  ///< the language the fonts were last switched for
    /// The heat at which the gun of the vehicle followed overheats (its maxGunTemperature): the
    /// heat bar is full from there on.
    float gunTemperatureLimit = 100.0f;

    void Reflect(engine::FieldVisitor& v) override;
    /// Subscribes to the game flow, the ground and the localisation table; shows the main menu.
    void Start() override;
    /// While updateTime: the stage seconds and the lives.
    void Update() override;
    /// Stops following the language changes.
    void OnDestroy() override;

    // ---- handlers ----
    void OnMenu(Map& map);
    void OnSettings(int mode);
    void OnNewGame(Map& map);
    void OnNewStage(int level, int stage);
    /// VALUE is a change, added to the displayed score; the record follows the score upwards.
    void OnScoreChanged(int value);
    void OnGameOver(bool extraLife);
    void OnPause();
    void OnGameContinue();
    /// The distance bar: VALUE / 5000 × 325 wide, without limits.
    void OnDistanceChanged(float value);
    void OnStageEnd();
    void OnLevelEnd();
    void OnPlayerDeath();
    /// The gun-heat bar: VALUE / gunTemperatureLimit × 250 wide; full (250) exactly when VALUE has
    /// reached the limit, the heat at which the gun refuses to fire, and never before.
    void OnGunTemperatureChanged(float value);
    void OnLanguageChange();

    /// Gives FONTASSET to the HUD's labels and to the active labels under the HUD, the game-over
    /// panels and the pause panel. RTL is accepted and not used.
    void ChangeFont(const engine::FontRef& fontAsset, bool rtl);
    /// The start count-down: "3", "2", "1" a second apart, then the "Game.CountDown" word, when
    /// the stage timer starts; a second later the count-down and the level line clear.
    engine::Routine CountDown();

    /// The level line for level K: "<Game.Level>: <difficulty name>" (levels above 4 are Expert).
    engine::ShapedText LevelLine(int k);

private:
    /// Follows the death and gun heat of whichever vehicle is in the scene now, and takes the
    /// heat limit of its gun.
    void AttachToVehicle();
    /// Shows SCREEN, one of the top-level screens (the main menu, the settings, the in-game
    /// display, the stage summary), and hides the others and both game-over panels; the pause
    /// panel and the on-screen controls are left as they are.
    void ShowScreen(const engine::ObjectLink& screen);
    void WriteScores();
    /// The shown score becomes the game's own score (the record follows it upwards).
    void ShowGameScore();
    void WriteLives();
    /// The key's text in the current language, or the English text when that is empty.
    std::string Localize(const std::string& key);
    /// Logs each reference of the scene that is not set, once.
    void ReportMissingReferences();

    bool subscribedToLanguage_ = false;
};
