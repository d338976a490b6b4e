// "Stage N" with the level line at the start of each stage, in the game's own scene.
#include "flow/GameManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/render/TextLabel.h"
#include "support/TestEngine.h"
#include "ui/StageBanner.h"
#include "ui/UIManager.h"
#include "vehicle/Player.h"
#include "world/GroundAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Plays the real scene from the menu into stage 1, forces that stage to end and starts stage 2,
// reading both labels right after each start and again once they should be blank. The translations
// come last because they switch the engine away from the English that the earlier checks expect.
TEST(StageBannerTest, EachStageBeginsWithItsNumberAndTheLevelLine) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    options.language = "English";
    auto e = testing_support::MakeEngine(options);
    auto scene = testing_support::ContentTemplate(*e, "scenes/Game.json");
    ASSERT_TRUE(scene);
    e->LoadScene(*scene);
    e->RunFrames(30);
    Regolith::GameManager* gm = e->Get<Regolith::GameManager>();
    auto* banner = e->FindObjectOfType<StageBanner>();
    auto* display = e->FindObjectOfType<UIManager>();
    ASSERT_TRUE(gm && banner && display);
    auto* line = banner->GetComponent<engine::TextLabel>();
    // Looks the vehicle up afresh on each call, so a missing or replaced one is handled, and keeps
    // a death from interrupting the stage.
    auto keepAlive = [&] {
        if (Player* p = e->FindObjectOfType<Player>()) p->undead = true;
    };
    EXPECT_EQ(line->text, "") << "nothing in the menu";

    gm->NewGame();
    e->RunFrames(1);
    EXPECT_EQ(line->text, "Stage 1");
    EXPECT_EQ(display->levelInfo.get()->text, "Level: Beginner");
    // Each pass marks the vehicle before its frame runs; 300 passes make five seconds at 60 frames
    // a second.
    for (int i = 0; i < 60 * 5; ++i, e->RunFrames(1)) keepAlive();
    EXPECT_EQ(line->text, "") << "gone after the count-down";
    EXPECT_EQ(display->levelInfo.get()->text, "");

    // The stage ends; the next one begins after its summary.
    gm->ground.get()->distanceTraveled = GroundAnimator::kStageLength + 20.0f;
    // With the distance 20 units past the stage length, these frames reach the summary without
    // driving the course.
    e->RunFrames(3);
    ASSERT_EQ(gm->StateName(), "summary");
    gm->NewStage();
    e->RunFrames(1);
    EXPECT_EQ(line->text, "Stage 2");
    EXPECT_EQ(display->levelInfo.get()->text, "Level: Beginner");
    for (int i = 0; i < 60 * 4; ++i, e->RunFrames(1)) keepAlive();
    EXPECT_EQ(line->text, "");
    EXPECT_EQ(display->levelInfo.get()->text, "");

    // In the player's language, with the number where the language puts it.
    const struct {
        const char* language;
        const char* line;
    } languages[] = {{"French", "Étape 3"}, {"Turkish", "3. Etap"}};
    for (const auto& l : languages) {
        // The line for stage 3 is requested directly after the switch, so no third stage has to be
        // played.
        Localization::Table(*e).SetLanguage(l.language);
        EXPECT_EQ(banner->StageLine(3).Display(), l.line);
    }
}

}  // namespace
