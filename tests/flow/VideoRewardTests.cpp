// The two video rewards reach the game flow a frame or two after their video ended; a reward that
// finds the game somewhere else than where the video was asked for grants nothing.
#include "FlowFixture.h"

using flow_tests::FlowTest;

namespace {

TEST_F(FlowTest, AnExtraLifeRewardAwayFromAGameOverThatOffersItGrantsNothing) {
    struct Case {
        const char* where;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"menu",
         [&] {
             gm->Menu();
             Step();
         }},
        {"play", [&] { StartPlaying(); }},
        {"dead",
         [&] {
             StartPlaying();
             Kill();
         }},
        {"gameover without the offer",
         [&] {
             StartPlaying();
             gm->extraLife = false;
             gm->lives = 1;
             Kill();
         }},
    };
    for (const Case& c : cases) {
        c.reach();
        const int lives = gm->lives;
        const std::string state = gm->StateName();
        const size_t stages = heard.newStages.size();
        engine::LogCapture log;
        ads->extraLifeVideoCompletedEvent.Raise();
        engine->RunFrames(1);
        EXPECT_EQ(gm->lives, lives) << c.where;
        EXPECT_EQ(gm->StateName(), state) << c.where;
        EXPECT_EQ(heard.newStages.size(), stages) << c.where << ": no stage restarted";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing is granted")) << c.where;
    }
}

TEST_F(FlowTest, ABonusRewardAwayFromAStageEndStartsNoStage) {
    StartPlaying();
    gm->ScoreChanged(1000);
    gm->OnStageEnd();
    gm->Menu();  // the player left the summary before the reward came
    Step();
    const size_t scores = heard.scoreChanges.size();
    ads->bonusVideoCompletedEvent.Raise();
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(gm->stage, 0);
    EXPECT_EQ(heard.scoreChanges.size(), scores) << "the display does not count the bonus again";
}

}  // namespace
