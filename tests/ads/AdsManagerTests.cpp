// The rewarded-video requests: promotions first and when nothing is loaded, the video when one
// is, the reward one frame after the completion, once per video, and nothing for a skipped,
// failed or foreign video.
#include "AdsFixture.h"

#include "platform/input/Input.h"

using ads_tests::AdsTest;

namespace {

// A video is loaded before the first request on purpose: with none loaded a promotion would come
// up anyway, and the test would not show that the first request of a run passes a ready video
// over. The request after it is the one that reaches the video.
TEST_F(AdsTest, TheFirstRequestOfARunShowsDunvaryEvenWithAVideoLoadedAndGrantsNothing) {
    Build(Quick());
    ASSERT_TRUE(service->IsInitialized());
    LoadVideo();
    ads->ShowExtraLifeAd();
    EXPECT_EQ(PromotionShown(), "Dunvary");
    EXPECT_TRUE(ads->tarnwickAddShow);
    EXPECT_FALSE(service->IsShowing());
    // Both counters must still be zero after five seconds, so a reward that came some frames late
    // would be caught as well.
    RunSeconds(5.0);
    EXPECT_EQ(lifeRewards, 0);
    EXPECT_EQ(bonusRewards, 0);

    ads->ShowExtraLifeAd();  // the promotion loaded a video meanwhile
    EXPECT_EQ(PromotionShown(), "");
    // The video is expected within two frames of the request, not at the moment ShowExtraLifeAd
    // returns.
    engine->RunFrames(2);
    EXPECT_TRUE(service->IsShowing());
    EXPECT_NE(service->Overlay(), nullptr);
}

TEST_F(AdsTest, RequestsWithoutAVideoAlternateDunvaryQuillfenDunvary) {
    engine::AdvertSettings s = Quick();
    // A chance of 1 makes the loads fail, so the turn-taking of the two promotions is seen with no
    // video coming between them.
    s.loadFailureChance = 1.0f;
    Build(s);
    std::vector<std::string> shown;
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        ads->ShowBonusAd();
        shown.push_back(PromotionShown());
        RunSeconds(1.0);  // each promotion's load answers: no video
        EXPECT_FALSE(ads->loaded);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Dunvary", "Quillfen", "Dunvary"}));
    // Three requests give exactly three loads and three warnings. A failed load is therefore not
    // tried again by itself in the second that follows; the next promotion asks anew.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Loading Ad: Android_Rewarded"), 3) << "every promotion loads";
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "Error loading Ad Unit Android_Rewarded: NO_FILL - no video is available"),
        3);
    EXPECT_FALSE(service->IsShowing());
}

// The service reports one watched video twice: to the show listener, and to the show options'
// result callback some frames later (or in the same frame).
class RewardOnceTest : public AdsTest, public ::testing::WithParamInterface<int> {};

// needReward links the completion to the reward: the completion sets it, and the next frame raises
// the event and clears it. The parameter puts the second report 0, 1 or 4 frames later, that is in
// the frame of the completion, in the frame of the reward or after both, and in none of these
// places may it pay again.
TEST_P(RewardOnceTest, ACompletedBonusVideoRaisesItsEventOnceOnTheNextFrameAndLoadsAgain) {
    engine::AdvertSettings s = Quick();
    s.resultCallbackFrames = GetParam();
    Build(s);
    ads->ShowBonusAd();
    PromotionShown();
    LoadVideo();
    ads->ShowBonusAd();
    engine->RunFrames(2);
    ASSERT_TRUE(service->IsShowing());
    engine::LogCapture log;
    // Frame by frame until the completion is heard: the reward must not be raised in that frame.
    long long heardAt = -1;
    // Single frames are needed because needReward is up for one frame and a longer step could pass
    // over it. If no completion comes, the loop ends after 600 frames with heardAt still -1, which
    // the assertion below catches.
    for (int i = 0; i < 600 && heardAt < 0; ++i) {
        engine->RunFrames(1);
        if (ads->needReward) heardAt = engine->time().frameCount;
    }
    ASSERT_GT(heardAt, 0) << "the completion never came";
    EXPECT_EQ(bonusRewards, 0) << "the reward is raised from the next frame's update, not from the answer";
    engine->RunFrames(1);
    EXPECT_EQ(bonusRewards, 1);
    // If the completion is heard in frame 120, the list must be exactly {121}: its length shows a
    // single reward, its value the frame.
    EXPECT_EQ(rewardFrames, (std::vector<long long>{heardAt + 1}));
    EXPECT_FALSE(ads->needReward);
    EXPECT_FALSE(ads->loaded) << "a new load is on its way";
    // The capture began while the video was already showing, so this one line is the load that
    // follows the video.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Loading Ad: Android_Rewarded"), 1);
    RunSeconds(3.0);  // the second report and the new load arrive
    EXPECT_EQ(bonusRewards, 1) << "one video, one reward";
    EXPECT_EQ(lifeRewards, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnShowResult: Finished"));
    EXPECT_TRUE(ads->loaded) << "the next video is ready";
}

INSTANTIATE_TEST_SUITE_P(ResultCallbackFrames, RewardOnceTest, ::testing::Values(0, 1, 4));

// With registeredAdListener set by the first video, the second is shown without a listener. The
// result callback is then the one report left, so it has to be able to pay by itself.
TEST_F(AdsTest, TheSecondVideoHasNoListenerAndIsRewardedThroughTheResultCallback) {
    Build(Quick());
    PastTheFirstRequest();
    ads->ShowExtraLifeAd();
    RunSeconds(3.0);
    ASSERT_EQ(lifeRewards, 1);
    EXPECT_TRUE(ads->registeredAdListener);
    // The load that follows a finished video needs time to answer; without a loaded video the next
    // request would show a promotion.
    RunSeconds(1.0);
    ASSERT_TRUE(ads->loaded);
    // The capture starts after the first video, whose own OnAdsShowStart line would otherwise
    // spoil the check below.
    engine::LogCapture log;
    ads->ShowExtraLifeAd();
    RunSeconds(3.0);
    EXPECT_EQ(lifeRewards, 2);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "OnAdsShowStart")) << "no listener the second time";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnShowResult: Finished"));
}

// A reward needs both the right placement and a show that is waiting for its result. The first
// half breaks the placement, the second half the waiting show, there through both ways a report
// can arrive.
TEST_F(AdsTest, ACompletionForAnotherPlacementIsIgnored) {
    Build(Quick());
    PastTheFirstRequest();
    ads->ShowExtraLifeAd();
    engine->RunFrames(2);
    ASSERT_TRUE(service->IsShowing());
    ads->OnAdsShowComplete("Other_Rewarded", engine::ShowCompletionState::Completed);
    EXPECT_FALSE(ads->needReward);
    // A reward would be raised one frame after the completion, so two frames are enough to see a
    // wrong one.
    engine->RunFrames(2);
    EXPECT_EQ(lifeRewards, 0);
    // A report with no video of ours waiting grants nothing either.
    Build(Quick());
    ads->OnAdsShowComplete("Android_Rewarded", engine::ShowCompletionState::Completed);
    ads->OnShowResult(engine::ShowResult::Finished);
    engine->RunFrames(2);
    EXPECT_EQ(lifeRewards + bonusRewards, 0);
}

TEST_F(AdsTest, ASkippedVideoGrantsNothingGivesTheGameBackAndClearsLoaded) {
    Build(Quick());
    PastTheFirstRequest();
    // The scale is set here so that the 1.0 expected after the video is a value the test chose,
    // and its return shows that the pause was undone.
    engine->time().timeScale = 1.0f;
    ads->ShowExtraLifeAd();
    engine->RunFrames(2);
    ASSERT_TRUE(service->IsShowing());
    EXPECT_EQ(engine->time().timeScale, 0.0f) << "the game stands still under the video";
    EXPECT_TRUE(engine->input().IsCaptured());
    // Escape skips the video; the game does not hear it.
    engine->input().SetKey(engine::Key::Escape, true);
    engine->RunFrames(1);
    EXPECT_FALSE(engine->input().GetKeyDown(engine::Key::Escape));
    engine->input().SetKey(engine::Key::Escape, false);
    EXPECT_FALSE(service->IsShowing());
    RunSeconds(3.0);
    EXPECT_EQ(lifeRewards + bonusRewards, 0);
    EXPECT_FALSE(ads->loaded);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_FALSE(engine->input().IsCaptured());
    // The run's first request used Dunvary's turn and the video used none, so the alternation goes
    // on with Quillfen.
    ads->ShowExtraLifeAd();
    EXPECT_EQ(PromotionShown(), "Quillfen") << "the next request shows a promotion and loads again";
}

TEST_F(AdsTest, AFailedShowGrantsNothingAndClearsLoaded) {
    engine::AdvertSettings s = Quick();
    s.showFailureChance = 1.0f;
    Build(s);
    PastTheFirstRequest();
    engine::LogCapture log;
    // Here the load works and the show itself fails. The one failure leaves two traces in the log,
    // the error warning and the Failed result, and neither may pay.
    ads->ShowBonusAd();
    RunSeconds(1.0);
    EXPECT_FALSE(service->IsShowing());
    EXPECT_FALSE(ads->loaded);
    EXPECT_EQ(bonusRewards, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Error showing Ad Unit Android_Rewarded: INTERNAL_ERROR - the video could not be played"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnShowResult: Failed"));
}

TEST_F(AdsTest, OnAnUnsupportedDeviceTheServiceIsNeverInitialisedAndEveryRequestShowsAPromotion) {
    engine::AdvertSettings s = Quick();
    s.supported = false;
    Build(s);
    EXPECT_FALSE(service->IsInitialized());
    std::vector<std::string> shown;
    // Four requests take the alternation through two full rounds, with the service not initialised
    // at any point.
    for (int i = 0; i < 4; ++i) {
        ads->ShowExtraLifeAd();
        shown.push_back(PromotionShown());
        RunSeconds(1.0);
        EXPECT_FALSE(ads->isReady());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Dunvary", "Quillfen", "Dunvary", "Quillfen"}));
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(service->IsShowing());
}

TEST_F(AdsTest, AFailedInitialisationIsLoggedAndLeavesTheVideosUnready) {
    engine::AdvertSettings s = Quick();
    s.initializationFails = true;
    // The capture has to exist before Build, because the initialisation fails during it.
    engine::LogCapture log;
    Build(s);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Ads initialization failed error=INTERNAL_ERROR, message =the service did not start"),
              1);
    PromotionShown();
    ads->ShowExtraLifeAd();
    EXPECT_EQ(PromotionShown(), "Dunvary");
    ads->ShowExtraLifeAd();
    RunSeconds(2.0);
    EXPECT_FALSE(ads->isReady());
    EXPECT_EQ(PromotionShown(), "Quillfen");
}

TEST_F(AdsTest, TheButtonsSetInTheSceneStartTheirRequests) {
    Build(Quick());
    PastTheFirstRequest();
    auto* button = ads->m_ButtonBonus.get();
    ASSERT_NE(button, nullptr);
    button->Click();
    RunSeconds(3.0);
    EXPECT_EQ(bonusRewards, 1);
    // Time for the next video to load, or the extra-life click would bring a promotion.
    RunSeconds(2.0);
    ads->m_ButtonExtraLife.get()->Click();
    RunSeconds(3.0);
    EXPECT_EQ(lifeRewards, 1);
    // Still 1 after the second video: the button that asked decides which reward is raised.
    EXPECT_EQ(bonusRewards, 1);
}

TEST_F(AdsTest, TheFirstFrameResetsTheRunAndStartsTheService) {
    engine::LogCapture log;
    Build(Quick());
    EXPECT_FALSE(ads->testMode);
    EXPECT_TRUE(ads->enablePerPlacementMode);
    // This is the state the first request starts from: Dunvary's turn, and no promotion shown yet
    // in this run.
    EXPECT_TRUE(ads->dunvaryToShow);
    EXPECT_FALSE(ads->tarnwickAddShow);
    EXPECT_FALSE(ads->loaded);
    EXPECT_EQ(ads->placementId, "Android_Rewarded");
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Ads initialization complete"), 1);
    LoadVideo();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ad Loaded: Android_Rewarded"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Loaded: true"), 1);
}

}  // namespace
