// Whole games: one played end to end in a headless test scene, and the executable's status lines.
#include "FlowFixture.h"

#include "platform/io/FileIO.h"

#include <algorithm>
#include <cstdio>

using flow_tests::FlowTest;

namespace {

// Each of the five stages scores 1000, so the later totals follow: 5000 points after stage 5 and
// 50 coins at game over.
TEST_F(FlowTest, AGameFromTheMenuThroughALevelToGameOverAndBack) {
    EXPECT_EQ(Status()["state"], "menu");
    gm->NewGame();
    RunSeconds(2.0);
    auto s = Status();
    EXPECT_EQ(s["state"], "countdown");
    EXPECT_EQ(s["stage"], 1);
    EXPECT_EQ(s["lives"], 3);
    // Together with the 2.0 seconds above this makes 3.1, just past the three-second countdown.
    RunSeconds(1.1);
    EXPECT_EQ(Status()["state"], "play");

    // Five stages: the ground ends each one, the summary's continue starts the next.
    for (int stage = 1; stage <= 5; ++stage) {
        ASSERT_EQ(gm->stage, stage);
        gm->ScoreChanged(1000);
        // Stage 5 also completes the level, and is given 0.4 seconds more than the others to reach
        // the summary.
        RunSeconds(stage == 5 ? 2.5 : 2.1);
        ASSERT_EQ(Status()["state"], "summary") << "stage " << stage;
        EXPECT_EQ(ground->levelCompleted, stage == 5);
        RunSeconds(2.0);
        gm->NewStage();
        Step();
        EXPECT_EQ(Status()["state"], "play");
    }
    s = Status();
    // Levels count from 0 and stages from 1, so going on from stage 5 of level 0 lands on stage 1
    // of level 1, the level whose unlocking is checked below.
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["stage"], 1);
    EXPECT_EQ(s["score"], 5000);
    EXPECT_TRUE(data->GetLevelData(0, 0).completed);
    EXPECT_TRUE(data->GetLevelData(0, 1).unlocked) << "level 1 is owned by play";
    EXPECT_TRUE(maps->maps[0].owned[1]);

    // Three deaths.
    for (int death = 0; death < 3; ++death) {
        engine->RunFrames(1);
        Kill();
        RunSeconds(2.1);
        // Jump carries the game on after the first two deaths. It is held back after the third so
        // that the gameover state can be read before a press leaves it for the menu.
        if (death < 2) Press("Jump");
    }
    s = Status();
    EXPECT_EQ(s["state"], "gameover");
    EXPECT_EQ(s["lives"], 0);
    EXPECT_EQ(s["coins"], 50);
    EXPECT_EQ(heard.gameOvers, (std::vector<bool>{true}));
    Press("Jump");
    s = Status();
    EXPECT_EQ(s["state"], "menu");
    // Going back to the menu resets score and lives, while the coins earned stay.
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["lives"], 3);
    EXPECT_EQ(s["coins"], 50);
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "newGame"), 1);
    EXPECT_EQ(heard.events.back(), "menu");
}

TEST_F(FlowTest, TheProgressOfAGameIsThereAfterARestartOfTheApplication) {
    StartPlaying();
    gm->ScoreChanged(25000);
    // With one life left a single Kill ends the game, and the score is paid out as cash: 25000
    // points give 250, the same rate as 5000 giving 50 above.
    gm->lives = 1;
    Kill();
    ASSERT_EQ(cash->GetCash(), 250);
    // The first engine is gone before SetUp builds the next, so the checks below read the progress
    // through a newly started game.
    engine.reset();
    SetUp();
    EXPECT_EQ(cash->GetCash(), 250);
    EXPECT_EQ(data->GetLevelData(0, 0).highScore, 25000);
    EXPECT_EQ(data->GetVehicleData(0).highScore, 25000);
}

// The executable, headless, with an input script; the status lines it prints.
std::vector<nlohmann::json> RunHeadless(const testing_support::TempDir& dir, const std::string& extra) {
    std::string command =
        std::string(REGOLITH_EXECUTABLE) + " --headless --data-dir " + dir.File("data") + " " + extra + " 2>/dev/null";
    std::vector<nlohmann::json> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        // With exceptions turned off, a line that is not JSON parses to a discarded value, which
        // is no object, so other output is skipped instead of ending the test.
        auto j = nlohmann::json::parse(buffer, nullptr, false);
        if (j.is_object() && j.contains("frame")) lines.push_back(j);
    }
    // The wait status is 0 only when the program exited with code 0; a crash or an error code
    // fails here.
    EXPECT_EQ(::pclose(out), 0) << command;
    return lines;
}

TEST(HeadlessGameTest, NewGameFromAScriptCountsDownThenPlaysStageOneWithThreeLives) {
    testing_support::TempDir dir;
    ASSERT_TRUE(
        engine::WriteFileAtomic(dir.File("script.txt"), "# start a game at once\n1 call GameManager.NewGame\n"));
    auto lines = RunHeadless(dir, "--frames 421 --status-every 60 --seed 7 --input-script " + dir.File("script.txt"));
    ASSERT_EQ(lines.size(), 8u);  // frames 60 to 420, and the last one
    // Line i holds frame 60 * (i + 1): index 1 is frame 120, index 2 is 180, index 3 is 240. Frame
    // 421 is no multiple of 60 and adds the eighth line.
    const auto& twoSeconds = lines[1];
    EXPECT_EQ(twoSeconds["frame"], 120);
    EXPECT_EQ(twoSeconds["state"], "countdown");
    EXPECT_EQ(twoSeconds["stage"], 1);
    const auto& sevenSeconds = lines.back();
    EXPECT_EQ(sevenSeconds["frame"], 421);
    EXPECT_EQ(sevenSeconds["state"], "play");
    EXPECT_EQ(sevenSeconds["stage"], 1);
    EXPECT_EQ(sevenSeconds["lives"], 3);
    EXPECT_EQ(sevenSeconds["map"], 0);
    EXPECT_EQ(sevenSeconds["level"], 0);
    EXPECT_EQ(lines[2]["state"], "countdown") << "frame 180: three seconds are not over yet";
    EXPECT_EQ(lines[3]["state"], "play") << "frame 240";
}

TEST(HeadlessGameTest, TwoRunsWithTheSameSeedPrintTheSameStatusLine) {
    testing_support::TempDir dir;
    auto first = RunHeadless(dir, "--frames 600 --seed 7");
    auto second = RunHeadless(dir, "--frames 600 --seed 7");
    // Without --status-every a run prints a single line, and comparing the whole objects covers
    // every field in it.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0]["state"], "menu");
    EXPECT_EQ(first[0]["coins"], 0);
}

}  // namespace
