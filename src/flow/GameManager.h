#pragma once
// The game flow controller: the state of the game in progress (score, lives, level, stage, and
// where the flow is: FlowMachine), its moves between the attract mode of the main menu, the start
// count-down, play, the stage-end summary, death, game over and pause, the extra lives earned by
// points, and the events through which the rest of the game follows it.
//
// Its operations and handlers request moves; the moves are made between frames, at the end of
// the frame's hooks (after the per-frame hooks and the routines, before the drawing: a request
// made between frames is made at the end of the next frame's), with the actions of the states
// left and entered. So every hook of a frame sees one state, and the frame draws the state the
// next one starts in. The handlers of the vehicle's death and of the stage end do at once what
// must not wait (the field is cleared, a life counted, the vehicle protected) and leave the move
// to the flow.
//
// It sits on the controller object: attackers, their shots and the vehicle's explosion are spawned
// as its children, so destroying its children clears the field (DeleteEnemies). The vehicle is
// not one of its children.
//
// Past the last level: completing stage 5 of level 5 (the sixth and last level record of a map)
// starts stage 1 of level 5 again. The game goes on at the hardest level until the last life is
// lost, and its scores and records stay in that level's record.
#include "flow/FlowMachine.h"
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

/// What the scene sets on the flow controller; a spawned copy takes it whole and starts its flow
/// afresh.
struct GameManagerDef {
    engine::ComponentLink<GroundAnimator> ground;  ///< the ground scroller
};

class GameManager : public engine::Component, public GameManagerDef, private FlowMachine::Actions {
public:
    /// The last level a game reaches: the progress store keeps level records 0 to 5.
    static constexpr int kLastGameLevel = 5;
    /// Where every vehicle is spawned and put back at the start of a stage.
    static constexpr float kVehicleStartX = -10.0f;

    GameManager() = default;
    GameManager(const GameManager& other);
    ~GameManager() override;

    engine::Ref<engine::GameObject> player;  ///< the vehicle now in the scene

    // The flow's events, raised as its moves are made (scoreChangedEvent and gameOverEvent as
    // points are scored and the last life is lost).
    engine::Event<Map&> menuEvent;          ///< the main menu came up; the map to play
    engine::Event<Map&> newGameEvent;       ///< a game starts; the map to play
    engine::Event<int> settingsEvent;       ///< a menu screen: 0 settings, 1 maps, 2 vehicles
    engine::Event<bool> gameOverEvent;      ///< the last life is lost; whether the extra-life video may be offered
    engine::Event<int, int> newStageEvent;  ///< a stage starts (or restarts): level, stage
    engine::Event<> pauseEvent;             ///< after the time scale went to 0
    engine::Event<> gameContinueEvent;      ///< after the time scale went back to 1
    engine::Event<int> scoreChangedEvent;   ///< points added (for the display)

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
    /// Becomes its engine's GameManager; follows the adverts' two rewards and the ground's first
    /// frame (the main menu comes up) and its stage and level ends.
    void Awake() override;
    void Start() override;
    /// The keys: Escape and the "Pause", "Jump" and "Fire1" buttons, read against the state the
    /// flow is moving to.
    void Update() override;
    void OnDestroy() override;

    // ---- the moves: each is requested here and made at the end of the frame (see the top) ----
    // A control that does not apply where the flow is (the next stage in the menu, a restart
    // with the vehicle alive, a second pause) changes nothing.

    /// Enters the main menu (from anywhere): the selected vehicle's self-driving copy plays the
    /// attract stage.
    void Menu();
    /// Opens a menu screen (0 settings, 1 maps, 2 vehicles), from the main menu or a screen.
    void Settings(int mode);
    /// Starts a game at the selected map's level: the vehicle is spawned, the course built, and
    /// after a 3-second count-down the ground and the engine start.
    void NewGame();
    /// Starts the course: the ground scrolls, the vehicle's engine runs, the music plays.
    void StartGame();
    void StopGame();
    /// The next stage (after a stage summary, or at once in play): stage 5 leads to stage 1 of
    /// the next level, which becomes owned on the map played.
    void NewStage();
    void NextLevel();
    /// The same stage again, with a new vehicle, after a death.
    void RestartLastStage();
    /// A new game, from the pause panel (the pause is left first).
    void RestartGame();
    void Pause();
    /// Back to the state below the pause.
    void GameContinue();
    /// The main menu, from the pause panel.
    void ExitToMenu();
    /// The vehicle died: a life is counted, the field cleared and progress saved at once; the
    /// flow moves to Dead, or GameOver with no lives left (the menu stays up for the attract
    /// vehicle).
    void OnPlayerDeath();
    /// The ground reached the stage's end in play: the field is cleared and the vehicle stopped
    /// and protected at once, and the flow moves to Summary. Elsewhere it does nothing.
    void OnStageEnd();
    /// Adds VALUE points, earns extra lives at 10000, 30000, 60000, 100000, … and raises the
    /// stored best scores. False, with nothing changed, in the menu.
    bool ScoreChanged(int value);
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
    int GetLives() const { return lives; }
    bool ButtonsActive() const { return buttonsActive; }
    void PlayMusic();
    void StopMusic();
    /// Destroys every child of the controller object: attackers, shots, explosions.
    void DeleteEnemies();
    engine::Routine DeactivateButtonsForTime(float time);
    /// Starts the game after TIME seconds of game time, unless the count-down it waits for has
    /// been left meanwhile (a new game, the menu, a death).
    engine::Routine WaitToStartAGame(float time);
    /// Deletes every stored setting.
    void ResetPlayerPrefs();
    /// Opens the maker's developer page (the address is "developerPage" in content/services.json).
    void ShowGooglePlay();
    void Quit();

    // ---- where the flow is (the moves made so far) ----

    /// The state now, and the state a pause returns to (the state itself when not paused).
    FlowState State() const { return flow_.State(); }
    FlowState ResumeState() const { return flow_.Below(); }
    /// The menu is up (attract mode, paused or not): points do not count.
    bool InMenu() const;
    /// What the status line calls the moment: "menu", "settings", "countdown", "play", "summary",
    /// "dead", "gameover" or "paused".
    std::string StateName() const { return FlowStateName(State()); }

private:
    GroundAnimator* Ground() const;
    /// The vehicle's life component and controller: those of `player`, else found in the scene.
    Player* VehiclePlayer() const;
    PlayerController* VehicleController() const;
    /// Destroys the vehicle in the scene and spawns the selected vehicle's player or
    /// self-driving template at the start place.
    void SpawnVehicle(bool selfDriving);
    /// Follows the death of vehicle P, whose explosion goes to the controller object.
    void TakeVehicle(Player& p);
    void SetTimeScale(float scale);
    void OnGroundReady();

    /// Requests a move, or the end of the pause (MoveBack), to be made at the end of the frame.
    void Move(FlowState to, int screen = -1);
    void MoveBack();
    void ScheduleMoves();
    void MakeMoves();
    // FlowMachine::Actions: what the moves do.
    void Leave(FlowState state, FlowState next) override;
    void Enter(FlowState state, FlowState previous, int screen) override;
    void EnterMenu();
    void EnterNewGame();
    void EnterNextStage();
    void EnterRestartedStage();

    FlowMachine flow_;
    bool movesScheduled_ = false;
    int countdown_ = 0;  // counts the count-downs begun; WaitToStartAGame starts only its own
    std::string developerPage_;
};

}  // namespace Regolith
