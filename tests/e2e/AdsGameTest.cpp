// The game's own scene with its adverts, as a player meets them: the consent panel on a fresh
// installation, the extra-life video at a game over (a house promotion on the first request, the
// video on the second, one more life), the bonus video at a stage end (promotion, a skipped video,
// the other promotion, a watched video and the next stage), and no consent panel after a restart.
// With REGOLITH_UI_SHOTS=DIR set, the panels are written to DIR as PNGs.
#include "ads/AdsManager.h"
#include "ads/GDPR.h"
#include "flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/RewardedVideo.h"
#include "platform/TextLabel.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class AdsGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* dir = std::getenv("REGOLITH_UI_SHOTS")) shots = dir;
        Start();
    }

    /// A start of the game on the test's data directory.
    void Start() {
        e.reset();
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        e->LoadScene(*scene);
        Frames(30);
        gm = Regolith::GameManager::Instance;
        ui = e->FindObjectOfType<UIManager>();
        gdpr = e->FindObjectOfType<GDPR>();
        ads = e->FindObjectOfType<AdsManager>();
        service = e->GetSystem<engine::RewardedVideo>();
        ASSERT_TRUE(gm && ui && gdpr && ads && service);
    }

    // Frames of the game; the vehicle cannot be killed but by the test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (Player* p = e->FindObjectOfType<Player>(); p && !mortal) p->undead = true;
            e->Frame(engine::Engine::kHeadlessFrameTime);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void Key(engine::Key key) {
        e->input().SetKey(key, true);
        Frames(1);
        e->input().SetKey(key, false);
        Frames(1);
    }
    void Click(const std::string& name) {
        ASSERT_TRUE(e->uiClick && e->uiClick(name)) << "no \"" << name << "\" to click";
        Frames(1);
    }
    void Shot(const std::string& name) {
        if (shots.empty()) return;
        EXPECT_TRUE(e->GetSystem<engine::Renderer>()->SaveScreenshot(shots + "/ads_" + name + ".png"));
    }
    std::string State() const { return gm->StateName(); }
    bool Shown(const char* name) const {
        engine::GameObject* o = e->Find(name);
        return o && o->activeInHierarchy();
    }
    bool ConsentShown() const { return gdpr->GdprWindow.get()->activeSelf(); }

    void Die() {
        mortal = true;
        e->FindObjectOfType<Player>()->undead = false;
        e->FindObjectOfType<Player>()->Die();
        Frames(1);
        mortal = false;
    }

    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    GDPR* gdpr = nullptr;
    AdsManager* ads = nullptr;
    engine::RewardedVideo* service = nullptr;
    std::string shots;
    bool mortal = false;
};

TEST_F(AdsGameTest, TheExtraLifeVideoAfterAPromotionGivesOneMoreLifeAndTheConsentIsAskedOnce) {
    // A fresh installation: the consent panel is up and the game stays in the menu under it.
    ASSERT_TRUE(ConsentShown());
    Shot("consent");
    Click("PlayButton");
    EXPECT_EQ(State(), "menu") << "the consent panel covers the menu";
    Key(engine::Key::Return);  // Decline has the focus: the adverts below work without personal data
    EXPECT_FALSE(ConsentShown());
    EXPECT_EQ(e->settings().GetInt("GDPR", 1), GDPR::kDeclined);
    EXPECT_EQ(State(), "menu") << "the key that accepted did not reach the menu";

    Click("PlayButton");
    Seconds(3.2);
    ASSERT_EQ(State(), "play");
    for (int death = 0; death < 3; ++death) {
        Die();
        Seconds(2.2);
        if (death < 2) Key(engine::Key::Space);
    }
    ASSERT_EQ(State(), "gameover");
    ASSERT_TRUE(Shown("GameOverExtraLifePanel"));

    // The first request of the run shows the Dunvary promotion, whose close button comes 5 s later.
    Click("ExtraLifeVideoButton");
    ASSERT_TRUE(Shown("DunvaryPromo"));
    EXPECT_FALSE(Shown("DunvaryPromoClose"));
    Key(engine::Key::Space);
    Key(engine::Key::Escape);
    EXPECT_EQ(State(), "gameover") << "the keys went to the promotion, not to the game over";
    EXPECT_TRUE(Shown("DunvaryPromo"));
    Seconds(1.0);
    Shot("promo_dunvary");
    Seconds(4.2);
    ASSERT_TRUE(Shown("DunvaryPromoClose"));
    Key(engine::Key::Escape);  // the close button is the promotion's back button
    EXPECT_FALSE(Shown("DunvaryPromo"));
    EXPECT_EQ(State(), "gameover");
    EXPECT_EQ(gm->lives, 0) << "a promotion grants nothing";

    // The second request shows the video; watched to its end, the stage goes on with one life.
    Click("ExtraLifeVideoButton");
    Frames(2);
    ASSERT_TRUE(service->IsShowing());
    ASSERT_NE(service->Overlay(), nullptr);
    Seconds(3.0);
    Shot("video");
    EXPECT_EQ(State(), "gameover");
    Key(engine::Key::Space);  // jump out of habit: the picture has the focus, the video goes on
    EXPECT_TRUE(service->IsShowing());
    Seconds(12.2);
    EXPECT_FALSE(service->IsShowing());
    Frames(2);
    EXPECT_EQ(State(), "play");
    EXPECT_EQ(gm->lives, 1);
    EXPECT_EQ(ui->lives.get()->text, "1");
    EXPECT_EQ(e->time().timeScale, 1.0f);
    ASSERT_FALSE(service->Requests().empty());
    for (const engine::AdRequest& r : service->Requests()) {
        EXPECT_FALSE(r.personalised) << r.kind;
        EXPECT_TRUE(r.playerId.empty()) << r.kind;
    }

    // Another game over offers no second video.
    Seconds(1.0);
    Die();
    Seconds(2.2);
    EXPECT_EQ(State(), "gameover");
    EXPECT_TRUE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("GameOverExtraLifePanel"));

    // A restart: no consent panel any more.
    Start();
    EXPECT_FALSE(ConsentShown());
    Click("PlayButton");
    EXPECT_EQ(State(), "countdown");
}

TEST_F(AdsGameTest, TheBonusVideoAtAStageEndPaysTheBonusAgainAndStartsTheNextStage) {
    e->settings().SetInt("GDPR", 0);
    Start();
    ASSERT_FALSE(ConsentShown());
    Click("PlayButton");
    for (int i = 0; i < 60 * 300 && State() != "summary"; ++i) {
        e->input().SetAxis("Horizontal", 1.0f);
        e->input().SetButton("Jump", (e->time().frameCount / 30) % 4 == 0);
        Frames(1);
    }
    e->input().SetAxis("Horizontal", 0.0f);
    e->input().SetButton("Jump", false);
    ASSERT_EQ(State(), "summary") << "stage 1 did not end";
    Seconds(2.0);

    Click("StageVideoButton");  // the run's first request: a promotion
    ASSERT_TRUE(Shown("DunvaryPromo"));
    Seconds(5.2);
    Click("DunvaryPromoClose");
    EXPECT_FALSE(Shown("DunvaryPromo"));

    Click("StageVideoButton");  // a video, skipped: nothing
    Frames(2);
    ASSERT_TRUE(service->IsShowing());
    Seconds(1.0);
    Click("VideoSkipButton");
    Seconds(1.0);
    EXPECT_FALSE(service->IsShowing());
    EXPECT_EQ(State(), "summary");
    EXPECT_EQ(gm->stage, 1);

    Click("StageVideoButton");  // after a skip nothing is loaded: the other promotion
    ASSERT_TRUE(Shown("QuillfenPromo"));
    Seconds(1.0);
    Shot("promo_quillfen");
    Seconds(4.2);
    Click("QuillfenPromoClose");

    const int score = gm->score;
    const int bonus = gm->lastScoreChange;
    ASSERT_GT(bonus, 0);
    const std::string shownBefore = ui->playerScore.get()->text;
    Click("StageVideoButton");
    Seconds(15.5);
    EXPECT_EQ(State(), "play");
    EXPECT_EQ(gm->stage, 2);
    EXPECT_EQ(gm->score, score) << "the score itself is unchanged";
    EXPECT_EQ(ui->playerScore.get()->text, std::to_string(std::stoi(shownBefore) + bonus))
        << "the display shows the bonus once more";
}

}  // namespace
