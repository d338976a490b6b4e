// The local rewarded-video service: answers later and through the listener that asked, the video
// overlay that pauses the game and takes its input, the advert settings; the input capture of
// modal panels.
#include "PlatformTestKit.h"

#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/services/Consent.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/VideoOverlay.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIButton.h"

namespace {

/// Writes down every answer with the frame it came in.
struct Listener : engine::IAdsInitializationListener, engine::IAdsLoadListener, engine::IAdsShowListener {
    // Has to be set before the first answer comes, because Note reads the frame number through it;
    // SetUp does so.
    engine::Engine* e = nullptr;
    std::vector<std::string> heard;
    // Writes the frame, one space and the text, such as "12 init". Tests that do not care about
    // the frame cut the entry after its first space.
    void Note(const std::string& s) { heard.push_back(std::to_string(e->time().frameCount) + " " + s); }
    void OnInitializationComplete() override { Note("init"); }
    // The message is left out and the name of the error kept, so the tests do not hang on its
    // wording.
    void OnInitializationFailed(engine::AdsInitializationError error, const std::string&) override {
        Note(std::string("init failed ") + engine::NameOf(error));
    }
    void OnAdsAdLoaded(const std::string& id) override { Note("loaded " + id); }
    void OnAdsFailedToLoad(const std::string& id, engine::AdsLoadError error, const std::string&) override {
        Note("load failed " + id + " " + engine::NameOf(error));
    }
    void OnAdsShowFailure(const std::string& id, engine::AdsShowError error, const std::string&) override {
        Note("show failed " + id + " " + engine::NameOf(error));
    }
    void OnAdsShowStart(const std::string& id) override { Note("start " + id); }
    void OnAdsShowClick(const std::string& id) override { Note("click " + id); }
    void OnAdsShowComplete(const std::string& id, engine::ShowCompletionState state) override {
        Note("complete " + id + " " + engine::NameOf(state));
    }
};

// The VideoOverlay finds its parts by the names of child objects, and "." stands for the object
// itself, whose own UIButton takes the presses on the video. The tests look up "Count" and "Skip"
// too, so a renamed child must be changed in all three places.
constexpr const char* kOverlay = R"({"version": 1, "root": {"name": "Video",
  "components": [{"type": "Canvas", "sortingOrder": 100},
                 {"type": "VideoOverlay", "countDown": "Count", "skipButton": "Skip", "clickArea": "."},
                 {"type": "UIButton"}],
  "children": [{"name": "Count", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
               {"name": "Skip", "components": [{"type": "RectTransform"}, {"type": "UIImage"}, {"type": "UIButton"}]}]}})";

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = testing_support::MakeEngine();
        service = e->GetSystem<engine::RewardedVideo>();
        ASSERT_NE(service, nullptr);
        // Starts from the built-in defaults, so the tests do not depend on an advert file. It has
        // to come before the lines below, which change single values.
        service->settings() = engine::AdvertSettings{};
        // Frames in these tests last 1/60 s, so a load takes about 60 frames and the three-second
        // video about 180.
        service->settings().loadSeconds = 1.0f;
        service->settings().videoSeconds = 3.0f;
        service->settings().overlay = "test/Video";
        // Stored under the same name as settings().overlay, which is how the service finds it when
        // a video is shown.
        e->templates().Put("test/Video", testing_support::MakeTemplate(*e, kOverlay, "test/Video.json"));
        listener.e = e.get();
    }

    void Initialise() {
        service->Initialize(service->settings().gameId, false, true, &listener);
        e->RunFrames(1);
        ASSERT_TRUE(service->IsInitialized());
    }
    void Load() {
        service->Load("Android_Rewarded", &listener);
        // Sixty frames make up the one second of loading; one more keeps rounding from leaving the
        // load just short.
        e->RunFrames(61);
        ASSERT_TRUE(service->IsLoaded("Android_Rewarded"));
    }
    long long Frame() const { return e->time().frameCount; }
    // Builds an entry exactly as Listener::Note writes it, for tests that check the frame as well.
    std::string At(long long frame, const std::string& what) const { return std::to_string(frame) + " " + what; }

    std::unique_ptr<engine::Engine> e;
    // Belongs to the engine above and is valid only as long as that lives.
    engine::RewardedVideo* service = nullptr;
    Listener listener;
};

TEST_F(RewardedVideoTest, EveryRequestAnswersInALaterFrameAndALoadAfterItsDelay) {
    const long long asked = Frame();
    service->Initialize(service->settings().gameId, false, true, &listener);
    EXPECT_TRUE(listener.heard.empty()) << "no answer inside the request";
    e->RunFrames(1);
    // The whole entry is compared, frame included: the answer comes in the very next frame.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{At(asked + 1, "init")}));
    service->Load("Android_Rewarded", &listener);
    e->RunFrames(59);  // 0.98 s
    EXPECT_FALSE(service->IsLoaded("Android_Rewarded"));
    // 61 frames in all, about 1.02 s, which is just past the delay of one second.
    e->RunFrames(2);
    EXPECT_TRUE(service->IsLoaded("Android_Rewarded"));
    // Only the text is compared, because the exact frame in which a delay of one second runs out
    // is not what is tested.
    EXPECT_EQ(listener.heard.back().substr(listener.heard.back().find(' ') + 1), "loaded Android_Rewarded");
}

// The requests carry the player's id and ask for personalised adverts only with consent; without
// it the same video still loads and plays to its end.
TEST_F(RewardedVideoTest, WithoutConsentRequestsCarryNoPlayerIdAndTheVideoStillPlays) {
    engine::Consent& consent = engine::ConsentOf(*e);
    Initialise();
    Load();
    service->Show("Android_Rewarded", {}, &listener);
    // 180 frames for the three seconds of video, and a few more for its start and for the answer
    // at the end.
    e->RunFrames(60 * 3 + 5);
    EXPECT_EQ(listener.heard.back().substr(listener.heard.back().find(' ') + 1), "complete Android_Rewarded COMPLETED");
    // No choice was made before this point, and the expected list shows that this counts as no
    // consent: the first three requests carry no id.
    consent.Give("e95f9bc31524f122");
    Load();
    // Takes effect with the next request, so the last load goes out without the id that the one
    // before it still carried.
    consent.Refuse();
    Load();
    const auto& r = service->Requests();
    // Initialise, Load, Show and two more Loads. The size is asserted first because the loop below
    // indexes expected, which has five rows, by it.
    ASSERT_EQ(r.size(), 5u);
    struct Expected {
        const char* kind;
        bool personalised;
        const char* playerId;
    };
    const Expected expected[] = {{"initialize", false, ""},
                                 {"load", false, ""},
                                 {"show", false, ""},
                                 {"load", true, "e95f9bc31524f122"},
                                 {"load", false, ""}};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].kind, expected[i].kind) << i;
        EXPECT_EQ(r[i].personalised, expected[i].personalised) << i;
        EXPECT_EQ(r[i].playerId, expected[i].playerId) << i;
    }
    EXPECT_EQ(r[1].placementId, "Android_Rewarded");
    EXPECT_TRUE(service->IsLoaded("Android_Rewarded")) << "the last load, without consent, loaded";
}

TEST_F(RewardedVideoTest, RefusalsAnswerWithTheirReasons) {
    service->Load("Android_Rewarded", &listener);  // before initialising
    // The id differs from the one in the settings, which is what earns INVALID_ARGUMENT.
    service->Initialize("some-other-game", false, true, &listener);
    e->RunFrames(1);
    // A refused initialisation does not block a later one with the right id; the plain "init" in
    // the list comes from here.
    Initialise();
    service->Load("Banner", &listener);
    service->Show("Android_Rewarded", {}, &listener);  // nothing loaded
    // One frame is enough: a refusal does not wait out the loading delay.
    e->RunFrames(1);
    std::vector<std::string> reasons;
    for (const auto& h : listener.heard) reasons.push_back(h.substr(h.find(' ') + 1));
    // The entries stand in the order of the requests. An unknown placement is a bad argument,
    // while a known one with nothing loaded is merely not ready.
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "load failed Android_Rewarded INITIALIZE_FAILED", "init failed INVALID_ARGUMENT", "init",
                           "load failed Banner INVALID_ARGUMENT", "show failed Android_Rewarded NOT_READY"}));
}

TEST_F(RewardedVideoTest, AWatchedVideoPausesTheGameTakesItsInputAndAnswersCompletedThenFinished) {
    Initialise();
    Load();
    std::vector<engine::ShowResult> results;
    engine::ShowOptions options;
    // The result callback and the listener are told separately about the same video, so both are
    // checked at the end.
    options.resultCallback = [&](engine::ShowResult r) { results.push_back(r); };
    service->Show("Android_Rewarded", options, &listener);
    // Used up by the call to Show itself, before a single frame has run, so the same load cannot
    // be shown twice.
    EXPECT_FALSE(service->IsLoaded("Android_Rewarded")) << "a shown video is used up";
    e->RunFrames(2);
    ASSERT_NE(service->Overlay(), nullptr);
    EXPECT_EQ(listener.heard.back().substr(listener.heard.back().find(' ') + 1), "start Android_Rewarded");
    EXPECT_EQ(e->time().timeScale, 0.0f);
    e->input().SetButton("Jump", true);
    e->RunFrames(1);
    EXPECT_FALSE(e->input().GetButtonDown("Jump")) << "the game beneath hears nothing";
    // Let go while the overlay still holds the input, so the button is not found pressed when the
    // game gets its input back.
    e->input().SetButton("Jump", false);
    auto* count = service->Overlay()->FindChild("Count")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(count->text, "3");
    // One second's worth of frames. The time scale is 0 meanwhile, so the count-down must not
    // depend on the game's scaled time.
    e->RunFrames(60);
    EXPECT_EQ(count->text, "2") << "the count-down shows the whole seconds left";
    service->Overlay()->GetComponent<engine::UIButton>()->Click();  // a press on the video
    // With the frames before, this makes 213, about 3.5 s, so the three-second video has ended and
    // its answers are in.
    e->RunFrames(150);
    EXPECT_FALSE(service->IsShowing());
    EXPECT_EQ(e->time().timeScale, 1.0f);
    EXPECT_FALSE(e->input().IsCaptured());
    // The last two entries suffice: the click is reported while the video runs and does not end
    // it, and the completion follows.
    std::vector<std::string> tail(listener.heard.end() - 2, listener.heard.end());
    EXPECT_EQ(tail[0].substr(tail[0].find(' ') + 1), "click Android_Rewarded");
    EXPECT_EQ(tail[1].substr(tail[1].find(' ') + 1), "complete Android_Rewarded COMPLETED");
    // The whole list is compared, so a second call of the callback for the same video would fail
    // too.
    EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Finished}));
}

TEST_F(RewardedVideoTest, TheSkipControlEndsTheVideoSkippedAndTheGameGetsItsPauseBack) {
    Initialise();
    Load();
    // Set before Show, so the service has a value other than 1 to give back; a service that simply
    // put 1 would pass the test above but fail here.
    e->time().timeScale = 0.0f;  // the game was paused already
    std::vector<engine::ShowResult> results;
    engine::ShowOptions options;
    options.resultCallback = [&](engine::ShowResult r) { results.push_back(r); };
    // No listener this time: the result callback alone is enough to learn the outcome.
    service->Show("Android_Rewarded", options);
    e->RunFrames(2);
    ASSERT_NE(service->Overlay(), nullptr);
    service->Overlay()->FindChild("Skip")->GetComponent<engine::UIButton>()->Click();
    // The video is over as soon as the click returns, before any frame runs; the frames that
    // follow are for the result callback.
    EXPECT_FALSE(service->IsShowing());
    e->RunFrames(3);
    EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Skipped}));
    EXPECT_EQ(e->time().timeScale, 0.0f) << "the time scale the game had";
}

TEST_F(RewardedVideoTest, AnswersToAFreedListenerAreDropped) {
    Initialise();
    struct Tracked : engine::LifeTracked, engine::IAdsLoadListener {
        // Points to a counter outside the object, since the object is already gone when the count
        // is checked.
        int* heard = nullptr;
        void OnAdsAdLoaded(const std::string&) override { ++*heard; }
        // Failures count as well, so an answer of either kind to the freed listener would be
        // noticed.
        void OnAdsFailedToLoad(const std::string&, engine::AdsLoadError, const std::string&) override { ++*heard; }
    };
    int heard = 0;
    auto owned = std::make_unique<Tracked>();
    owned->heard = &heard;
    service->Load("Android_Rewarded", owned.get());
    owned.reset();  // freed before its answer comes
    // Ten frames more than the load needs, so the moment of the answer has surely passed.
    e->RunFrames(70);
    // Only the answer is dropped; the load itself goes on and its video can be shown.
    EXPECT_TRUE(service->IsLoaded("Android_Rewarded"));
    EXPECT_EQ(heard, 0);
}

TEST(AdvertSettingsTest, TheFileOfTheGameIsCleanAndBadValuesAreNamed) {
    std::vector<std::string> errors;
    const auto s = engine::AdvertSettings::Load(engine::JoinPath(REGOLITH_CONTENT_DIR, "ads.json"), errors);
    // errors.front() is evaluated only when the expectation fails, and then the list has at least
    // one entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(s.supported);
    EXPECT_EQ(s.placements, (std::vector<std::string>{"Android_Rewarded"}));
    testing_support::TempDir dir;
    // One fault of each kind: a number below zero, a chance above 1, an empty list and a text
    // where true or false belongs.
    ASSERT_TRUE(engine::WriteFileAtomic(
        dir.File("ads.json"),
        R"({"version": 1, "videoSeconds": -4, "loadFailureChance": 2, "placements": [], "supported": "yes"})"));
    errors.clear();
    const auto bad = engine::AdvertSettings::Load(dir.File("ads.json"), errors);
    // Asserted because the lines below index the list. "supported" is named first though it stands
    // last in the file, so the errors do not follow the order of the file.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("ads.json: supported: expected true or false"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("videoSeconds"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("loadFailureChance"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("placements"), std::string::npos) << errors[3];
    // Compared with a freshly made settings object instead of a number, so the test still holds if
    // the default is changed.
    EXPECT_EQ(bad.videoSeconds, engine::AdvertSettings{}.videoSeconds) << "a bad value keeps the default";
}

// ---------------------------------------------------------------- capture and modal panels

TEST(InputCaptureTest, ACapturedInputHidesEverythingFromTheGameUntilTheFrameAfterTheRelease) {
    engine::Input in;
    engine::LifeTracked holder;
    // The token lets the input find out that the holder has been freed, even if it never called
    // Release.
    in.Capture(&holder, holder.LifeToken());
    in.SetKey(engine::Key::Escape, true);
    in.SetButton("Jump", true);
    in.SetAxis("Horizontal", 1.0f);
    // What was set above counts as this frame's input from here on; the checks read that frame.
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Escape));
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.AnyKeyDown());
    EXPECT_TRUE(in.RawKeyDown(engine::Key::Escape)) << "the holder still reads it";
    EXPECT_TRUE(in.RawButtonDown("Jump"));
    in.Release(&holder);
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Escape)) << "the press that closed the panel stays hidden";
    // The capture ends for the game with the new frame, not with Release, so the key press that
    // closes a panel cannot also act on the game beneath.
    in.BeginFrame();
    EXPECT_TRUE(in.GetButton("Jump")) << "held on: the game has it again";
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);

    {
        // Freed at the end of the block without a Release, as happens to a panel that is destroyed
        // while open.
        engine::LifeTracked gone;
        in.Capture(&gone, gone.LifeToken());
        EXPECT_TRUE(in.IsCaptured());
    }
    EXPECT_FALSE(in.IsCaptured()) << "a freed holder lets go";
}

// Adds nothing to the shared engine fixture but gives these tests a suite name of their own.
class ModalPanelTest : public platform_tests::EngineTest {};

TEST_F(ModalPanelTest, AShownPanelHoldsTheInputAndLetsGoWhenHiddenOrFreed) {
    auto* panel = engine->CreateObject("Panel");
    panel->AddComponent<engine::ModalPanel>();
    // A new panel is given one frame to start before its capture is checked; hiding and showing it
    // below take effect at once, with no frame between.
    engine->RunFrames(1);
    EXPECT_TRUE(engine->input().IsCaptured());
    panel->SetActive(false);
    EXPECT_FALSE(engine->input().IsCaptured());
    panel->SetActive(true);
    EXPECT_TRUE(engine->input().IsCaptured());
    engine->Destroy(panel);
    // Destroy is checked only after a frame has run, when the panel is really gone and its hold on
    // the input with it.
    engine->RunFrames(1);
    EXPECT_FALSE(engine->input().IsCaptured());
}

}  // namespace
