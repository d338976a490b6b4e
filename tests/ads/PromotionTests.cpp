// The house promotion panel's close button and store button, and the consent panel.
#include "AdsFixture.h"

#include "ads/GDPR.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/ui/ModalPanel.h"

#include <nlohmann/json.hpp>

using ads_tests::AdsTest;

namespace {

TEST_F(AdsTest, TheFirstPromotionOfARunShowsItsCloseButtonAfterFiveSecondsOfGameTime) {
    engine::AdvertSettings s = Quick();
    s.loadFailureChance = 1.0f;  // no video: every request shows a promotion
    Build(s);
    engine::GameObject* close = dunvary->FindChild("Close");
    ads->ShowExtraLifeAd();
    engine->RunFrames(1);
    ASSERT_TRUE(dunvary->activeSelf());
    EXPECT_FALSE(close->activeSelf()) << "hidden from the panel's first frame";
    RunSeconds(2.0);
    // A pause stretches the wait: game time stands still.
    engine->time().timeScale = 0.0f;
    RunSeconds(10.0);
    EXPECT_FALSE(close->activeSelf());
    engine->time().timeScale = 1.0f;
    RunSeconds(2.8);
    EXPECT_FALSE(close->activeSelf()) << "4.8 s of game time";
    RunSeconds(0.3);
    EXPECT_TRUE(close->activeSelf()) << "5.1 s of game time";

    // Closed and shown again later in the run: the close button stays as it was left.
    dunvary->GetComponent<TarnwickAdd>()->Close();
    engine->RunFrames(1);
    EXPECT_FALSE(dunvary->activeSelf());
    ads->ShowExtraLifeAd();  // Quillfen, whose first showing hides its own button
    engine->RunFrames(1);
    EXPECT_FALSE(quillfen->FindChild("Close")->activeSelf());
    quillfen->SetActive(false);
    ads->dunvaryToShow = true;
    ads->ShowExtraLifeAd();
    engine->RunFrames(1);
    ASSERT_TRUE(dunvary->activeSelf());
    EXPECT_TRUE(close->activeSelf()) << "the second showing keeps its close button";
}

TEST_F(AdsTest, TheStoreButtonOpensTheAddressAndAFailureIsOnlyLogged) {
    Build(Quick());
    auto* promo = dunvary->GetComponent<TarnwickAdd>();
    engine->app().SetUrlOpener([](const std::string&) { return false; });
    engine::LogCapture log;
    promo->OpenGooglePlay("https://store.example/apps/dunvary");
    ASSERT_EQ(engine->app().OpenedURLs(), (std::vector<std::string>{"https://store.example/apps/dunvary"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "https://store.example/apps/dunvary could not be opened"));
    engine->RunFrames(2);  // the game goes on
    promo->OpenGooglePlay("");
    EXPECT_EQ(engine->app().OpenedURLs().size(), 1u) << "no address, nothing opened";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no address"));
}

// ---------------------------------------------------------------- consent

constexpr const char* kConsentScene = R"({"version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gdpr", "components": [{"type": "GDPR", "GdprWindow": "Canvas/Gdpr/Window"}], "children": [
      {"name": "Window", "active": false,
       "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "ModalPanel"}, {"type": "UIPanel", "defaultButton": "Canvas/Gdpr/Window/Accept"}],
       "children": [{"name": "Accept", "components": [{"type": "RectTransform"}, {"type": "UIImage"},
                                                     {"type": "UIButton", "onClick": ["GDPR.Accept"]}]}]}]}]}]})";

class ConsentTest : public ::testing::Test {
protected:
    /// Starts the game's consent panel on the data directory, as a start of the game would.
    void Start() {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        engine = testing_support::MakeEngine(o);
        scene = testing_support::MakeTemplate(*engine, kConsentScene, "test/Consent.json");
        engine->LoadScene(*scene);
        gdpr = engine->FindObjectOfType<GDPR>();
        ASSERT_NE(gdpr, nullptr);
        window = gdpr->GdprWindow.get();
        engine->RunFrames(1);
    }
    bool Shown() const { return window->activeSelf(); }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
    GDPR* gdpr = nullptr;
    engine::GameObject* window = nullptr;
};

TEST_F(ConsentTest, AFreshInstallationShowsTheConsentAndAfterAcceptAndARestartItDoesNot) {
    Start();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(engine->input().IsCaptured()) << "the game beneath waits for the answer";
    Start();
    EXPECT_TRUE(Shown()) << "shown at every start until accepted";
    // Return presses the focused accept button.
    engine->RunFrames(20);
    engine->input().SetKey(engine::Key::Return, true);
    engine->RunFrames(1);
    engine->input().SetKey(engine::Key::Return, false);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(engine->input().GetButtonDown("Fire1")) << "the key that accepted does not reach the game";
    EXPECT_EQ(engine->settings().GetInt("GDPR", 1), 0);
    engine->RunFrames(1);
    EXPECT_FALSE(engine->input().IsCaptured());
    engine.reset();  // the settings are on disk
    Start();
    EXPECT_FALSE(Shown());
}

TEST_F(ConsentTest, AStoredValueOtherThanOneHidesThePanel) {
    struct Case {
        int stored;
        bool shown;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        nlohmann::json j = {{"version", 1}, {"values", {{"GDPR", c.stored}}}};
        ASSERT_TRUE(engine::WriteFileAtomic(engine::JoinPath(dir.path(), "settings.json"), j.dump()));
        Start();
        EXPECT_EQ(Shown(), c.shown) << "GDPR = " << c.stored;
    }
}

TEST_F(ConsentTest, ThePolicyButtonOpensThePrivacyPolicyAddressOfTheAdvertSettings) {
    Start();
    const auto text = engine::ReadFile(engine::JoinPath(engine->config().contentDir, "ads.json"));
    ASSERT_TRUE(text);
    const std::string address = nlohmann::json::parse(*text).at("privacyPolicy");
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    gdpr->ShowPrivatePolicy();
    EXPECT_EQ(engine->app().OpenedURLs(), (std::vector<std::string>{address}));
    EXPECT_TRUE(Shown()) << "reading the policy is no answer";
}

}  // namespace
