// --autoplay in the game's own scene: the player's vehicle drives itself through stage 1, jumping
// the craters, and the game goes on by itself through deaths and stage ends.
#include "flow/GameManager.h"
#include "hazards/CollisionHandler.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/TestEngine.h"
#include "vehicle/AIControl.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "vehicle/UserControl.h"
#include "world/GroundAnimator.h"

#include <gtest/gtest.h>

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
        auto text = engine::ReadFile(engine::JoinPath(engine->config().contentDir, "scenes/Game.json"));
        ASSERT_TRUE(text);
        scene = testing_support::MakeTemplate(*engine, *text, "scenes/Game.json");
        engine->LoadScene(*scene);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;
};

TEST_F(AutoplayTest, TheVehicleDrivesItselfAndJumpsTheCraters) {
    auto* game = Regolith::GameManager::Instance;
    ASSERT_NE(game, nullptr);
    auto* ground = engine->FindObjectOfType<GroundAnimator>();
    ASSERT_NE(ground, nullptr);

    int cleared = 0, jumps = 0;
    float lastJump = 0.0f, lastDistance = 0.0f;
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
        if (ground->LastDistance() > lastDistance + 1.0f) distanceRose = true;
        lastDistance = ground->LastDistance();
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

TEST_F(AutoplayTest, TheGamePlaysOnThroughStageEndsAndDeaths) {
    auto* game = Regolith::GameManager::Instance;
    std::set<std::string> states;
    int maxStage = 0;
    for (int frame = 0; frame < 60 * 400; ++frame) {
        engine->RunFrames(1);
        states.insert(game->StateName());
        maxStage = std::max(maxStage, game->stage);
        if (maxStage >= 2 && states.count("dead")) break;
    }
    EXPECT_TRUE(states.count("menu"));
    EXPECT_TRUE(states.count("countdown"));
    EXPECT_TRUE(states.count("play"));
    EXPECT_TRUE(states.count("summary") || states.count("dead")) << "a stage end or a death";
    EXPECT_TRUE(maxStage >= 2 || states.count("dead"));
    EXPECT_FALSE(states.count("paused"));
}

}  // namespace
