#include "vehicle/Autoplay.h"

#include "flow/GameFlow.h"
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

void Autoplay::Update() {
    if (!engine().config().autoplay) return;
    Regolith::GameFlow* game = engine().Get<Regolith::GameFlow>();
    if (input().IsCaptured() || submitHeld_)
        AnswerPanel();
    else if (game)
        FollowFlow(*game);
    // After the flow's step: a vehicle spawned by it is driven from its first physics step on.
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

void Autoplay::FollowFlow(Regolith::GameFlow& game) {
    std::string state = game.StateName();
    const float now = time().Now();
    if (state != state_) {
        state_ = state;
        since_ = now;
    }
    const float held = now - since_;
    if (state == "menu" && held >= menuWait) {
        game.NewGame();
    } else if (state == "settings") {
        game.Menu();
    } else if (state == "summary" && held >= summaryWait) {
        // Nothing else continued from the summary once its tally was done.
        game.NewStage();
    } else if ((state == "dead" || state == "gameover") && game.ButtonsActive()) {
        if (game.GetLives() >= 1)
            game.RestartLastStage();
        else
            game.Menu();
    } else if (state == "paused") {
        game.GameContinue();
    }
}
