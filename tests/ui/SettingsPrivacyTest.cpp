// The settings' Privacy button in the game's own scene: it shows the consent panel again over the
// settings screen, focused on the answer given at an earlier start, and a new answer is stored
// and reaches the services at once, with the settings screen still up beneath.
#include "ads/GDPR.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/services/Consent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsPrivacyTest, ThePrivacyButtonAsksAgainOverTheSettingsAndTheNewAnswerHoldsAtOnce) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    options.language = "English";
    auto e = testing_support::MakeEngine(options);
    engine::Log::SetConsoleEnabled(false);
    e->settings().SetInt(GDPR::kKey, GDPR::kAccepted);  // accepted at an earlier start
    auto scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
    ASSERT_TRUE(scene);
    e->LoadScene(*scene);
    e->RunFrames(30);
    auto* gm = e->Get<Regolith::GameManager>();
    GDPR* gdpr = e->FindObjectOfType<GDPR>();
    ASSERT_TRUE(gm && gdpr);
    engine::GameObject* panel = gdpr->GdprWindow.get();
    ASSERT_FALSE(panel->activeInHierarchy());
    ASSERT_TRUE(engine::ConsentOf(*e).Given());
    auto key = [&](engine::Key k) {
        e->input().SetKey(k, true);
        e->RunFrames(1);
        e->input().SetKey(k, false);
        e->RunFrames(1);
    };

    gm->Settings(0);
    e->RunFrames(2);
    ASSERT_TRUE(e->uiClick("PrivacyButton"));
    e->RunFrames(20);
    ASSERT_TRUE(panel->activeInHierarchy()) << "asked again";
    EXPECT_EQ(e->GetSystem<engine::UISystem>()->Focused(), gdpr->acceptButton.get()) << "on the answer given";
    key(engine::Key::Left);
    key(engine::Key::Return);  // Decline
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(gm->StateName(), "settings") << "the settings screen is still up";
    EXPECT_EQ(e->settings().GetInt(GDPR::kKey, 1), GDPR::kDeclined);
    EXPECT_FALSE(engine::ConsentOf(*e).Given()) << "from now on nothing personal is sent";
    e.reset();
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
