// The game's own scene, headless and drawn, played through its screens as a player would: the
// main menu's play button, the count-down, stage 1 with a pause in it, the stage summary and its
// continue button, stage 2, and a game over. The in-game display must stay clear of the vehicle
// all the way. With REGOLITH_UI_SHOTS=DIR set, each screen is written to DIR as a PNG.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "support/TestEngine.h"
#include "ui/StagePanel.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class UIGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions options;
        options.dataDir = data.path();
        options.language = "English";
        e = testing_support::MakeEngine(options);
        scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
        ASSERT_TRUE(scene);
        e->settings().SetInt("GDPR", 0);  // the consent was given on an earlier start
        e->LoadScene(*scene);
        e->RunFrames(1);
        gm = e->Get<Regolith::GameManager>();
        ui = e->FindObjectOfType<UIManager>();
        renderer = e->GetSystem<engine::Renderer>();
        ASSERT_TRUE(gm && ui && renderer);
        if (const char* dir = std::getenv("REGOLITH_UI_SHOTS")) shots = dir;
    }

    std::string State() const { return gm->StateName(); }

    void Shot(const std::string& name) {
        if (!shots.empty()) {
            EXPECT_TRUE(renderer->SaveScreenshot(shots + "/game_" + name + ".png"));
        }
    }

    void Click(const std::string& name) {
        ASSERT_TRUE(e->uiClick && e->uiClick(name)) << "no \"" << name << "\" to click";
    }

    // Frames of play: the vehicle drives right and jumps now and then, cannot be killed, and the
    // display is checked against it on every frame.
    void Drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Player* p = e->FindObjectOfType<Player>()) p->undead = true;
            e->input().SetAxis("Horizontal", 1.0f);
            e->input().SetButton("Jump", (e->time().frameCount / 30) % 4 == 0);
            e->Frame(engine::Engine::kHeadlessFrameTime);
            CheckDisplayClearOfTheVehicle();
        }
    }

    // The HUD's boxes and the pause button against the vehicle's body and the attackers' centres
    // on screen.
    void CheckDisplayClearOfTheVehicle() {
        if (!ui->gamePanel.get()->activeInHierarchy() || !gm->player) return;
        engine::GameObject* hud = ui->gamePanel.get();
        std::vector<engine::UIRect> boxes;
        for (int i = 0; i < hud->childCount(); ++i)
            if (hud->GetChild(i)->GetComponent<engine::UIImage>())
                boxes.push_back(engine::RectTransform::RectOf(*hud->GetChild(i)));
        if (engine::GameObject* pause = ui->controlPanel.get()->FindChild("PauseButton"))
            boxes.push_back(engine::RectTransform::RectOf(*pause));
        auto covered = [&](const engine::UIRect& r) {
            for (const auto& b : boxes)
                if (r.x < b.x + b.width && b.x < r.x + r.width && r.y < b.y + b.height && b.y < r.y + r.height)
                    return true;
            return false;
        };
        // The vehicle's body is 3 × 1.4 world units around its position.
        const engine::Vec3 at = gm->player->transform().position();
        const engine::Vec2 a = ToCanvas({at.x - 1.5f, at.y + 0.7f});
        const engine::Vec2 b = ToCanvas({at.x + 1.5f, at.y - 0.7f});
        if (covered({a.x, b.y, b.x - a.x, a.y - b.y}) && !reportedOverlap) {
            ADD_FAILURE() << "the display covers the vehicle at (" << at.x << ", " << at.y << ") in frame "
                          << e->time().frameCount;
            reportedOverlap = true;
        }
        const int enemyLayer = e->layers().IndexOf("Enemy");
        for (engine::SpriteRenderer* sprite : e->FindObjectsOfType<engine::SpriteRenderer>()) {
            engine::GameObject& o = sprite->gameObject();
            if (o.layer != enemyLayer || !sprite->enabled()) continue;
            const engine::Vec2 c = ToCanvas(o.transform().position().xy());
            if (c.x < 0 || c.x > 1920 || c.y < 0 || c.y > 1080) continue;
            ++attackersSeen;
            if (covered({c.x, c.y, 0.01f, 0.01f}) && !reportedAttacker) {
                ADD_FAILURE() << "the display covers the attacker " << o.name << " at (" << o.transform().position().x
                              << ", " << o.transform().position().y << "), canvas (" << c.x << ", " << c.y
                              << ") in frame " << e->time().frameCount;
                reportedAttacker = true;
            }
        }
    }

    // A world position in canvas units, through the scene's camera (the canvas spans its view).
    engine::Vec2 ToCanvas(engine::Vec2 world) const {
        engine::Camera* camera = engine::Camera::main(*e);
        const float size = camera ? camera->orthographicSize : 5.0f;
        const engine::Vec2 eye = camera ? camera->transform().position().xy() : engine::Vec2{};
        const float unit = 1080.0f / (2.0f * size);
        return {960.0f + (world.x - eye.x) * unit, 540.0f + (world.y - eye.y) * unit};
    }

    testing_support::TempDir data;
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Regolith::GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    engine::Renderer* renderer = nullptr;
    std::string shots;
    bool reportedOverlap = false;
    bool reportedAttacker = false;
    int attackersSeen = 0;  ///< attacker sightings on screen during play (frames × attackers)
};

bool Shown(const engine::ObjectLink& panel) { return panel.get() && panel.get()->activeSelf(); }

TEST_F(UIGameTest, FromTheMenuThroughTheCountDownStageOneAndItsSummaryToStageTwo) {
    e->RunFrames(30);
    ASSERT_EQ(State(), "menu");
    EXPECT_TRUE(Shown(ui->menuPanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    Shot("menu");

    Click("PlayButton");
    e->RunFrames(1);
    ASSERT_EQ(State(), "countdown");
    EXPECT_TRUE(Shown(ui->gamePanel));
    EXPECT_TRUE(Shown(ui->controlPanel));
    EXPECT_FALSE(Shown(ui->menuPanel));
    EXPECT_EQ(ui->countDownText.get()->text, "3");
    EXPECT_EQ(ui->levelInfo.get()->text, "Level: Beginner");
    Drive(40);
    Shot("countdown");
    Drive(150);  // 3.2 s
    ASSERT_EQ(State(), "play");
    EXPECT_EQ(ui->countDownText.get()->text, "Go!");

    Drive(600);
    Shot("play");
    Click("PauseButton");
    e->RunFrames(2);
    ASSERT_EQ(State(), "paused");
    EXPECT_TRUE(Shown(ui->pausePanel));
    const std::string timeAtPause = ui->time.get()->text;
    e->RunFrames(120);
    EXPECT_EQ(ui->time.get()->text, timeAtPause) << "the stage timer stands still in a pause";
    Shot("pause");
    Click("PauseContinueButton");
    e->RunFrames(1);
    ASSERT_EQ(State(), "play");
    EXPECT_FALSE(Shown(ui->pausePanel));

    // Stage 1 to its end: 1000 world units.
    for (int i = 0; i < 60 * 300 && State() != "summary"; ++i) Drive(1);
    ASSERT_EQ(State(), "summary") << "stage 1 did not end";
    EXPECT_GT(attackersSeen, 0) << "no attacker came by: the display was not checked against any";
    EXPECT_TRUE(Shown(ui->stagePanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    auto* summary = ui->stagePanel.get()->GetComponent<Regolith::StagePanel>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->milestonePoint, "E");
    EXPECT_GT(gm->score, 0) << "the stage bonus is credited at once";
    EXPECT_EQ(ui->playerScore.get()->text, std::to_string(gm->score));
    e->RunFrames(60 * 7);  // printed, the fanfare playing
    EXPECT_EQ(summary->point.get()->text, "\"E\"");
    EXPECT_EQ(summary->time.get()->text, std::to_string(summary->stageTime));
    Shot("summary");

    Click("StageContinueButton");
    e->RunFrames(1);
    EXPECT_EQ(State(), "play");
    EXPECT_EQ(gm->stage, 2);
    EXPECT_TRUE(Shown(ui->gamePanel));
    EXPECT_FALSE(Shown(ui->stagePanel));
    Drive(125);  // the stage began at the end of the click's frame: 2 s and a little after it
    EXPECT_EQ(ui->time.get()->text, "2") << "the stage timer starts again with the stage";
    Shot("stage2");

    // The last life lost: the game-over panel with the offer of an extra life.
    gm->lives = 1;
    Player* life = e->FindObjectOfType<Player>();
    ASSERT_NE(life, nullptr);
    life->undead = false;
    life->Die();
    e->RunFrames(30);
    EXPECT_EQ(State(), "gameover");
    EXPECT_TRUE(Shown(ui->gameOverExtraLifePanel));
    EXPECT_EQ(ui->lives.get()->text, "0");
    Shot("gameover");
    Click("GameOverExtraLifePanelMenuButton");
    e->RunFrames(1);
    EXPECT_EQ(State(), "menu");
    EXPECT_TRUE(Shown(ui->menuPanel));
    EXPECT_FALSE(Shown(ui->gameOverExtraLifePanel));
}

// The executable with an input script: the play button, then the summary's continue button,
// clicked once a second until it is there; the status lines show the way to stage 2. The vehicle
// drives itself (--autoplay); the clicks come before the self-driving game would go on by itself.
TEST(UIGameScriptTest, AScriptedGameReachesStageTwoThroughTheSummary) {
    testing_support::TempDir dir;
    std::string script = "60 click PlayButton\n";
    for (int frame = 600; frame <= 60 * 200; frame += 60)
        script += std::to_string(frame) + " click StageContinueButton\n";
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), script));
    const std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --autoplay --seed 1 --frames " +
                                std::to_string(60 * 200) + " --status-every 1 --data-dir " + dir.File("data") +
                                " --input-script " + dir.File("script.txt") + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> states;  // each state once, in the order seen
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        auto j = nlohmann::json::parse(buffer, nullptr, false);
        if (!j.is_object() || !j.contains("state")) continue;
        const std::string s = j["state"].get<std::string>() + " " + std::to_string(j.value("stage", -1));
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    EXPECT_EQ(::pclose(out), 0);
    // In this order (a lost life on the way would add "dead 1" and a new "play 1").
    const std::vector<std::string> want = {"menu 0", "countdown 1", "play 1", "summary 1", "play 2"};
    size_t next = 0;
    std::string seen;
    for (const auto& s : states) {
        seen += "[" + s + "] ";
        if (next < want.size() && s == want[next]) ++next;
    }
    EXPECT_EQ(next, want.size()) << "states seen: " << seen;
    EXPECT_EQ(states.front(), "menu 0");
}

}  // namespace
