#include "world/GroundAnimator.h"

#include "flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "world/Map.h"
#include "world/MapManager.h"

// A copy (a spawned prototype) takes the scene settings; the course is built when it runs.
GroundAnimator::GroundAnimator(const GroundAnimator& other)
    : engine::Component(other), initialSpeed(other.initialSpeed) {}

void GroundAnimator::Reflect(engine::FieldVisitor& v) { engine::Field(v, "initialSpeed", initialSpeed); }

void GroundAnimator::Awake() { ready = false; }

void GroundAnimator::Start() {
    gameManager = Regolith::GameManager::Instance;
    if (MapManager::instance) SetNewMap(MapManager::instance->GetMapToPlay());
    if (!gameManager) {
        engine::Log::Error("GroundAnimator: no GameManager in the scene; the game cannot start");
        return;
    }
    gameManager->Menu();
    NewStage(0, 0);
    gameManager->menuEvent.Subscribe(this, &GroundAnimator::OnMenu);
    gameManager->newGameEvent.Subscribe(this, &GroundAnimator::OnNewGame);
    gameManager->newStageEvent.Subscribe(this, &GroundAnimator::OnNewStage);
    gameManager->pauseEvent.Subscribe(this, &GroundAnimator::OnPause);
    gameManager->gameContinueEvent.Subscribe(this, &GroundAnimator::OnGameContinue);
}

void GroundAnimator::SetNewMap(Map& map) {
    currentMap = &map;
    levels = &map.stages;
}

void GroundAnimator::NewStage(int l, int s) {
    if (MapManager::instance) MapManager::instance->currentStage = s;
    gameLevel = l;
    stage = s;
    distanceTraveled = 0.0f;
    totalDistanceTraveled = 1000.0f * static_cast<float>(s) - 1000.0f;
    stageStartTime = time().Now();
    if (Player* p = engine().FindObjectOfType<Player>()) {
        p->deathEvent.Subscribe(this, &GroundAnimator::OnPlayerDeath);
        if (PlayerController* c = p->GetComponent<PlayerController>()) {
            c->speedChangeEvent.Subscribe(this, &GroundAnimator::OnSpeedChange);
            c->positionChangeEvent.Subscribe(this, &GroundAnimator::OnPositionChange);
        }
    } else {
        engine::Log::Error("Player not found");
    }
    ready = true;
    speed = initialSpeed;
}

void GroundAnimator::FixedUpdate() {
    if (!ready || paused) return;
    if (started) MoveChunks();
}

void GroundAnimator::MoveChunks() {
    distanceTraveled += speed * time().fixedDeltaTime;
    distanceChangedEvent.Raise(distanceTraveled + totalDistanceTraveled + playerPosition + 10.0f);
    const float d = distanceTraveled + playerPosition;
    if (stage == 5 && d >= kLastStageLength) {
        levelCompleted = true;
        paused = true;
        endLevelEvent.Raise();
    } else if (stage >= 1 && stage <= 4 && d >= kStageLength) {
        paused = true;
        endStageEvent.Raise();
    }
}

void GroundAnimator::OnMenu(Map& map) {
    levelCompleted = false;
    SetNewMap(map);
    ready = false;
    NewStage(0, 0);
}

void GroundAnimator::OnNewGame(Map& map) {
    levelCompleted = false;
    SetNewMap(map);
    ready = false;
    NewStage(map.levelToPlay, 1);
}

void GroundAnimator::OnNewStage(int level, int newStage) {
    ready = false;
    NewStage(level, newStage);
    paused = false;
    started = false;  // the game flow starts it again right after the event
}

void GroundAnimator::OnPause() { paused = true; }

void GroundAnimator::OnGameContinue() {
    paused = false;
    time().timeScale = 1.0f;
}

void GroundAnimator::OnSpeedChange(float value) { speed = (0.9f + 0.5f * value) * initialSpeed; }

void GroundAnimator::OnPositionChange(float value) { playerPosition = value; }

void GroundAnimator::OnPlayerDeath() {
    if (Player* p = engine().FindObjectOfType<Player>())
        p->deathEvent.Unsubscribe(this, &GroundAnimator::OnPlayerDeath);
    speed = 0.0f;  // the ground stops with the vehicle
}
