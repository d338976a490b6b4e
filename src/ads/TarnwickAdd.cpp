#include "ads/TarnwickAdd.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void TarnwickAdd::Reflect(engine::FieldVisitor& v) { engine::Field(v, "closeButton", closeButton); }

void TarnwickAdd::Start() {
    if (engine::GameObject* b = closeButton.get()) b->SetActive(false);
    StartCoroutine(ShowExitButton());
}

engine::Routine TarnwickAdd::ShowExitButton() {
    co_await engine::WaitForSeconds{kCloseDelay};
    if (engine::GameObject* b = closeButton.get()) b->SetActive(true);
}

void TarnwickAdd::OpenGooglePlay(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warningf("TarnwickAdd on {}: the store button has no address", gameObject().name);
        return;
    }
    engine().app().OpenURL(url);
}

void TarnwickAdd::Close() { gameObject().SetActive(false); }
