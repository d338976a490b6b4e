#include "ads/GDPR.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Consent.h"
#include "platform/services/GameServices.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/MenuStack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"

#include <nlohmann/json.hpp>

void GDPR::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "GdprWindow", GdprWindow);
    engine::Field(v, "acceptButton", acceptButton);
    engine::Field(v, "declineButton", declineButton);
}

GDPR::Choice GDPR::FromStored(int value) {
    if (value == kNotAnswered) return Choice::NotAnswered;
    return value == kAccepted ? Choice::Accepted : Choice::Declined;
}

bool GDPR::StoresChoice() const { return !engine().config().unattended && !engine().config().autoplay; }

void GDPR::Awake() {
    // The address is a setting supplied with the build, beside the advert settings.
    const std::string file = engine::JoinPath(engine().config().contentDir, engine::AdvertSettings::kFile);
    auto text = engine::ReadFile(file);
    const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (j.is_object() && j.contains("privacyPolicy") && j["privacyPolicy"].is_string())
        privacyPolicy_ = j["privacyPolicy"].get<std::string>();
    // Before any advert is loaded or any event recorded: what they may carry is known from the start.
    choice_ = FromStored(engine().settings().GetInt(kKey, kNotAnswered));
    Apply();
}

void GDPR::Start() {
    const bool ask = choice_ == Choice::NotAnswered;
    if (ask) FocusCurrentChoice();
    if (engine::GameObject* w = GdprWindow.get()) w->SetActive(ask);
}

void GDPR::ShowPrivatePolicy() {
    if (privacyPolicy_.empty()) {
        engine::Log::Warningf("GDPR: no privacyPolicy address in {}", engine::AdvertSettings::kFile);
        return;
    }
    engine().app().OpenURL(privacyPolicy_);
}

void GDPR::Accept() { Answer(Choice::Accepted); }

void GDPR::Decline() { Answer(Choice::Declined); }

void GDPR::ShowChoices() {
    FocusCurrentChoice();
    engine::GameObject* w = GdprWindow.get();
    if (!w) return;
    // Over the screen that asks again (the settings), on its menu stack.
    if (engine::MenuStack* stack = engine::MenuStack::Showing(engine()))
        stack->Push(*w);
    else
        w->SetActive(true);
}

void GDPR::Answer(Choice choice) {
    if (engine::GameObject* w = GdprWindow.get()) {
        if (engine::MenuStack* stack = engine::MenuStack::Holding(engine(), *w); stack && stack->Top() == w)
            stack->Pop();
        else
            w->SetActive(false);
    }
    choice_ = choice;
    Apply();
    const bool accepted = choice == Choice::Accepted;
    if (StoresChoice()) {
        engine().settings().SetInt(kKey, accepted ? kAccepted : kDeclined);
    } else {
        engine::Log::Infof("GDPR: {} for this run only; a run no player attends stores no consent",
                           accepted ? "accepted" : "declined");
    }
}

void GDPR::Apply() {
    engine::Consent& consent = engine::ConsentOf(engine());
    if (choice_ == Choice::Accepted)
        consent.Give(engine::GameServicesInstallation(engine()));
    else
        consent.Refuse();
}

void GDPR::FocusCurrentChoice() {
    // Keys and gamepad start on the answer that holds, so that a press of Return keeps it; with
    // no answer yet, on the one that shares nothing. Once answered, Escape (gamepad B) keeps the
    // answer too; before, it does nothing: the panel waits for an answer.
    engine::UIButton* button = choice_ == Choice::Accepted ? acceptButton.get() : declineButton.get();
    engine::GameObject* w = GdprWindow.get();
    engine::UIPanel* panel = w ? w->GetComponent<engine::UIPanel>() : nullptr;
    if (!panel || !button) return;
    panel->defaultButton.link.object = &button->gameObject();
    panel->cancelButton.link.object = choice_ == Choice::NotAnswered ? nullptr : &button->gameObject();
}
