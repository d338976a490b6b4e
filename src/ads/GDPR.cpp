#include "ads/GDPR.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/RewardedVideo.h"

#include <nlohmann/json.hpp>

void GDPR::Reflect(engine::FieldVisitor& v) { engine::Field(v, "GdprWindow", GdprWindow); }

void GDPR::Awake() {
    // The address is a setting supplied with the build, beside the advert settings.
    const std::string file = engine::JoinPath(engine().config().contentDir, engine::AdvertSettings::kFile);
    auto text = engine::ReadFile(file);
    const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (j.is_object() && j.contains("privacyPolicy") && j["privacyPolicy"].is_string())
        privacyPolicy_ = j["privacyPolicy"].get<std::string>();
}

void GDPR::Start() {
    const bool notGiven = engine().settings().GetInt(kKey, 1) == 1;
    if (engine::GameObject* w = GdprWindow.get()) w->SetActive(notGiven);
}

void GDPR::ShowPrivatePolicy() {
    if (privacyPolicy_.empty()) {
        engine::Log::Warningf("GDPR: no privacyPolicy address in {}", engine::AdvertSettings::kFile);
        return;
    }
    engine().app().OpenURL(privacyPolicy_);
}

void GDPR::Accept() {
    if (engine::GameObject* w = GdprWindow.get()) w->SetActive(false);
    engine().settings().SetInt(kKey, 0);
}
