// The self-driving game over the first two stages of the Classic map, craters and slopes
// included: the vehicle stays in its driving band all the way (a landing on a slope's edge
// once pushed it half out of the picture on stage 2).
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(BandTest, TheSelfDrivingVehicleStaysInItsBandOverTheFirstTwoStages) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    options.autoplay = true;
    auto e = testing_support::MakeEngine(options);
    auto scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
    ASSERT_TRUE(scene);
    e->LoadScene(*scene);
    float worst = 0.0f;
    long long worstFrame = 0;
    int worstStage = 0;
    // Past frame 5900 the vehicle jumps while backing off at the left edge of its band.
    for (int f = 0; f < 8000; ++f) {
        e->Frame(engine::Engine::kHeadlessFrameTime);
        Regolith::GameManager* gm = e->Get<Regolith::GameManager>();
        if (!gm || gm->StateName() != "play") continue;
        auto* c = e->FindObjectOfType<PlayerController>();
        if (!c) continue;
        float x = c->transform().position().x;
        float out = c->minPositionX - x;
        if (out > worst) {
            worst = out;
            worstFrame = e->time().frameCount;
            worstStage = gm->stage;
        }
    }
    // A step's travel past the edge is all it may go.
    EXPECT_LT(worst, 0.25f) << "left of the band by " << worst << " in frame " << worstFrame << " of stage "
                            << worstStage;
}

}  // namespace
