/*
 * Makes the advertising components and their operations known to the engine, and checks the advert
 * settings they depend on. Each operation's name is tied to a member function that takes no
 * arguments. The content check appends what it finds to the caller's list and carries on, so one
 * run can report a bad overlay and a bad policy address together.
 */
#include "ads/AdsRegistration.h"

#include "ads/AdsManager.h"
#include "ads/GDPR.h"
#include "ads/TarnwickAdd.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Operations.h"
#include "platform/io/FileIO.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/VideoOverlay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

void RegisterAdsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<AdsManager>("AdsManager");
    components.Add<TarnwickAdd>("TarnwickAdd");
    components.Add<GDPR>("GDPR");
    operations.Bind<AdsManager>("AdsManager.ShowBonusAd", &AdsManager::ShowBonusAd);
    operations.Bind<AdsManager>("AdsManager.ShowExtraLifeAd", &AdsManager::ShowExtraLifeAd);
    operations.Bind<TarnwickAdd>("TarnwickAdd.OpenGooglePlay", &TarnwickAdd::OpenGooglePlay);
    operations.Bind<TarnwickAdd>("TarnwickAdd.Close", &TarnwickAdd::Close);
    operations.Bind<GDPR>("GDPR.ShowPrivatePolicy", &GDPR::ShowPrivatePolicy);
    operations.Bind<GDPR>("GDPR.Accept", &GDPR::Accept);
    operations.Bind<GDPR>("GDPR.Decline", &GDPR::Decline);
    operations.Bind<GDPR>("GDPR.ShowChoices", &GDPR::ShowChoices);
}

void CheckAdsContent(engine::Engine& engine, std::vector<std::string>& errors) {
    const std::string file = engine::JoinPath(engine.config().contentDir, engine::AdvertSettings::kFile);
    const engine::AdvertSettings settings = engine::AdvertSettings::Load(file, errors);
    // The overlay is named in the settings but defined as a template, so a name that matches none
    // is reported apart from a template that lacks the component.
    if (auto overlay = engine.templates().Get(settings.overlay)) {
        bool found = false;
        for (int root : overlay->Roots())
            for (const auto& prototype : overlay->Defs()[root].prototypes)
                found = found || dynamic_cast<const engine::VideoOverlay*>(prototype.get()) != nullptr;
        if (!found)
            errors.push_back(fmt::format("{}: overlay: the template \"{}\" has no VideoOverlay on its root", file,
                                         settings.overlay));
    } else {
        errors.push_back(fmt::format("{}: overlay: no template \"{}\"", file, settings.overlay));
    }
    auto text = engine::ReadFile(file);
    // Parsing with exceptions turned off gives a discarded value for malformed JSON, which is not
    // an object. An unreadable file, broken JSON and a missing or non-string field thus all leave
    // policy empty and end in the error below.
    const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const std::string policy = j.is_object() && j.contains("privacyPolicy") && j["privacyPolicy"].is_string()
                                   ? j["privacyPolicy"].get<std::string>()
                                   : std::string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // text beginning "http:" fails at its fifth character, and an empty string fails too.
    if (policy.rfind("https://", 0) != 0)
        errors.push_back(fmt::format("{}: privacyPolicy: expected an https:// address", file));
}
