// The stage-end summary: what it shows, the points it credits at once, the printing, the fanfare
// and the tally that follows it.
#include "UITestWorld.h"

#include "platform/io/FileIO.h"
#include "platform/text/ArabicShaper.h"

#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using ui_test::UIWorld;

class StagePanelTest : public UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        {
            LogCapture quiet;  // this scene has no vehicles to spawn
            gm->NewGame();     // a game is on: the summary's points count (the attract mode would refuse them)
            e->RunFrames(1);
        }
        gm->newStageEvent.Raise(0, 2);
        ui->stagePanel.get()->SetActive(true);  // the display shows the panel before it is filled
        printer = summary->multiText.get();
        ASSERT_NE(printer, nullptr);
        printer->printingCompletedEvent.Subscribe([this] { printedAt = e->time().time; }, summary);
    }

    /// Fills the panel and runs until the printing is done; the time it took is in printedAt.
    void FillAndPrint(const std::string& point, int time, int average, int record, int bonus) {
        filledAt = e->time().time;
        summary->SetStageData(point, time, average, record, bonus);
        // At most 20000 frames of 5 ms, or 100 s of game time, so printing that never completes
        // fails the test and does not hang it. A value left in printedAt from an earlier fill
        // would end the loop before its first frame.
        for (int i = 0; i < 20000 && printedAt < 0; ++i) e->Frame(0.005);
        ASSERT_GE(printedAt, 0) << "the printing never finished";
    }

    MultiTextLetterByLetter* printer = nullptr;
    // A negative value means "not yet".
    double filledAt = -1;
    double printedAt = -1;
};

TEST_F(StagePanelTest, FillsTheLabelsAndCreditsTimeUnderTheAverageAtOnce) {
    gm->score = 400;
    summary->SetStageData("J", 52, 70, 50, 1000);
    // 52 s is 18 s under the average of 70. At 100 points a second that is 1800, and the stage
    // bonus of 1000 makes it 2800.
    EXPECT_EQ(gm->score, 400 + 2800);
    EXPECT_EQ(gm->lastScoreChange, 2800);
    EXPECT_EQ(Text(ui->playerScore), "2800");  // the display adds the change

    // No frame has run since the first fill, so printedAt is still -1 and this call really waits
    // for the printing.
    FillAndPrint("J", 52, 70, 50, 1000);  // printed again, credited again
    EXPECT_EQ(Text(summary->point), "\"J\"");
    EXPECT_EQ(Text(summary->time), "52");
    EXPECT_EQ(Text(summary->averageTime), "70");
    EXPECT_EQ(Text(summary->topRecord), "50");
    EXPECT_EQ(Text(summary->bonusPoints), "1000");
    // Empty because 52 s does not beat the record of 50.
    EXPECT_EQ(Text(summary->congratulations), "");
    EXPECT_EQ(Text(summary->milestone), "Stage complete! Milestone reached:");
    EXPECT_EQ(Text(summary->yourTimeText), "Your time");
    EXPECT_EQ(Text(summary->averageTimeText), "Average time");
    EXPECT_EQ(Text(summary->topRecordText), "Record time");
    EXPECT_EQ(Text(summary->bonusText), "Bonus");
    EXPECT_TRUE(summary->adsButton.get()->activeSelf());
    EXPECT_FALSE(summary->adMobButton.get()->activeSelf());
    EXPECT_EQ(gm->score, 400 + 2 * 2800);
}

TEST_F(StagePanelTest, TallyCountsTheAverageDownToThePlayersTimeAfterTheFanfare) {
    LogCapture log;
    FillAndPrint("J", 52, 70, 50, 1000);
    EXPECT_EQ(SoundCalls(log, "Fanfare2"), 1);
    EXPECT_EQ(SoundCalls(log, "BonusTimeSound"), 0);

    // Stops just short of the wait, to show that the count has not begun early.
    Run(7.9);  // the fanfare's wait is 8 s
    EXPECT_EQ(Text(summary->averageTime), "70");
    // From here on, one step every 0.2 s: 69, 68, ... 52.
    std::vector<std::string> seen;
    double firstStep = -1, lastStep = -1;
    // Covers 5 s in 1 ms frames. The count needs about 3.5 s of it, 0.1 s of remaining wait and
    // 3.4 s of steps; the rest would reveal a step below 52.
    for (int i = 0; i < 5000; ++i) {
        e->Frame(0.001);
        const std::string now = Text(summary->averageTime);
        // Only changes are recorded: the first against the starting value of 70, later ones
        // against the last value seen.
        if (seen.empty() ? now != "70" : now != seen.back()) {
            seen.push_back(now);
            lastStep = e->time().time;
            if (firstStep < 0) firstStep = lastStep;
        }
    }
    std::vector<std::string> want;
    for (int t = 69; t >= 52; --t) want.push_back(std::to_string(t));
    EXPECT_EQ(seen, want);
    EXPECT_NEAR(firstStep - printedAt, 8.0, 0.01);
    // 18 steps, the last one 3.4 s after the first (each wait ends within a 1 ms frame).
    EXPECT_NEAR(lastStep - firstStep, 17 * 0.2, 0.02);
    // 18 steps of 100 points on top of 1000, which ends at the sum already credited.
    EXPECT_EQ(Text(summary->bonusPoints), "2800");
    EXPECT_EQ(summary->stageBonus, 2800);
    EXPECT_EQ(SoundCalls(log, "BonusTimeSound"), 18);
    EXPECT_EQ(gm->score, 2800);  // the tally credits nothing more
}

TEST_F(StagePanelTest, NoTimeUnderTheAverageGivesTheBonusAloneAndNoTally) {
    // Equal to the average and slower than it. A slow stage must not cost points: 15 s over would
    // otherwise take 1500 away.
    for (int time : {70, 85}) {
        LogCapture log;
        gm->score = 0;
        // Cleared for the second round, or FillAndPrint would take the first printing for its own.
        printedAt = -1;
        FillAndPrint("O", time, 70, 100, 1000);
        EXPECT_EQ(gm->score, 1000) << time << " s";
        // Longer than the 8 s wait after the fanfare, so a tally that started by mistake would
        // have shown itself.
        Run(12.0);
        EXPECT_EQ(Text(summary->averageTime), "70") << time << " s";
        EXPECT_EQ(Text(summary->bonusPoints), "1000") << time << " s";
        EXPECT_EQ(SoundCalls(log, "BonusTimeSound"), 0) << time << " s";
    }
}

// The equal time, 60 against 60, is the case that separates a strict comparison from one that
// allows a tie.
TEST_F(StagePanelTest, NewRecordLineOnlyWhenTheRecordIsBeatenStrictly) {
    const struct {
        int time;
        int record;
        const char* line;
    } cases[] = {{59, 60, "New record!"}, {60, 60, ""}, {61, 60, ""}, {52, 100, "New record!"}};
    for (const auto& c : cases) {
        printedAt = -1;
        FillAndPrint("E", c.time, 70, c.record, 1000);
        EXPECT_EQ(Text(summary->congratulations), c.line) << c.time << " against " << c.record;
    }
}

TEST_F(StagePanelTest, LevelEndHasTheSpecialBonusTheOtherFanfareAndALongerWait) {
    LogCapture log;
    FillAndPrint("Z", 60, 70, 100, 10000);
    EXPECT_EQ(Text(summary->bonusText), "Level bonus");
    EXPECT_EQ(SoundCalls(log, "Fanfare1"), 1);
    EXPECT_EQ(SoundCalls(log, "Fanfare2"), 0);
    // 9.9 s and then 0.2 s step across a wait of 10 s. Steps are 0.2 s apart, so only the first
    // has happened by then: 70 becomes 69, and the bonus goes from 10000 to 10100.
    Run(9.9);
    EXPECT_EQ(Text(summary->averageTime), "70");
    Run(0.2);
    EXPECT_EQ(Text(summary->averageTime), "69");
    EXPECT_EQ(Text(summary->bonusPoints), "10100");
}

TEST_F(StagePanelTest, LabelsArePrintedInTheirOrderLetterByLetter) {
    summary->SetStageData("T", 52, 70, 50, 1000);
    auto& labels = printer->texts;
    ASSERT_FALSE(labels.empty());
    // Right after the fill only the headline's first letter shows; the rest wait their turn.
    EXPECT_EQ(labels[0].get()->text, "S");
    EXPECT_TRUE(labels[0].get()->enabled());
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_FALSE(labels[i].get()->enabled()) << i;
    Run(0.2);
    const std::string partial = labels[0].get()->text;
    EXPECT_GT(partial.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // partial text is a beginning of the whole headline.
    EXPECT_EQ(std::string("Stage complete! Milestone reached:").rfind(partial, 0), 0u) << partial;
}

TEST_F(StagePanelTest, ItsLabelsTakeTheArabicFontWhenItIsFilledAfterAChange) {
    // While the panel is hidden the display's own font switch does not reach its labels.
    engine::GameObject* panel = ui->stagePanel.get();
    engine::TextLabel* headline = summary->milestone.get();
    panel->SetActive(false);
    Localization::Table(*e).SetLanguage("Arabic");
    EXPECT_EQ(headline->font.path, "European");
    // Showing the panel comes before filling it, the same order as in SetUp. The fonts are
    // switched by the fill.
    panel->SetActive(true);
    summary->SetStageData("E", 52, 70, 50, 1000);
    EXPECT_EQ(summary->language, "Arabic");
    EXPECT_EQ(headline->font.path, "Arabic");
    EXPECT_EQ(summary->bonusPoints.get()->font.path, "Arabic");

    panel->SetActive(false);
    Localization::Table(*e).SetLanguage("French");
    EXPECT_EQ(headline->font.path, "Arabic");  // it looks only when it is filled
    panel->SetActive(true);
    summary->SetStageData("E", 52, 70, 50, 1000);
    EXPECT_EQ(headline->font.path, "European");
}

// The language under the browser's cursor decides, not the one applied.
struct CursorCase {
    const char* applied;
    const char* cursor;
    bool rightToLeft;
};

class StagePanelCursor : public StagePanelTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(StagePanelCursor, ARightToLeftCursorShowsShapedCaptionsWholeWithoutFanfareOrTally) {
    const CursorCase& c = GetParam();
    testing_support::TempDir dir;
    ASSERT_TRUE(
        engine::WriteFileAtomic(dir.File("Texts.csv"),
                                "Key,English,French,Arabic\n"
                                "Stage.TextInfo,Stage complete!,Etape finie !,\"\u0627\u0646\u062a\u0647\u062a 1\"\n"
                                "Stage.YourTime,Your time,Ton temps,\n"));  // no Arabic: English
    Localization::Table(*e).Read(dir.path());
    Localization::Table(*e).SetLanguage(c.applied);
    BrowseTo(c.cursor);
    LogCapture log;
    gm->score = 0;
    summary->SetStageData("E", 52, 70, 50, 1000);
    EXPECT_EQ(gm->score, 1800 + 1000);  // credited either way
    if (!c.rightToLeft) {
        EXPECT_FALSE(summary->time.get()->enabled());  // printed letter by letter
        for (int i = 0; i < 20000 && printedAt < 0; ++i) e->Frame(0.005);
        EXPECT_GE(printedAt, 0);
    }

    const std::string headline = Localization::Table(*e).Localize("Stage.TextInfo");
    // Arabic is shaped whatever the cursor; a Latin text reads as it is.
    EXPECT_EQ(Text(summary->milestone), engine::ArabicShaper::Shape(headline).Display());
    EXPECT_EQ(engine::ArabicShaper::HasArabic(Text(summary->milestone)), std::string(c.applied) == "Arabic");
    EXPECT_EQ(Text(summary->yourTimeText), std::string(c.applied) == "French" ? "Ton temps" : "Your time");
    if (!c.rightToLeft) return;
    // Every label at once, and nothing follows.
    for (const auto& label : printer->texts) EXPECT_TRUE(label.get()->enabled()) << label.get()->gameObject().name;
    if (std::string(c.applied) == "Arabic") {  // the panel's shaping keeps Arabic-Indic digits
        EXPECT_NE(Text(summary->milestone).find("\u0661"), std::string::npos) << Text(summary->milestone);
    }
    Run(25.0, 0.02);
    EXPECT_LT(printedAt, 0);
    EXPECT_EQ(SoundCalls(log, "Fanfare2"), 0);
    EXPECT_EQ(SoundCalls(log, "BonusTimeSound"), 0);
    EXPECT_EQ(Text(summary->averageTime), "70");
}

// Applied language and cursor agree in two cases and differ in two, which separates their effects.
// The generator builds names such as FrenchAppliedCursorOnArabic; the test framework needs them
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Languages, StagePanelCursor,
                         ::testing::Values(CursorCase{"Arabic", "Arabic", true}, CursorCase{"French", "Arabic", true},
                                           CursorCase{"Arabic", "English", false},
                                           CursorCase{"French", "French", false}),
                         [](const ::testing::TestParamInfo<CursorCase>& info) {
                             return std::string(info.param.applied) + "AppliedCursorOn" + info.param.cursor;
                         });

TEST_F(StagePanelTest, TheGroundsStageEndFillsTheShownSummary) {
    // SetUp has already shown the panel. It is hidden again so that the event itself has to bring
    // it up in place of the game panel.
    ui->stagePanel.get()->SetActive(false);
    gm->score = 0;
    ground->endStageEvent.Raise();
    EXPECT_TRUE(Shown(ui->stagePanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    const std::string point = Text(summary->point);
    // One letter between two quotation marks.
    ASSERT_EQ(point.size(), 3u);
    EXPECT_EQ(point.front(), '"');
    EXPECT_EQ(point.back(), '"');
    // The score was set to 0 before the event, so the display, which adds each change, must agree
    // with the manager's total.
    EXPECT_EQ(Text(ui->playerScore), std::to_string(gm->score));
}

}  // namespace
