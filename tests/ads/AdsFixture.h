#pragma once
// A headless scene for the advert tests: the advert component with its two promotion panels (each
// a house promotion with a close button) and the two video buttons, on the local advert service
// with settings the tests choose.
#include "ads/AdsManager.h"
#include "ads/TarnwickAdd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UIButton.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ads_tests {

constexpr const char* kOverlay = R"({"version": 1, "root": {"name": "TestVideo",
  "components": [{"type": "Canvas"}, {"type": "VideoOverlay", "countDown": "Count", "skipButton": "Skip"}],
  "children": [{"name": "Count", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
               {"name": "Skip", "components": [{"type": "RectTransform"}, {"type": "UIImage"}, {"type": "UIButton"}]}]}})";

constexpr const char* kScene = R"({"version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Ads", "components": [{"type": "AdsManager", "m_QuillfenPromo": "Canvas/Ads/Quillfen",
        "m_DunvaryPromo": "Canvas/Ads/Dunvary", "m_ButtonBonus": "Canvas/Ads/Bonus",
        "m_ButtonExtraLife": "Canvas/Ads/ExtraLife"}],
     "children": [
      {"name": "Bonus", "components": [{"type": "RectTransform"}, {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "ExtraLife", "components": [{"type": "RectTransform"}, {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Dunvary", "active": false, "components": [{"type": "TarnwickAdd", "closeButton": "Canvas/Ads/Dunvary/Close"}],
       "children": [{"name": "Close"}]},
      {"name": "Quillfen", "active": false, "components": [{"type": "TarnwickAdd", "closeButton": "Canvas/Ads/Quillfen/Close"}],
       "children": [{"name": "Close"}]}]}]}]})";

class AdsTest : public ::testing::Test {
protected:
    /// Builds the scene with the service's settings as SETTINGS says (they are applied before
    /// the first frame, where the advert component initialises the service).
    void Build(const engine::AdvertSettings& settings) {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::MakeEngine(o);
        service = engine->GetSystem<engine::RewardedVideo>();
        ASSERT_NE(service, nullptr);
        service->settings() = settings;
        service->settings().overlay = "test/Video";
        engine->templates().Put("test/Video", testing_support::MakeTemplate(*engine, kOverlay, "test/Video.json"));
        scene = testing_support::MakeTemplate(*engine, kScene, "test/Scene.json");
        engine->LoadScene(*scene);
        ads = engine->FindObjectOfType<AdsManager>();
        ASSERT_NE(ads, nullptr);
        dunvary = ads->gameObject().FindChild("Dunvary");
        quillfen = ads->gameObject().FindChild("Quillfen");
        ASSERT_TRUE(dunvary && quillfen);
        ads->bonusVideoCompletedEvent.Subscribe([this] {
            ++bonusRewards;
            rewardFrames.push_back(engine->time().frameCount);
        });
        ads->extraLifeVideoCompletedEvent.Subscribe([this] {
            ++lifeRewards;
            rewardFrames.push_back(engine->time().frameCount);
        });
        engine->RunFrames(2);  // the first frame initialises the service, the second hears it
    }

    /// A short load delay and no failures, so that tests run quickly.
    static engine::AdvertSettings Quick() {
        engine::AdvertSettings s;
        s.loadSeconds = 0.5f;
        s.videoSeconds = 2.0f;
        return s;
    }

    void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    /// Which promotion panel a request switched on ("Dunvary", "Quillfen", "" for none); both are
    /// switched off again afterwards.
    std::string PromotionShown() {
        std::string shown;
        if (engine->FindObjectOfType<TarnwickAdd>()) shown = engine->FindObjectOfType<TarnwickAdd>()->gameObject().name;
        for (engine::GameObject* o : {dunvary, quillfen})
            if (o) o->SetActive(false);
        return shown;
    }

    /// Requests and frames until a video is loaded for the placement.
    void LoadVideo() {
        ads->LoadAd();
        for (int i = 0; i < 600 && !ads->loaded; ++i) engine->RunFrames(1);
        ASSERT_TRUE(ads->loaded);
    }

    /// The first request of the run (a promotion), then a loaded video.
    void PastTheFirstRequest() {
        ads->ShowExtraLifeAd();
        ASSERT_EQ(PromotionShown(), "Dunvary");
        LoadVideo();
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
    engine::RewardedVideo* service = nullptr;
    AdsManager* ads = nullptr;
    engine::GameObject* dunvary = nullptr;
    engine::GameObject* quillfen = nullptr;
    int bonusRewards = 0;
    int lifeRewards = 0;
    std::vector<long long> rewardFrames;
};

}  // namespace ads_tests
