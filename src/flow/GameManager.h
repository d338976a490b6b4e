#pragma once
// The game flow controller: the state of the game in progress (score, lives, level, stage, the
// menu, pause and game-over flags), its transitions between the attract mode of the main menu,
// the start count-down, play, the stage-end summary, death, game over and pause, the extra lives
// earned by points, and the events through which the rest of the game follows it.
//
// It sits on the controller object: attackers, their shots and the vehicle's explosion are spawned
// as its children, so destroying its children clears the field (DeleteEnemies). The vehicle is
// not one of its children.
//
// Past the last level: completing stage 5 of level 5 (the sixth and last level record of a map)
// starts stage 1 of level 5 again. The game goes on at the hardest level until the last life is
// lost, and its scores and records stay in that level's record.
#include "flow/FlowMachine.h"
#include "flow/GameFlow.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include <string>

struct Map;
class AdsManager;
class GroundAnimator;
class Player;
class PlayerController;

namespace engine {
class GameObject;
}

namespace Regolith {

class GameManager : public engine::Component, public GameFlow {
public:
    /// The last level a game reaches: the progress store keeps level records 0 to 5.
    static constexpr int kLastGameLevel = 5;
    /// Where every vehicle is spawned and put back at the start of a stage.
    static constexpr float kVehicleStartX = -10.0f;

    GameManager() = default;
    GameManager(const GameManager& other);
    ~GameManager() override;

    /// The live controller, set on creation (a later one replaces it).

    engine::ComponentLink<GroundAnimator> ground;  ///< scene: the ground scroller
    engine::Ref<engine::GameObject> player;        ///< the vehicle now in the scene
    // The flags below are read from the flow state by every transition; nothing else writes them
    // (a test may set `inMenu` to make points count).
    bool gameOver = false;    ///< the vehicle died; waiting for a restart or the menu (every death)
    bool pause = false;       ///< the game is paused
    bool inMenu = false;      ///< the menu is up (attract mode): points do not count
    bool inMainMenu = false;  ///< the main menu itself is up, not one of its screens

    // The flow's events (menuEvent, newGameEvent, ...) are declared in GameFlow.

    int score = 0;                       ///< points of the current game
    int extraLifeCounter = 0;            ///< 1 + the extra lives earned by points in this game
    int extraLifeThreshold = 0;          ///< the score to exceed for the next extra life
    int stage = 0;                       ///< 0 in the menu, 1 to 5 in a game
    int gameLevel = 0;                   ///< the level being played; also its index in the progress store
    int lives = 0;                       ///< lives left
    int lastScoreChange = 0;             ///< the amount of the last accepted ScoreChanged
    int stageBonus = 0;                  ///< what the last stage-end summary credited (the bonus video doubles it)
    bool extraLife = false;              ///< the extra-life video may still be offered in this game
    bool buttonsActive = false;          ///< jump and fire may restart after a death (not for 2 s after one)
    engine::Ref<AdsManager> adsManager;  ///< the rewarded-video component, found on creation

    void Reflect(engine::FieldVisitor& v) override;
    /// Becomes its engine's flow (GameManager and GameFlow); follows the adverts' two rewards and
    /// the ground's stage and level ends.
    void Awake() override;
    void Start() override;
    /// The keys: Escape and the "Pause", "Jump" and "Fire1" buttons.
    void Update() override;
    void OnDestroy() override;

    /// Enters the main menu: the selected vehicle's self-driving copy plays the attract stage.
    void Menu() override;
    /// Opens a menu screen (0 settings, 1 maps, 2 vehicles).
    void Settings(int mode);
    /// Starts a game at the selected map's level: the vehicle is spawned, the course built, and
    /// after a 3-second count-down the ground and the engine start.
    void NewGame() override;
    void StartGame();
    void StopGame();
    /// The next stage (after a stage summary): stage 5 leads to stage 1 of the next level, which
    /// becomes owned on the map played.
    void NewStage() override;
    void NextLevel();
    /// The same stage again, with a new vehicle, after a death.
    void RestartLastStage() override;
    void RestartGame();
    void Pause();
    void GameContinue() override;
    void ExitToMenu();
    void OnPlayerDeath();
    void OnStageEnd();
    /// Adds VALUE points, earns extra lives at 10000, 30000, 60000, 100000, … and raises the
    /// stored best scores. False, with nothing changed, in the menu.
    bool ScoreChanged(int value) override;
    /// The stage-end summary's points: scored as ScoreChanged does, and remembered as the bonus
    /// that the bonus video doubles.
    bool CreditStageBonus(int value);
    /// The bonus video, watched at a stage end: the summary's points are scored once more (so
    /// they count toward extra lives, records, coins and leaderboards), then the next stage starts.
    void OnBonusVideoCompleted();
    /// The extra-life video, watched at a game over that offers it: one more life, the score
    /// unchanged, and the same stage again.
    void OnExtraLifeVideoCompleted();
    int GetGameLevel() const { return gameLevel; }
    int GetLives() const override { return lives; }
    bool ButtonsActive() const override { return buttonsActive; }
    engine::GameObject& ControllerObject() const override { return gameObject(); }
    void PlayMusic();
    void StopMusic();
    /// Destroys every child of the controller object: attackers, shots, explosions.
    void DeleteEnemies();
    engine::Routine DeactivateButtonsForTime(float time);
    engine::Routine WaitToStartAGame(float time);
    /// Deletes every stored setting.
    void ResetPlayerPrefs();
    /// Opens the maker's developer page (the address is "developerPage" in content/services.json).
    void ShowGooglePlay();
    void Quit();

    /// Where the flow is now, and the state a pause returns to (the state itself when not paused).
    FlowState State() const { return state_; }
    FlowState ResumeState() const { return state_ == FlowState::Paused ? resumeState_ : state_; }
    /// What the status line calls the moment: "menu", "settings", "countdown", "play", "summary",
    /// "dead", "gameover" or "paused".
    std::string StateName() const override;
    static const char* StateName(FlowState state);

private:
    GroundAnimator* Ground() const;
    /// The vehicle's life component and controller: those of `player`, else found in the scene.
    Player* VehiclePlayer() const;
    PlayerController* VehicleController() const;
    /// Destroys the vehicle in the scene and spawns the selected vehicle's player or
    /// self-driving template at the start place.
    void SpawnVehicle(bool selfDriving);
    void SetTimeScale(float scale);
    /// The one place the flow state changes: entering Paused remembers the state below it; any
    /// other state replaces both. The flags are set from the result.
    void Transition(FlowState next);
    /// Leaves a pause the way GameContinue does (the pause panel closes), when paused.
    void LeavePause();

    FlowState state_ = FlowState::Starting;
    FlowState resumeState_ = FlowState::Starting;  // what GameContinue returns to
    // The attract vehicle died: the menu stays up, and the death's keys apply (gameOver).
    bool attractVehicleDead_ = false;
    std::string developerPage_;
};

}  // namespace Regolith
