// The game's own scene with its adverts, as a player meets them: the consent panel on a fresh
// installation, the extra-life video at a game over (a house promotion on the first request, the
// video on the second, one more life), the bonus video at a stage end (promotion, a skipped video,
// the other promotion, a watched video and the next stage), and no consent panel after a restart.
// The watched bonus is scored again, and reaches the records, the coins and the leaderboards; the
// shown score is the game's own at every stage start and game over.
// With REGOLITH_UI_SHOTS=DIR set, the panels are written to DIR as PNGs.
#include "ads/AdsManager.h"
#include "ads/GDPR.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/services/GameServices.h"
#include "platform/services/RewardedVideo.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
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
        gm = e->Get<Regolith::GameManager>();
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

    /// Drives the current stage to its end (the vehicle cannot die meanwhile).
    void DriveToTheSummary() {
        for (int i = 0; i < 60 * 300 && State() != "summary"; ++i) {
            e->input().SetAxis("Horizontal", 1.0f);
            e->input().SetButton("Jump", (e->time().frameCount / 30) % 4 == 0);
            Frames(1);
        }
        e->input().SetAxis("Horizontal", 0.0f);
        e->input().SetButton("Jump", false);
        ASSERT_EQ(State(), "summary") << "stage " << gm->stage << " did not end";
    }

    /// Clicks BUTTON and watches the video to its end. The run's first request shows a house
    /// promotion instead: it is closed, and the button clicked again once a video is loaded.
    void WatchVideo(const std::string& button) {
        Click(button);
        if (Shown("DunvaryPromo")) {
            Seconds(5.2);
            Click("DunvaryPromoClose");
            for (int i = 0; i < 600 && !ads->loaded; ++i) Frames(1);
            ASSERT_TRUE(ads->loaded);
            Click(button);
        }
        Frames(2);
        ASSERT_TRUE(service->IsShowing()) << button << " shows no video";
        for (int i = 0; i < 60 * 30 && service->IsShowing(); ++i) Frames(1);
        ASSERT_FALSE(service->IsShowing());
        // The completion's report (a frame late when it comes through the show's result only),
        // then the reward on the frame after it.
        Frames(4);
    }

    /// Deaths, each followed by a restart, until the game is over.
    void DieToTheGameOver() {
        for (int i = 0; i < 20 && State() != "gameover"; ++i) {
            Die();
            Seconds(2.2);
            if (State() == "dead") Key(engine::Key::Space);
        }
        ASSERT_EQ(State(), "gameover");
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
    DriveToTheSummary();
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
    const int bonus = gm->stageBonus;
    ASSERT_GT(bonus, 0);
    Click("StageVideoButton");
    Seconds(15.5);
    EXPECT_EQ(State(), "play");
    EXPECT_EQ(gm->stage, 2);
    EXPECT_EQ(gm->score, score + bonus) << "the bonus is scored once more";
    EXPECT_EQ(ui->playerScore.get()->text, std::to_string(gm->score));
}

TEST_F(AdsGameTest, AWatchedBonusVideoDoublesTheBonusInTheScoreTheRecordsTheCoinsAndTheLeaderboards) {
    e->settings().SetInt("GDPR", 0);
    Start();
    ASSERT_TRUE(PlayGamesScript::IsAuthenticated(*e));
    Click("PlayButton");
    DriveToTheSummary();
    Seconds(2.0);
    const int played = gm->score - gm->stageBonus;  // what stage 1 earned before its summary
    const int bonus = gm->stageBonus;
    ASSERT_GT(bonus, 0);

    WatchVideo("StageVideoButton");
    ASSERT_EQ(State(), "play");
    EXPECT_EQ(gm->stage, 2);
    const int doubled = played + 2 * bonus;
    EXPECT_EQ(gm->score, doubled);
    EXPECT_EQ(ui->playerScore.get()->text, std::to_string(doubled));
    const int mapIndex = e->Get<MapManager>()->mapToPlayIndex;
    const int level = gm->gameLevel;
    EXPECT_EQ(e->Get<GameData>()->GetLevelData(mapIndex, level).highScore, doubled);
    EXPECT_EQ(e->Get<GameData>()->GetVehicleData(e->Get<VehicleManager>()->vehicleToPlayIndex).highScore, doubled);

    const int coins = e->Get<CashManager>()->GetCash();
    DieToTheGameOver();
    ASSERT_EQ(gm->score, doubled) << "nothing was scored after the video";
    EXPECT_EQ(ui->playerScore.get()->text, std::to_string(doubled));
    EXPECT_EQ(e->Get<CashManager>()->GetCash(), coins + doubled / 100) << "the coins are paid on the doubled bonus";

    Frames(3);  // the services record the scores in a later frame
    for (const std::string& board :
         {e->Get<MapManager>()->GetMapLeaderboardId(mapIndex), e->Get<VehicleManager>()->GetVehicleLeaderboardId()}) {
        std::optional<engine::LeaderboardScores> scores;
        engine::GameServicesOf(*e).LoadScores(board, 10, [&](bool ok, engine::LeaderboardScores s) {
            if (ok) scores = std::move(s);
        });
        Frames(3);
        ASSERT_TRUE(scores && scores->mine) << board << " has no score of the player";
        EXPECT_EQ(scores->mine->score, doubled) << board;
    }
}

TEST_F(AdsGameTest, TheShownScoreIsTheGamesScoreAtEveryStageStartAndGameOverOfAGameThatWatchedBothVideos) {
    e->settings().SetInt("GDPR", 0);
    Start();
    struct Moment {
        std::string what;
        std::string shown;
        int score;
    };
    std::vector<Moment> moments;
    // Heard after the display's own handlers, which subscribed on the first frame.
    gm->newStageEvent.Subscribe([&](int level, int stage) {
        moments.push_back(
            {"stage " + std::to_string(level) + "/" + std::to_string(stage), ui->playerScore.get()->text, gm->score});
    });
    gm->gameOverEvent.Subscribe([&](bool) {
        moments.push_back({"game over", ui->playerScore.get()->text, gm->score});
    });

    Click("PlayButton");
    DriveToTheSummary();
    Seconds(2.0);
    WatchVideo("StageVideoButton");  // stage 2 starts
    ASSERT_EQ(gm->stage, 2);
    DieToTheGameOver();                  // two restarts, then the game over
    WatchVideo("ExtraLifeVideoButton");  // stage 2 again, with one life
    ASSERT_EQ(State(), "play");
    ASSERT_EQ(gm->lives, 1);
    DriveToTheSummary();
    Seconds(2.0);
    Click("StageContinueButton");  // stage 3, without a video
    ASSERT_EQ(gm->stage, 3);
    DieToTheGameOver();

    std::vector<std::string> seen;
    for (const Moment& m : moments) {
        seen.push_back(m.what);
        EXPECT_EQ(m.shown, std::to_string(m.score)) << m.what;
    }
    // Every kind of stage start was heard: after the bonus video, after a death, after the
    // extra-life video (right after the first game over) and after the summary's continue.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), "stage 0/2");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "game over"), 2);
    const auto firstGameOver = std::find(seen.begin(), seen.end(), "game over");
    EXPECT_GT(firstGameOver - seen.begin(), 1) << "a restart after a death came before it";
    ASSERT_NE(firstGameOver + 1, seen.end());
    EXPECT_EQ(*(firstGameOver + 1), "stage 0/2");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "stage 0/3"), seen.end());
    EXPECT_EQ(seen.back(), "game over");
}

}  // namespace
