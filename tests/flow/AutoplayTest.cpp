// --autoplay in the game's own scene: the player's vehicle drives itself through stage 1, jumping
// the craters, and the game goes on by itself through deaths and stage ends.
#include "ads/GDPR.h"
#include "flow/GameManager.h"
#include "hazards/CollisionHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"
#include "vehicle/AIControl.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/UserControl.h"
#include "vehicle/VehicleManager.h"
#include "world/GroundAnimator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        o.autoplay = true;
        engine = testing_support::MakeEngine(o);
        engine::Log::SetConsoleEnabled(false);
        scene = testing_support::ContentTemplate(*engine, "scenes/Game.json");
        ASSERT_TRUE(scene);
        engine->LoadScene(*scene);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
};

// A fresh installation starts with the consent panel over the menu. The self-driving game answers
// it as a player would, with the focused button, and never starts a game beneath it; that answer
// is not the player's, so it holds for the run and is not stored.
TEST_F(AutoplayTest, OnAFreshStartTheConsentIsAnsweredBeforeAnyGame) {
    auto* game = engine->Get<Regolith::GameManager>();
    GDPR* consent = engine->FindObjectOfType<GDPR>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(consent, nullptr);
    engine->RunFrames(1);
    engine::GameObject* panel = consent->GdprWindow.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy()) << "a fresh installation shows the consent panel";
    bool played = false;
    for (int frame = 0; frame < 60 * 20 && !played; ++frame) {
        engine->RunFrames(1);
        if (panel->activeInHierarchy()) {
            EXPECT_EQ(game->StateName(), "menu") << "frame " << frame;
        }
        played = game->StateName() == "play";
    }
    ASSERT_TRUE(played) << "the game never started";
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(consent->choice(), GDPR::Choice::Declined) << "answered by its focused button";
    EXPECT_FALSE(engine->settings().HasKey(GDPR::kKey)) << "a self-driving run stores no consent";
}

TEST_F(AutoplayTest, TheVehicleDrivesItselfAndJumpsTheCraters) {
    auto* game = engine->Get<Regolith::GameManager>();
    ASSERT_NE(game, nullptr);
    auto* ground = engine->FindObjectOfType<GroundAnimator>();
    ASSERT_NE(ground, nullptr);

    int cleared = 0, jumps = 0;
    float lastJump = 0.0f, lastDistance = -1.0f;  // the distance at the first frame of play
    bool distanceRose = false;
    std::map<const engine::GameObject*, float> before;  // crater x against the vehicle's, last frame
    for (int frame = 0; frame < 60 * 100 && game->stage <= 1; ++frame) {
        engine->RunFrames(1);
        Player* player = engine->FindObjectOfType<Player>();
        if (!player || game->StateName() != "play") continue;
        EXPECT_FALSE(player->GetComponent<UserControl>()->enabled()) << "the player's keys are switched off";
        EXPECT_TRUE(player->GetComponent<AIControl>()->enabled());
        auto* c = player->GetComponent<PlayerController>();
        if (c->lastJumpTime != lastJump) {
            lastJump = c->lastJumpTime;
            ++jumps;
        }
        // The course scrolls: the distance grows over the stage (a fraction of a unit a frame).
        if (lastDistance < 0.0f) lastDistance = ground->LastDistance();
        if (ground->LastDistance() > lastDistance + 1.0f) distanceRose = true;
        float vx = player->transform().position().x;
        std::map<const engine::GameObject*, float> now;
        for (auto* h : engine->FindObjectsOfType<CollisionHandler>()) {
            const engine::GameObject& o = h->gameObject();
            if (o.name != "Crater" || o.IsDestroyed()) continue;
            float dx = o.transform().position().x - vx;
            auto it = before.find(&o);
            // A crater passing under the middle of a living vehicle has been jumped: one that is
            // rolled into kills on contact.
            if (it != before.end() && it->second > 0.0f && dx <= 0.0f && !player->gameObject().IsDestroyed()) {
                ++cleared;
                EXPECT_GT(player->transform().position().y, ground->transform().position().y + 1.2f)
                    << "in the air above the crater";
            }
            now[&o] = dx;
        }
        before = now;
    }
    EXPECT_TRUE(distanceRose);
    EXPECT_GE(jumps, 3);
    EXPECT_GE(cleared, 3) << "craters jumped in stage 1";
}

// The self-driving switch holds on to the vehicle it found; a vehicle put in its place (the
// old one destroyed, a player-driven one spawned) is found and driven from the next frame on.
TEST_F(AutoplayTest, AReplacedVehicleIsFoundAndDrivenFromTheNextFrame) {
    auto* game = engine->Get<Regolith::GameManager>();
    ASSERT_NE(game, nullptr);
    for (int frame = 0; frame < 60 * 20 && game->StateName() != "play"; ++frame) engine->RunFrames(1);
    ASSERT_EQ(game->StateName(), "play");
    ASSERT_NE(engine->Get<VehicleManager>(), nullptr);
    const engine::TemplateRef& tmpl = engine->Get<VehicleManager>()->GetVehicleToPlay().playerPrefab;
    for (int replacement = 0; replacement < 2; ++replacement) {
        Player* old = engine->FindObjectOfType<Player>();
        ASSERT_NE(old, nullptr);
        EXPECT_FALSE(old->GetComponent<UserControl>()->enabled());
        engine::Vec3 at = old->transform().position();
        engine->Destroy(&old->gameObject());
        engine::GameObject* next = engine->Spawn(tmpl, at, 0.0f);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->GetComponent<UserControl>()->enabled()) << "spawned for the player's keys";
        engine->RunFrames(1);
        EXPECT_FALSE(next->GetComponent<UserControl>()->enabled()) << "replacement " << replacement + 1;
        EXPECT_TRUE(next->GetComponent<AIControl>()->enabled()) << "replacement " << replacement + 1;
    }
}

TEST_F(AutoplayTest, TheGamePlaysOnThroughStageEndsDeathsAndGameOvers) {
    auto* game = engine->Get<Regolith::GameManager>();
    // Each change of state, with the stage: "play 1", "summary 1", "play 2", ...
    std::vector<std::string> seen;
    auto saw = [&](const std::string& a, const std::string& b) {
        for (size_t i = 0; i + 1 < seen.size(); ++i)
            if (seen[i].rfind(a, 0) == 0 && seen[i + 1].rfind(b, 0) == 0) return true;
        return false;
    };
    // The self-driving vehicle finishes whole levels by itself: from the second stage on, each
    // stage it plays it is hit a few seconds in, as by a shell it did not see.
    int playFrames = 0;
    for (int frame = 0; frame < 60 * 900; ++frame) {
        engine->RunFrames(1);
        playFrames = game->StateName() == "play" ? playFrames + 1 : 0;
        if (playFrames == 60 * 4 && saw("summary 1", "play 2"))
            if (Player* p = engine->FindObjectOfType<Player>()) p->OnHit();
        std::string s = game->StateName() + " " + std::to_string(game->stage);
        if (seen.empty() || seen.back() != s) seen.push_back(s);
        if (saw("summary", "play") && saw("dead", "play") && saw("gameover", "menu") &&
            std::count(seen.begin(), seen.end(), "countdown 1") >= 2)
            break;
    }
    std::string all;
    for (const auto& s : seen) all += "[" + s + "] ";
    EXPECT_TRUE(saw("summary 1", "play 2")) << "on from the summary: " << all;
    EXPECT_TRUE(saw("dead", "play")) << "the same stage again after a death: " << all;
    EXPECT_TRUE(saw("gameover", "menu")) << all;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "countdown 1"), 2) << "a new game after the game over: " << all;
    for (const auto& s : seen) EXPECT_NE(s.rfind("paused", 0), 0u) << all;
}

// The executable, headless, started with the play call of an input script: the status lines show
// the distance rising and, within a few minutes of game time, a death or a stage end.
TEST(AutoplayRunTest, AScriptedNewGameScrollsTheCourseAndReachesADeathOrAStageEnd) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), "1 call GameManager.NewGame\n"));
    const std::string command = std::string(REGOLITH_EXECUTABLE) +
                                " --headless --autoplay --seed 5 --frames 18000 --status-every 300 --data-dir " +
                                dir.File("data") + " --input-script " + dir.File("script.txt") + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<nlohmann::json> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        auto j = nlohmann::json::parse(buffer, nullptr, false);
        if (j.is_object() && j.contains("frame")) lines.push_back(j);
    }
    EXPECT_EQ(::pclose(out), 0);
    ASSERT_GT(lines.size(), 10u);
    float previous = -1.0f;
    int rising = 0;
    bool ended = false;
    for (const auto& j : lines) {
        ASSERT_TRUE(j.contains("distance")) << j.dump();
        const std::string state = j["state"];
        if (state == "menu") {
            EXPECT_EQ(j["distance"].get<float>(), 0.0f) << "the attract stage is not part of a level";
        }
        if (state == "play") {
            float d = j["distance"].get<float>();
            rising += d > previous && previous >= 0.0f;
            previous = d;
        } else {
            previous = -1.0f;
        }
        ended = ended || state == "dead" || state == "gameover" || state == "summary" || j["stage"].get<int>() >= 2;
    }
    EXPECT_GE(rising, 10) << "the distance rises while the course scrolls";
    EXPECT_TRUE(ended) << "five minutes of play see a death or the end of stage 1";
}

}  // namespace
