// The house promotion panel's close button and store button.
#include "AdsFixture.h"

#include "ads/GDPR.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/ui/ModalPanel.h"

#include <nlohmann/json.hpp>
using ads_tests::AdsTest;

namespace {

// RunSeconds turns seconds into frames at 60 a second: 1 + 120 frames before the pause and 168
// after it make 4.8 s of game time, and 18 more make 5.1 s. The five-second limit lies between the
// two checks.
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
    // Six hundred frames at scale 0 add nothing to the wait; a timer on real time would have shown
    // the button here.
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
    // Puts the turn back by hand, so that the next request shows Dunvary whatever the requests
    // before it left.
    ads->dunvaryToShow = true;
    ads->ShowExtraLifeAd();
    engine->RunFrames(1);
    ASSERT_TRUE(dunvary->activeSelf());
    EXPECT_TRUE(close->activeSelf()) << "the second showing keeps its close button";
}

TEST_F(AdsTest, TheStoreButtonOpensTheAddressAndAFailureIsOnlyLogged) {
    Build(Quick());
    auto* promo = dunvary->GetComponent<TarnwickAdd>();
    // The opener reports failure and opens nothing, so the test needs no browser and can see how
    // the game takes a refusal.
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

}  // namespace
