/*
 * Shows and hides the key card and picks its keyboard or gamepad rows. OnNewGame and ShowNow both
 * lead to Show, which notes whether the card belongs to a count-down; Update then polls for the
 * end of that count-down or for a press. Hide only takes the card away, while Close also stores
 * that it was closed.
 */
#include "ui/KeyHint.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Settings.h"
#include "platform/ui/UIButton.h"

void KeyHint::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "blocker", blocker);
    engine::Field(v, "card", card);
    engine::Field(v, "keyboardKeys", keyboardKeys);
    engine::Field(v, "gamepadKeys", gamepadKeys);
}

void KeyHint::Start() {
    Hide();
    if (engine::UIButton* b = blocker.get()) b->clicked.Subscribe(this, &KeyHint::Close);
    if (Regolith::GameManager* gm = engine().Get<Regolith::GameManager>())
        gm->newGameEvent.Subscribe(this, &KeyHint::OnNewGame);
}

bool KeyHint::Shown() const { return card.get() && card.get()->activeSelf(); }

void KeyHint::OnNewGame(Map& /*map*/) {
    if (engine().config().autoplay || engine().settings().GetInt(kKey, 1) == 0) return;
    Show(true);
}

void KeyHint::ShowNow() { Show(false); }

void KeyHint::Show(bool forCountDown) {
    forCountDown_ = forCountDown;
    shownFrame_ = time().frameCount;
    if (engine::UIButton* b = blocker.get()) b->gameObject().SetActive(true);
    if (engine::GameObject* c = card.get()) c->SetActive(true);
    // Picks the rows in the same call that shows the card. shownFrame_ must be set before this, or
    // the opening press would close the card; a count-down card also needs the flow to be in
    // Countdown already, or it is hidden again at once.
    Update();
}

void KeyHint::Hide() {
    if (engine::UIButton* b = blocker.get()) b->gameObject().SetActive(false);
    if (engine::GameObject* c = card.get()) c->SetActive(false);
    forCountDown_ = false;
}

void KeyHint::Close() {
    Hide();
    engine().settings().SetInt(kKey, 0);
}

void KeyHint::Update() {
    if (!Shown()) return;
    const bool gamepad = input().ControllerCount() > 0;
    if (engine::GameObject* k = keyboardKeys.get(); k && k->activeSelf() == gamepad) k->SetActive(!gamepad);
    if (engine::GameObject* g = gamepadKeys.get(); g && g->activeSelf() != gamepad) g->SetActive(gamepad);
    Regolith::GameManager* gm = engine().Get<Regolith::GameManager>();
    // Tested before the press, so a press in the frame that finds the count-down over does not
    // store the card as closed.
    if (forCountDown_ && (!gm || gm->State() != Regolith::FlowState::Countdown)) {
        Hide();  // the stage has begun, or the game was left: shown again at the next game
        return;
    }
    if (time().frameCount != shownFrame_ && input().RawAnyDown()) Close();
}
