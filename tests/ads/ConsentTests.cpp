// The consent panel of the game (its own template on a canvas), as a player answers it with the
// keyboard: asked on a fresh start, declined or accepted and stored, changed later from the
// settings, mirrored in Arabic; the answer reaches the advertising and analytics services; a run
// no player attends answers for itself and stores nothing.
#include "ads/GDPR.h"
#include "languages/Localization.h"
#include "languages/RightToLeftLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The panel comes from the game's own template, so a change to that template is tested here
// without a copy to keep in step.
constexpr const char* kScene = R"({"version": 1, "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Gdpr", "template": "ui/GdprPanel"}]}]})";

// Each Start is a new run of the game on the same directory, so what one run stores the next one
// reads. The pointers gdpr and window belong to the current engine and are fetched again by Start;
// a pointer a test took before a restart must not be used after it.
class ConsentTest : public ::testing::Test {
protected:
    /// A start of the game's consent panel on the data directory.
    void Start(bool unattended = false, bool autoplay = false, const std::string& language = "English") {
        engine.reset();  // the settings of the run before are on disk
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.unattended = unattended;
        o.autoplay = autoplay;
        engine = testing_support::MakeEngine(o);
        // The console switch belongs to Log and not to an engine, so it outlasts the test;
        // TearDown turns it on again for the tests that follow.
        engine::Log::SetConsoleEnabled(false);
        // The language is set before the scene is loaded, so the panel comes up in the layout of
        // that language.
        Localization::Table(*engine).SetLanguage(language);
        scene = testing_support::MakeTemplate(*engine, kScene, "test/Consent.json");
        engine->LoadScene(*scene);
        gdpr = engine->FindObjectOfType<GDPR>();
        // A failed ASSERT returns from the function it stands in, which is why Start has to be
        // void.
        ASSERT_NE(gdpr, nullptr);
        window = gdpr->GdprWindow.get();
        ASSERT_TRUE(window && gdpr->acceptButton.get() && gdpr->declineButton.get());
        engine->RunFrames(20);  // the panel takes keys a moment after it comes up
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // One frame with the key down and one with it up. The release is needed so that the next call
    // is a new press, and when Key returns the panel has had two frames to react.
    void Key(engine::Key key) {
        engine->input().SetKey(key, true);
        engine->RunFrames(1);
        engine->input().SetKey(key, false);
        engine->RunFrames(1);
    }
    bool Shown() const { return window->activeInHierarchy(); }
    engine::UIButton* Focused() const { return engine->GetSystem<engine::UISystem>()->Focused(); }
    engine::UIButton* Accept() const { return gdpr->acceptButton.get(); }
    engine::UIButton* Decline() const { return gdpr->declineButton.get(); }
    // Tests compare these centres with each other and not with fixed numbers, so new sizes in the
    // template do not break them.
    float X(engine::UIButton* b) const { return engine::RectTransform::RectOf(b->gameObject()).Center().x; }
    const engine::Consent& Consent() const { return engine::ConsentOf(*engine); }
    /// The stored settings' values as the file on disk holds them.
    nlohmann::json StoredValues() const {
        // Reads the file itself, not the engine's settings, to show what a later start would find.
        // A missing file, text that is not JSON and a file without values all give an empty
        // object: with false as its last argument parse returns a discarded value instead of
        // throwing, and is_object turns that away.
        auto text = engine::ReadFile(engine::JoinPath(dir.path(), "settings.json"));
        auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        return j.is_object() && j.contains("values") ? j["values"] : nlohmann::json::object();
    }

    // Declared before the engine and so destroyed after it, which leaves the directory in place
    // while the engine writes its settings on the way out.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
    GDPR* gdpr = nullptr;
    engine::GameObject* window = nullptr;
};

// Three runs on one directory: the first ends without an answer, the second asks again and is
// declined, and the third finds the stored refusal and stays quiet.
TEST_F(ConsentTest, AFreshStartAsksAndADeclineByKeyIsStoredSoThePanelStaysAwayAfterARestart) {
    Start();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(engine->input().IsCaptured()) << "the game beneath waits for the answer";
    EXPECT_EQ(gdpr->choice(), GDPR::Choice::NotAnswered);
    EXPECT_FALSE(Consent().Given()) << "nothing personal before an answer";
    EXPECT_EQ(Focused(), Decline()) << "a stray Return shares nothing";
    Key(engine::Key::Escape);
    EXPECT_TRUE(Shown()) << "Escape is no answer";
    Start();
    EXPECT_TRUE(Shown()) << "asked at every start until answered";
    // The press is written out here because Fire1 has to be checked in the very frame of the
    // press; Key would already have released it.
    engine->input().SetKey(engine::Key::Return, true);
    engine->RunFrames(1);
    EXPECT_FALSE(engine->input().GetButtonDown("Fire1")) << "the key that answered does not reach the game";
    engine->input().SetKey(engine::Key::Return, false);
    engine->RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gdpr->choice(), GDPR::Choice::Declined);
    EXPECT_FALSE(Consent().Given());
    EXPECT_FALSE(engine->input().IsCaptured());
    Start();
    EXPECT_FALSE(Shown()) << "the answer is kept";
    EXPECT_EQ(gdpr->choice(), GDPR::Choice::Declined);
    EXPECT_EQ(StoredValues()["GDPR"], GDPR::kDeclined);
}

TEST_F(ConsentTest, AcceptIsOneArrowFromDeclineAndLetsThePlayersIdThrough) {
    Start();
    EXPECT_LT(X(Decline()), X(Accept())) << "left to right: Decline, then Accept";
    Key(engine::Key::Right);
    EXPECT_EQ(Focused(), Accept());
    Key(engine::Key::Left);
    EXPECT_EQ(Focused(), Decline());
    Key(engine::Key::Right);
    Key(engine::Key::Return);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gdpr->choice(), GDPR::Choice::Accepted);
    ASSERT_TRUE(Consent().Given());
    // The id is kept in the settings, and PlayerId must hand out that same text.
    const std::string id = engine->settings().GetString("ServicesInstallation");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(Consent().PlayerId(), id) << "this installation's pseudonymous id";
    Start();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Consent().Given()) << "from the start of the next run";
    EXPECT_EQ(StoredValues()["GDPR"], GDPR::kAccepted);
}

TEST_F(ConsentTest, InArabicTheButtonsChangeSidesAndTheArrowsFollowThem) {
    Start(false, false, "Arabic");
    auto* layout = window->FindChild("GdprBox")->GetComponent<RightToLeftLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->Mirrored());
    EXPECT_GT(X(Decline()), X(Accept())) << "right to left: Decline first, on the right";
    engine::GameObject& decline = Decline()->gameObject();
    const float icon = engine::RectTransform::RectOf(*decline.FindChild("GdprDeclineIcon")).Center().x;
    const float caption = engine::RectTransform::RectOf(*decline.FindChild("GdprDeclineText")).Center().x;
    EXPECT_GT(icon, caption) << "the icon leads at the right edge";
    EXPECT_EQ(Focused(), Decline());
    // The focus starts on Decline in both layouts; what changes is the arrow that leads to Accept,
    // Left here and Right in a left-to-right language.
    Key(engine::Key::Left);
    EXPECT_EQ(Focused(), Accept());
    // Back to a left-to-right language: the template's layout again.
    Localization::Table(*engine).SetLanguage("French");
    // No frame runs between the change of language and these checks, so the layout has to follow
    // the change at once.
    EXPECT_FALSE(layout->Mirrored());
    EXPECT_LT(X(Decline()), X(Accept()));
}

TEST_F(ConsentTest, TheAnswerCanBeChangedLaterAndThePanelOpensOnTheCurrentOne) {
    Start();
    Key(engine::Key::Return);  // declined
    Start();
    ASSERT_FALSE(Shown());
    gdpr->ShowChoices();  // the settings' privacy button
    // Reopening needs the same wait as Start, or the keys below would arrive before the panel
    // takes them.
    engine->RunFrames(20);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Focused(), Decline()) << "on the answer that holds";
    Key(engine::Key::Right);
    Key(engine::Key::Return);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Consent().Given());
    // The default 1 means not answered. With 0 as default a key that was never written would look
    // like a consent.
    EXPECT_EQ(engine->settings().GetInt(GDPR::kKey, 1), GDPR::kAccepted);
    gdpr->ShowChoices();
    engine->RunFrames(20);
    EXPECT_EQ(Focused(), Accept());
    // Escape depends on the state: before a first answer it leaves the panel up, and with an
    // answer in place it closes the panel and changes nothing.
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown()) << "Escape keeps the answer";
    EXPECT_TRUE(Consent().Given());
    gdpr->ShowChoices();
    engine->RunFrames(20);
    Key(engine::Key::Left);
    Key(engine::Key::Return);
    // Checked without a restart, since taking the consent back has to count within the same run.
    EXPECT_FALSE(Consent().Given()) << "taken back at once";
    EXPECT_EQ(engine->settings().GetInt(GDPR::kKey, 1), GDPR::kDeclined);
}

// Of the stored numbers tried here, 0 shares and 1 asks again; the others, even -1 and 7, read as
// a refusal, so an odd value is not mistaken for a consent.
TEST_F(ConsentTest, OnlyAStoredZeroIsAConsentAndOnlyAOneAsksAgain) {
    struct Case {
        int stored;
        bool shown;
        GDPR::Choice choice;
    };
    const Case cases[] = {{1, true, GDPR::Choice::NotAnswered},
                          {0, false, GDPR::Choice::Accepted},
                          {2, false, GDPR::Choice::Declined},
                          {-1, false, GDPR::Choice::Declined},
                          {7, false, GDPR::Choice::Declined}};
    for (const Case& c : cases) {
        nlohmann::json j = {{"version", 1}, {"values", {{"GDPR", c.stored}}}};
        // The old engine has to go before the file is written, because it stores its own settings
        // when it ends and could overwrite this one.
        engine.reset();
        ASSERT_TRUE(engine::WriteFileAtomic(engine::JoinPath(dir.path(), "settings.json"), j.dump()));
        Start();
        EXPECT_EQ(Shown(), c.shown) << "GDPR = " << c.stored;
        EXPECT_EQ(gdpr->choice(), c.choice) << "GDPR = " << c.stored;
        EXPECT_EQ(Consent().Given(), c.stored == 0) << "GDPR = " << c.stored;
    }
}

// A headless run and a self-driving one get past the panel, their answer holds for the run, and
// the player's settings file is left without a consent; the next attended start asks.
TEST_F(ConsentTest, ARunNoPlayerAttendsAnswersForItselfAloneAndStoresNoConsent) {
    struct Case {
        bool unattended;
        bool autoplay;
        engine::Key answer;  // Return on the focused Decline, or Right first for Accept
    };
    const Case cases[] = {{true, false, engine::Key::Return},
                          {true, false, engine::Key::Right},
                          {false, true, engine::Key::Return},
                          {false, true, engine::Key::Right}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.unattended ? "headless" : "self-driving") +
                                 (c.answer == engine::Key::Right ? ", accepted" : ", declined");
        // The four runs share one directory, so a choice stored by one of them would hide the
        // panel in the next, where Shown is asserted.
        Start(c.unattended, c.autoplay);
        ASSERT_TRUE(Shown()) << what;
        EXPECT_FALSE(gdpr->StoresChoice()) << what;
        if (c.answer == engine::Key::Right) Key(engine::Key::Right);
        Key(engine::Key::Return);
        EXPECT_FALSE(Shown()) << what;
        EXPECT_EQ(Consent().Given(), c.answer == engine::Key::Right) << what << ": the answer holds for the run";
        EXPECT_FALSE(engine->settings().HasKey(GDPR::kKey)) << what;
        // The file is read after the engine has ended, so a choice written as late as shutdown
        // would be found too.
        engine.reset();
        EXPECT_FALSE(StoredValues().contains("GDPR")) << what << ": " << StoredValues().dump();
    }
    Start();
    EXPECT_TRUE(Shown()) << "the player is asked at the next start";
}

// Declined: the events are still recorded, naming no player; accepted: they name the player.
TEST_F(ConsentTest, TheAnswerDecidesWhetherAnalyticsNameThePlayer) {
    Start();
    Key(engine::Key::Return);  // declined
    // The reference may be kept through the whole test because the engine is not restarted after
    // this line.
    engine::Analytics& a = engine::AnalyticsOf(*engine);
    a.GameOver(1);
    gdpr->ShowChoices();
    engine->RunFrames(20);
    Key(engine::Key::Right);
    Key(engine::Key::Return);  // accepted
    a.GameOver(2);
    // One line for each event, in the order they were recorded. The first was made under the
    // refusal and must name no player, although a consent was given before it is read here.
    ASSERT_EQ(a.Lines().size(), 2u);
    // The quotation marks are part of the search, so it looks for the JSON key and not for the
    // word in some other text.
    EXPECT_EQ(a.Lines()[0].find("\"player\""), std::string::npos) << a.Lines()[0];
    EXPECT_NE(a.Lines()[1].find("\"player\":\"" + Consent().PlayerId() + "\""), std::string::npos) << a.Lines()[1];
}

TEST_F(ConsentTest, ThePolicyButtonOpensThePrivacyPolicyAddressOfTheAdvertSettings) {
    Start();
    const auto text = engine::ReadFile(engine::JoinPath(engine->config().contentDir, "ads.json"));
    ASSERT_TRUE(text);
    // The expected address comes from the content file, so a new address needs no change here. A
    // missing key makes at throw, which fails the test.
    const std::string address = nlohmann::json::parse(*text).at("privacyPolicy");
    // A search with rfind from position 0 can match nowhere but at the start, so 0 means that the
    // address begins with https.
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    gdpr->ShowPrivatePolicy();
    EXPECT_EQ(engine->app().OpenedURLs(), (std::vector<std::string>{address}));
    EXPECT_TRUE(Shown()) << "reading the policy is no answer";
    EXPECT_EQ(gdpr->choice(), GDPR::Choice::NotAnswered);
}

}  // namespace
