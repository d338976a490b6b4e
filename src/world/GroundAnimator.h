#pragma once
// The ground scroller: it makes the course of the selected map, scrolls it while `started`,
// measures the distance and ends each stage when the vehicle reaches its end, stopping itself and
// raising `endStageEvent` (stages 1 to 4) or `endLevelEvent` (stage 5). Its first frame starts the
// game: it puts the game into the main menu and builds the menu's attract stage.
//
// What is here is what the game flow relies on: the first-frame hook, the flow's events, the
// vehicle's speed, position and death, the scrolled distance and the stage end. The rings of
// ground, background and far-background pieces, the marker posts, the stage result and the
// generated layouts are the course issue's to add here.
#include "platform/Component.h"
#include "platform/Event.h"

#include <vector>

struct Map;
struct Stage;

namespace Regolith {
class GameManager;
}

class GroundAnimator : public engine::Component {
public:
    /// The length of stages 1 to 4 and of stage 5, measured as the vehicle's place on the course.
    static constexpr float kStageLength = 1000.0f;
    static constexpr float kLastStageLength = 1200.0f;

    GroundAnimator() = default;
    GroundAnimator(const GroundAnimator& other);

    /// The vehicle's distance from the start of the level, every physics step while scrolling.
    engine::Event<float> distanceChangedEvent;
    engine::Event<> endStageEvent;  ///< once, at the end of stages 1 to 4
    engine::Event<> endLevelEvent;  ///< once, at the end of stage 5

    std::vector<Stage>* levels = nullptr;          ///< the stage records of the map shown
    float initialSpeed = 10.0f;                    ///< scene: base scrolling speed, world units per second
    float speed = 0.0f;                            ///< current scrolling speed
    bool ready = false;                            ///< a course is built
    bool paused = false;                           ///< scrolling is suspended (a pause, or the stage end reached)
    bool started = false;                          ///< scrolling is on (set by the game flow)
    Map* currentMap = nullptr;                     ///< the map whose course is shown
    int gameLevel = 0;                             ///< the level the course is built for
    int stage = 0;                                 ///< the stage shown (0 = menu)
    float distanceTraveled = 0.0f;                 ///< world units scrolled since the stage was built
    float totalDistanceTraveled = 0.0f;            ///< distance of the level before this stage: 1000 × (stage − 1)
    float playerPosition = 0.0f;                   ///< the vehicle's world x, from its position event
    float stageStartTime = 0.0f;                   ///< game time at which the stage was built
    bool levelCompleted = false;                   ///< a level was completed since the last menu or new game
    Regolith::GameManager* gameManager = nullptr;  ///< the game flow controller

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Takes the selected map, asks the game flow for the main menu, builds the attract stage
    /// and follows the game flow's events.
    void Start() override;
    /// Scrolls one physics step while a course is built, not paused and started.
    void FixedUpdate() override;

    /// Builds stage S for level L.
    void NewStage(int l, int s);
    void SetNewMap(Map& map);
    /// Scrolls one physics step and tests for the stage end.
    void MoveChunks();
    void StartGroundMovement() { started = true; }
    void StopGroundMovement() { started = false; }

    void OnMenu(Map& map);
    void OnNewGame(Map& map);
    void OnNewStage(int level, int newStage);
    void OnPause();
    void OnGameContinue();
    void OnSpeedChange(float value);
    void OnPositionChange(float value);
    void OnPlayerDeath();
};
