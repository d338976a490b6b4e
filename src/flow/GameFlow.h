#pragma once
// What the rest of the game sees of the game flow: its events and the few calls the world, the
// vehicle and the self-driving game make on it. GameManager is the one implementation. The
// folders below the flow (world, vehicle) include this header, never GameManager.h, so the flow
// can include theirs without an include cycle; it includes engine headers only. An engine's flow
// is engine.Get<Regolith::GameFlow>() (GameManager provides itself as it).
#include "platform/core/Event.h"

#include <string>

struct Map;

namespace engine {
class GameObject;
}

namespace Regolith {

class GameFlow {
public:
    virtual ~GameFlow() = default;

    engine::Event<Map&> menuEvent;          ///< the main menu came up; the map to play
    engine::Event<Map&> newGameEvent;       ///< a game starts; the map to play
    engine::Event<int> settingsEvent;       ///< a menu screen: 0 settings, 1 maps, 2 vehicles
    engine::Event<bool> gameOverEvent;      ///< the last life is lost; whether the extra-life video may be offered
    engine::Event<int, int> newStageEvent;  ///< a stage starts (or restarts): level, stage
    engine::Event<> pauseEvent;             ///< after the time scale went to 0
    engine::Event<> gameContinueEvent;      ///< after the time scale went back to 1
    engine::Event<int> scoreChangedEvent;   ///< points added (for the display)

    /// The controller object: attackers, shots and explosions are spawned as its children.
    virtual engine::GameObject& ControllerObject() const = 0;
    /// Adds VALUE points; false, with nothing changed, in the menu.
    virtual bool ScoreChanged(int value) = 0;
    virtual void Menu() = 0;
    virtual void NewGame() = 0;
    virtual void NewStage() = 0;
    virtual void RestartLastStage() = 0;
    virtual void GameContinue() = 0;
    /// The status line's name of the moment ("menu", "play", "dead", ...).
    virtual std::string StateName() const = 0;
    /// Jump and fire may lead on after a death (not within 2 s of one).
    virtual bool ButtonsActive() const = 0;
    virtual int GetLives() const = 0;

protected:
    GameFlow() = default;
    // A copied flow (a template's prototype) starts without listeners, as its events do.
    GameFlow(const GameFlow&) = default;
    GameFlow& operator=(const GameFlow&) = default;
};

}  // namespace Regolith
