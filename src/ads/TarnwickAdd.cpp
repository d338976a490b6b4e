/*
 * Start hides the close button and hands the wait to a coroutine, which later shows the button and
 * gives it the interface's focus; the two button handlers open a store page or switch the panel's
 * object off.
 */
#include "ads/TarnwickAdd.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

void TarnwickAdd::Reflect(engine::FieldVisitor& v) { engine::Field(v, "closeButton", closeButton); }

void TarnwickAdd::Start() {
    if (engine::GameObject* b = closeButton.get()) b->SetActive(false);
    StartCoroutine(ShowExitButton());
}

engine::Routine TarnwickAdd::ShowExitButton() {
    co_await engine::WaitForSeconds{kCloseDelay};
    // The link is resolved again after the wait, since the button may be gone by then.
    engine::GameObject* b = closeButton.get();
    if (!b) co_return;
    b->SetActive(true);
    // Keys and gamepad land on the close button, not on the store's.
    engine::UISystem* ui = engine().GetSystem<engine::UISystem>();
    if (auto* button = b->GetComponent<engine::UIButton>(); ui && button) ui->SetFocus(button);
}

void TarnwickAdd::OpenGooglePlay(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warningf("TarnwickAdd on {}: the store button has no address", gameObject().name);
        return;
    }
    engine().app().OpenURL(url);
}

void TarnwickAdd::Close() { gameObject().SetActive(false); }
