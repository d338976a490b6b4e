#include "flow/Autoplay.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "vehicle/AIControl.h"
#include "vehicle/AISensor.h"
#include "vehicle/Player.h"
#include "vehicle/UserControl.h"

void Autoplay::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "menuWait", menuWait);
    engine::Field(v, "summaryWait", summaryWait);
}

Player* Autoplay::VehiclePlayer() {
    // Searched for again only when the one held is gone, marked for destruction (its successor
    // is spawned in the same frame) or switched off: the scene's first live one is then found.
    Player* p = player_.get();
    if (p && !p->IsDestroyed() && p->gameObject().activeInHierarchy()) return p;
    p = engine().FindObjectOfType<Player>();
    player_ = p;
    return p;
}

bool Autoplay::DriveVehicle() {
    Player* player = VehiclePlayer();
    if (!player) return false;
    engine::GameObject& vehicle = player->gameObject();
    UserControl* user = vehicle.GetComponent<UserControl>();
    if (!user || !user->enabled()) return false;
    AIControl* ai = vehicle.GetComponent<AIControl>();
    if (!ai) {
        engine::Log::Errorf("Autoplay: the vehicle {} has no AIControl to drive it", vehicle.name);
        user->SetEnabled(false);
        return false;
    }
    user->SetEnabled(false);
    if (engine::GameObject* sensor = vehicle.FindChild("Sensor")) sensor->SetActive(true);
    ai->m_AISensor = vehicle.GetComponentInChildren<AISensor>();
    ai->SetEnabled(true);
    // A soak drives through every stage and level: the hidden invincibility keeps it alive.
    if (engine().config().undead) player->undead = true;
    return true;
}

void Autoplay::Start() {
    if (!engine().config().autoplay) return;
    // A vehicle the flow spawns for a game or a restarted stage is driven from its first physics
    // step on: the flow spawns it at the end of a frame, after this component's update.
    if (Regolith::GameManager* game = engine().Get<Regolith::GameManager>()) {
        game->newGameEvent.Subscribe(this, &Autoplay::OnNewGame);
        game->newStageEvent.Subscribe(this, &Autoplay::OnNewStage);
    }
}

void Autoplay::OnNewGame(Map& /*map*/) { DriveVehicle(); }

void Autoplay::OnNewStage(int /*level*/, int /*stage*/) { DriveVehicle(); }

void Autoplay::Update() {
    if (!engine().config().autoplay) return;
    Regolith::GameManager* game = engine().Get<Regolith::GameManager>();
    if (input().IsCaptured() || submitHeld_)
        AnswerPanel();
    else if (game)
        FollowFlow(*game);
    // A vehicle put in the scene otherwise is driven from the next frame on.
    DriveVehicle();
}

void Autoplay::AnswerPanel() {
    // Pressed for one frame, then let go; again every half second while a panel still waits
    // (a house promotion's close button shows only after a delay).
    constexpr int kPressEvery = 30;
    if (submitHeld_) {
        input().SetNav(engine::UINav::Submit, false, engine::InputSource::Script);
        submitHeld_ = false;
        return;
    }
    if (++answerFrames_ < kPressEvery) return;
    answerFrames_ = 0;
    input().SetNav(engine::UINav::Submit, true, engine::InputSource::Script);
    submitHeld_ = true;
}

void Autoplay::FollowFlow(Regolith::GameManager& game) {
    using Regolith::FlowState;
    const FlowState state = game.State();
    const float now = time().Now();
    if (state != state_) {
        state_ = state;
        since_ = now;
    }
    const float held = now - since_;
    switch (state) {
        case FlowState::MainMenu:
            if (held >= menuWait) game.NewGame();
            break;
        case FlowState::MenuScreen:
            game.Menu();
            break;
        case FlowState::Summary:
            // Nothing else continued from the summary once its tally was done.
            if (held >= summaryWait) game.NewStage();
            break;
        case FlowState::Dead:
        case FlowState::GameOver:
            if (!game.ButtonsActive()) break;
            if (game.GetLives() >= 1)
                game.RestartLastStage();
            else
                game.Menu();
            break;
        case FlowState::Paused:
            game.GameContinue();
            break;
        case FlowState::Starting:
        case FlowState::Countdown:
        case FlowState::Play:
            break;
    }
}
