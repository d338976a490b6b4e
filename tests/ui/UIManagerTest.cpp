// The in-game display: which panels each event shows, the HUD's labels and bars, the count-down,
// the level line, the prompt after a death and the font switch.
#include "UITestWorld.h"

#include "platform/core/Time.h"
#include "platform/io/FileIO.h"
#include "platform/text/ArabicShaper.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"

#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using ui_test::UIWorld;

// Drives the in-game display by raising the game's events by hand and reading back what it shows:
// panels, label texts, bar widths, prompt alpha and fonts. The panel tests take their events and
// expected rows from one table, and each of them starts from every panel shown and from every
// panel hidden. Tests on the heat bar depend on order: the vehicle must be in the scene before
// newGameEvent or newStageEvent is raised, because that is when the display attaches to it, and
// only then do its heat changes reach the bar. Timed tests advance the clock with Run, so their
// expected values follow from the seconds added up so far.
class UIManagerTest : public UIWorld {
public:
    // The order here is a contract: PanelRow and the expected strings in PanelCases identify a
    // panel only by its position. A panel added or moved here shifts the meaning of every row.
    std::array<const engine::ObjectLink*, 8> Panels() const {
        return {&ui->controlPanel,           &ui->menuPanel,  &ui->settingsPanel, &ui->gamePanel, &ui->gameOverPanel,
                &ui->gameOverExtraLifePanel, &ui->pausePanel, &ui->stagePanel};
    }
    // Switches the panels directly, without an event, so a test can choose the state an event
    // starts from.
    void SetAllPanels(bool shown) {
        for (const auto* p : Panels()) p->get()->SetActive(shown);
    }
    /// The panels as a row of the table: '1' shown, '0' hidden, in the order of Panels().
    std::string PanelRow() const {
        std::string row;
        for (const auto* p : Panels()) row += Shown(*p) ? '1' : '0';
        return row;
    }
};

// ---------------------------------------------------------------- panels

TEST_F(UIManagerTest, FirstFrameShowsTheMainMenuOnly) {
    // control, menu, settings, game, game over, game over with extra life, pause, summary
    EXPECT_EQ(PanelRow(), "01000000");
    EXPECT_EQ(Text(ui->playerScore), "0");
    EXPECT_EQ(Text(ui->recordScore), "0");
    EXPECT_TRUE(ui->updateTime);
    EXPECT_EQ(ui->language, "English");
}

// One row of the panel table: the event to raise and the panels it must leave behind.
struct PanelCase {
    const char* when;
    // One character per panel in the order of Panels(): '1' shown, '0' hidden, '-' unchanged.
    const char* expected;
    // Takes the fixture as an argument because the table is static and shared, while every test
    // runs on a fixture object of its own.
    std::function<void(UIManagerTest&)> raise;
};

// The parameter is an index into PanelCases(), so the test body and the name generator both look
// up the same row.
class PanelTable : public UIManagerTest, public ::testing::WithParamInterface<int> {};

const std::vector<PanelCase>& PanelCases() {
    // Built once, on the first call, and kept until the program ends, so the references handed out
    // stay valid.
    static const std::vector<PanelCase> cases = {
        {"menu", "010000-0", [](UIManagerTest& t) { t.gm->menuEvent.Raise(t.map); }},
        {"settings", "001000-0", [](UIManagerTest& t) { t.gm->settingsEvent.Raise(1); }},
        {"new game", "100100-0", [](UIManagerTest& t) { t.gm->newGameEvent.Raise(t.map); }},
        {"new stage", "-00100-0", [](UIManagerTest& t) { t.gm->newStageEvent.Raise(0, 2); }},
        {"stage end", "-00000-1", [](UIManagerTest& t) { t.ground->endStageEvent.Raise(); }},
        {"level end", "-00000-1", [](UIManagerTest& t) { t.ground->endLevelEvent.Raise(); }},
        {"game over", "----1---", [](UIManagerTest& t) { t.gm->gameOverEvent.Raise(false); }},
        {"game over, extra life", "-----1--", [](UIManagerTest& t) { t.gm->gameOverEvent.Raise(true); }},
        {"pause", "------1-", [](UIManagerTest& t) { t.gm->pauseEvent.Raise(); }},
        {"continue", "------0-", [](UIManagerTest& t) { t.gm->gameContinueEvent.Raise(); }},
    };
    return cases;
}

TEST_P(PanelTable, EachEventSetsThePanelsOfItsRow) {
    // For "menu", the row "010000-0" expects 01000010 when every panel was shown before and
    // 01000000 when every panel was hidden: only the pause panel keeps its state.
    const PanelCase& c = PanelCases()[static_cast<size_t>(GetParam())];
    // From all shown and from all hidden: a '-' keeps either state.
    for (bool before : {true, false}) {
        // Needed on both passes, since the second would otherwise start from the panels the first
        // one left behind.
        SetAllPanels(before);
        engine::LogCapture quiet;
        c.raise(*this);
        std::string want = c.expected;
        for (char& ch : want)
            if (ch == '-') ch = before ? '1' : '0';
        EXPECT_EQ(PanelRow(), want) << c.when << ", from every panel " << (before ? "shown" : "hidden");
    }
}

INSTANTIATE_TEST_SUITE_P(Events, PanelTable, ::testing::Range(0, static_cast<int>(PanelCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = PanelCases()[static_cast<size_t>(info.param)].when;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "game over, extra life" becomes
                             // "game_over__extra_life". The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// ---------------------------------------------------------------- bars

TEST_F(UIManagerTest, GunHeatBarFollowsTheVehicleInPlayUpToItsFullWidth) {
    SpawnVehicle();
    gm->newGameEvent.Raise(map);  // attaches to the vehicle now in the scene
    auto* controller = e->FindObjectOfType<PlayerController>();
    ASSERT_NE(controller, nullptr);
    // Read before any heat arrives, to show that the bar changes in width alone.
    const float height = Height(ui->gunTemperatureIndicator);
    // The bar grows by 2.5 per degree here, so 40 gives 100 and 100 gives the full 250. At 150 it
    // would be 375, but the width stops at 250. The final 0 shows that a full bar empties again.
    const struct {
        float heat;
        float width;
    } cases[] = {{40, 100}, {100, 250}, {150, 250}, {0, 0}};
    for (const auto& c : cases) {
        controller->gunTemperatureChangeEvent.Raise(c.heat);
        EXPECT_FLOAT_EQ(Width(ui->gunTemperatureIndicator), c.width) << "heat " << c.heat;
        EXPECT_FLOAT_EQ(Height(ui->gunTemperatureIndicator), height) << "heat " << c.heat;
    }
}

// Every vehicle of the catalogue firing as fast as its gun allows: the heat bar is full from the
// shot that brings the gun to its own limit (where it refuses to fire), never before, and empties
// below it again as the gun cools.
TEST_F(UIManagerTest, TheHeatBarIsFullExactlyWhileEachVehiclesGunIsTooHotToFire) {
    std::vector<Vehicle> catalogue;
    std::vector<std::string> errors;
    // Problems in the catalogue are reported through errors, so that list is checked before the
    // vehicles are used.
    VehicleManager::ReadCatalogue(*e, "vehicles.json", catalogue, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(catalogue.size(), 11u);
    engine::LogCapture quiet;  // the engine sounds are not in this scene's catalogue
    // Collects the distinct limits. If every gun had the same one, a bar with a single fixed scale
    // would pass this test too, which the last expectation rules out.
    std::set<float> limits;
    for (const Vehicle& v : catalogue) {
        engine::GameObject* vehicle = e->Spawn(v.playerPrefab.get());
        ASSERT_NE(vehicle, nullptr) << v.vehicleName;
        PlayerController* c = vehicle->GetComponent<PlayerController>();
        ASSERT_NE(c, nullptr) << v.vehicleName;
        limits.insert(c->maxGunTemperature);
        gm->newStageEvent.Raise(0, 1);  // the display follows the vehicle now in the scene
        c->NewStage();
        // Compares the two conditions for equality, so it fails both on a bar that is full too
        // early and on one that is not yet full at the limit.
        auto check = [&](const char* when) {
            const bool full = Width(ui->gunTemperatureIndicator) >= UIManager::kGunTemperatureBarWidth;
            EXPECT_EQ(full, c->gunTemperature >= c->maxGunTemperature)
                << v.vehicleName << " " << when << " at heat " << c->gunTemperature << " of " << c->maxGunTemperature
                << ", bar " << Width(ui->gunTemperatureIndicator);
        };
        bool overheated = false;
        // Gives each gun at most 3600 frames of 1/60 s, one minute of game time, so a gun that
        // never overheats ends in a failed expectation and not in an endless loop.
        for (int frame = 0; frame < 60 * 60 && !overheated; ++frame) {
            c->Fire();
            check("after a shot");
            // Sampled between the shot and the frame, because one frame of cooling can bring the
            // gun back below its limit and the overheating would be missed.
            overheated = c->gunTemperature >= c->maxGunTemperature;
            e->Frame(1.0 / 60.0);
            check("after a frame of cooling");
        }
        EXPECT_TRUE(overheated) << v.vehicleName << " never overheated";
        while (c->gunTemperature >= c->maxGunTemperature) e->Frame(1.0 / 60.0);
        check("cooled below its limit");
        EXPECT_LT(Width(ui->gunTemperatureIndicator), UIManager::kGunTemperatureBarWidth) << v.vehicleName;
        // The vehicle goes, and a frame passes, before the next one is spawned, so that the next
        // newStageEvent finds the new vehicle to follow.
        e->Destroy(vehicle);
        e->RunFrames(1);
    }
    EXPECT_GT(limits.size(), 1u) << "the catalogue's guns overheat at different heats";
}

TEST_F(UIManagerTest, TheHeatBarFillsInProportionToTheVehiclesOwnLimit) {
    engine::GameObject* vehicle = SpawnVehicle();
    auto* c = vehicle->GetComponent<PlayerController>();
    // Set before the stage event, so the limit is already in place when the display attaches to
    // the vehicle.
    c->maxGunTemperature = 200;
    gm->newStageEvent.Raise(0, 1);
    // The width is heat / limit * 250: 80 of 200 gives 100, and 204 is held at 250. The tolerance
    // of 0.001 still tells 249.9875 from a full bar.
    const struct {
        float heat;
        float width;
    } cases[] = {{0, 0}, {80, 100}, {100, 125}, {199.99f, 249.9875f}, {200, 250}, {204, 250}};
    for (const auto& k : cases) {
        c->gunTemperatureChangeEvent.Raise(k.heat);
        EXPECT_NEAR(Width(ui->gunTemperatureIndicator), k.width, 1e-3f) << "heat " << k.heat;
    }
    // The largest float below 200: even the smallest step under the limit must not be drawn as a
    // full bar.
    c->gunTemperatureChangeEvent.Raise(std::nextafter(200.0f, 0.0f));
    EXPECT_LT(Width(ui->gunTemperatureIndicator), UIManager::kGunTemperatureBarWidth) << "a gun that still fires";
}

TEST_F(UIManagerTest, DistanceBarFollowsTheGroundWithoutACap) {
    const float height = Height(ui->distanceIndicator);
    // The scale is 325 for a distance of 5000, or 0.065 per unit. 6000 therefore gives 390, wider
    // than the bar at 5000, where the heat bar would have stopped.
    const struct {
        float distance;
        float width;
    } cases[] = {{2500, 162.5f}, {5000, 325}, {6000, 390}};
    for (const auto& c : cases) {
        ground->distanceChangedEvent.Raise(c.distance);
        EXPECT_FLOAT_EQ(Width(ui->distanceIndicator), c.width) << "distance " << c.distance;
        EXPECT_FLOAT_EQ(Height(ui->distanceIndicator), height) << "distance " << c.distance;
        EXPECT_FLOAT_EQ(ui->distance, c.distance);
    }
}

TEST_F(UIManagerTest, NewStageRemembersItsDistanceButLeavesTheBarForTheNextEvent) {
    // Gives the bar a width of 1900 / 5000 * 325 = 123.5. The stage event then moves the
    // remembered distance to 2000, and the bar must still have the old width.
    ground->distanceChangedEvent.Raise(1900);
    gm->newStageEvent.Raise(0, 3);
    EXPECT_FLOAT_EQ(ui->distance, 2000);
    EXPECT_FLOAT_EQ(Width(ui->distanceIndicator), 1900.0f / 5000 * 325);
}

// ---------------------------------------------------------------- score

TEST_F(UIManagerTest, ScoreIsTheDisplaysOwnTallyAndTheRecordFollowsItUp) {
    // Starts just below the record: 990 + 10 only equals it, and one more point passes it and
    // takes the record along to 1001.
    ui->score = 990;
    ui->highScore = 1000;
    gm->scoreChangedEvent.Raise(10);
    EXPECT_EQ(Text(ui->playerScore), "1000");
    EXPECT_EQ(Text(ui->recordScore), "1000");  // equal is not above
    gm->scoreChangedEvent.Raise(1);
    EXPECT_EQ(Text(ui->playerScore), "1001");
    EXPECT_EQ(Text(ui->recordScore), "1001");
    // The shown score has no floor at zero, 1001 - 1500 = -499, and a loss leaves the record
    // alone.
    gm->scoreChangedEvent.Raise(-1500);
    EXPECT_EQ(Text(ui->playerScore), "-499");
    EXPECT_EQ(Text(ui->recordScore), "1001");
}

TEST_F(UIManagerTest, ScoreLabelsAddTheChangesNotTheFlowsTotal) {
    gm->score = 5000;  // read back only at a stage start and at the game over
    gm->newGameEvent.Raise(map);
    // The label must read 0 + 250 + 250 = 500; taking gm->score at each change would show 5000.
    gm->scoreChangedEvent.Raise(250);
    gm->scoreChangedEvent.Raise(250);
    EXPECT_EQ(Text(ui->playerScore), "500");
}

TEST_F(UIManagerTest, AtAStageStartAndAtTheGameOverTheShownScoreBecomesTheFlowsScore) {
    struct Case {
        const char* when;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"new stage", [&] { gm->newStageEvent.Raise(0, 2); }},
        {"game over", [&] { gm->gameOverEvent.Raise(true); }},
    };
    // Both events go through the same steps. The tally stands at 900 when the event sets it to
    // 1200, which lifts the record from 1000 to 1200. Another 300 brings both to 1500, and the
    // second event then lowers the score to 1100 but not the record.
    for (const Case& c : cases) {
        gm->newGameEvent.Raise(map);
        // Set again on each pass, because the first one leaves a record of 1500, which would hide
        // the rise to 1200.
        ui->highScore = 1000;
        gm->scoreChangedEvent.Raise(900);
        gm->score = 1200;  // a change the display did not hear
        c.raise();
        EXPECT_EQ(Text(ui->playerScore), "1200") << c.when;
        EXPECT_EQ(Text(ui->recordScore), "1200") << c.when << ": the record follows the score up";
        gm->scoreChangedEvent.Raise(300);
        gm->score = 1100;  // the display counted more than the game did
        c.raise();
        EXPECT_EQ(Text(ui->playerScore), "1100") << c.when;
        EXPECT_EQ(Text(ui->recordScore), "1500") << c.when << ": the record shown is never lowered";
    }
}

// ---------------------------------------------------------------- count-down and timer

TEST_F(UIManagerTest, CountDownCountsGameTimeAndAPauseFreezesIt) {
    // The capture must exist before the event is raised, since the first beep sounds at once.
    LogCapture log;
    gm->newGameEvent.Raise(map);
    EXPECT_EQ(Text(ui->countDownText), "3");
    EXPECT_FALSE(ui->updateTime);
    EXPECT_EQ(SoundCalls(log, "Beep"), 1);
    EXPECT_EQ(Text(ui->time), "");

    // The digits change at whole seconds of game time: 3 from 0 s, 2 from 1 s, 1 from 2 s, the
    // word from 3 s and nothing from 4 s. Each digit has one Beep, the word has BeepLast.
    Run(1.5);
    EXPECT_EQ(Text(ui->countDownText), "2");
    gm->Pause();
    Run(5.0);  // real time passes, game time does not
    EXPECT_EQ(Text(ui->countDownText), "2");
    EXPECT_TRUE(Shown(ui->pausePanel));
    gm->GameContinue();
    Run(0.3);
    EXPECT_EQ(Text(ui->countDownText), "2");
    Run(0.4);  // 1.5 + 0.7 s of game time
    EXPECT_EQ(Text(ui->countDownText), "1");
    EXPECT_EQ(SoundCalls(log, "Beep"), 3);
    EXPECT_EQ(SoundCalls(log, "BeepLast"), 0);

    Run(1.0);  // 3.2 s: the word, and the stage timer runs
    EXPECT_EQ(Text(ui->countDownText), "Go!");
    EXPECT_EQ(SoundCalls(log, "BeepLast"), 1);
    EXPECT_TRUE(ui->updateTime);
    EXPECT_NE(Text(ui->levelInfo), "");
    Run(1.0);  // 4.2 s
    EXPECT_EQ(Text(ui->countDownText), "");
    EXPECT_EQ(Text(ui->levelInfo), "");
}

TEST_F(UIManagerTest, TimeLabelShowsWholeSecondsSinceTheTimerStarted) {
    gm->lives = 2;
    // A new stage starts the timer at once, with no count-down before it.
    gm->newStageEvent.Raise(0, 2);
    Run(2.9);
    EXPECT_EQ(Text(ui->time), "2");
    EXPECT_EQ(Text(ui->lives), "2");
    gm->Pause();
    Run(3.0);
    EXPECT_EQ(Text(ui->time), "2");
    gm->GameContinue();
    // 2.9 + 0.2 = 3.1 s of game time; with the 3 s of pause counted the label would read 6.
    // Fractions are cut off, not rounded, so 2.9 showed 2.
    Run(0.2);
    EXPECT_EQ(Text(ui->time), "3");
}

TEST_F(UIManagerTest, StageEndStopsTheTimerAtTheStagesLastValue) {
    gm->newStageEvent.Raise(0, 2);
    Run(4.5);
    ground->endStageEvent.Raise();
    // Without the stop the label would go on to 7, as 4.5 + 3.0 = 7.5 s.
    Run(3.0);
    EXPECT_EQ(Text(ui->time), "4");
    EXPECT_FALSE(ui->updateTime);
}

// ---------------------------------------------------------------- level line

TEST_F(UIManagerTest, LevelLineNamesTheLevelToPlayAndLevelsAboveTheLastAreExpert) {
    const struct {
        int level;
        const char* line;
    } cases[] = {{0, "Level: Beginner"}, {2, "Level: Normal"}, {4, "Level: Expert"}, {7, "Level: Expert"}};
    for (const auto& c : cases) {
        // Set before the event, which writes the level line from it.
        map.levelToPlay = c.level;
        gm->newGameEvent.Raise(map);
        EXPECT_EQ(Text(ui->levelInfo), c.line) << "level " << c.level;
    }
}

TEST_F(UIManagerTest, TheCountDownsWordIsDrawnShapedInArabic) {
    Localization::Table(*e).SetLanguage("Arabic");
    const std::string word = Localization::Table(*e).Localize("Game.CountDown");
    // Makes sure the word has Arabic letters at all; otherwise the comparison below would say
    // little about shaping.
    ASSERT_TRUE(engine::ArabicShaper::HasArabic(word));
    gm->newGameEvent.Raise(map);
    // Past the third second, when the word has replaced the digits.
    Run(3.2);
    EXPECT_EQ(Text(ui->countDownText), engine::ArabicShaper::Shape(word, true, false).Display());
}

TEST_F(UIManagerTest, LevelLineIsInTheCurrentLanguage) {
    testing_support::TempDir dir;
    // The French difficulty is spelled unlike the English one, so a line that fell back to English
    // could not pass.
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("Texts.csv"),
                                        "Key,English,French\nGame.Level,Level,Niveau\n"
                                        "Maps.Difficulty.Normal,Normal,Normal (FR)\n"));
    LocalizationTable& table = Localization::Table(*e);
    table.Read(dir.path());
    table.SetLanguage("French");
    map.levelToPlay = 2;
    gm->newGameEvent.Raise(map);
    EXPECT_EQ(Text(ui->levelInfo), "Niveau: Normal (FR)");
}

TEST_F(UIManagerTest, LevelLineIsShapedInEveryLanguageWithWesternDigits) {
    testing_support::TempDir dir;
    ASSERT_TRUE(
        engine::WriteFileAtomic(dir.File("Texts.csv"),
                                "Key,English,Arabic\nGame.Level,Level,\"\u0627\u0644\u0645\u0633\u062a\u0648\u0649\"\n"
                                "Maps.Difficulty.Normal,Normal 2,\"\u0639\u0627\u062f\u064a 2\"\n"));
    LocalizationTable& table = Localization::Table(*e);
    table.Read(dir.path());
    map.levelToPlay = 2;
    for (const char* cursor : {"English", "Arabic"}) {  // the cursor does not matter to this line
        BrowseTo(cursor);
        // Each pass sets English again, because the pass before it ended in Arabic.
        table.SetLanguage("English");
        gm->newGameEvent.Raise(map);
        EXPECT_EQ(Text(ui->levelInfo), "Level: Normal 2");
        table.SetLanguage("Arabic");
        gm->newGameEvent.Raise(map);
        // Shaped for display, the number kept Western and at the left end of the line.
        const std::string line = Text(ui->levelInfo);
        // The level word, the colon and the difficulty are joined first and shaped as one string.
        // Shaping the parts one by one would not move the number to the left end.
        EXPECT_EQ(line, engine::ArabicShaper::Shape(
                            "\u0627\u0644\u0645\u0633\u062a\u0648\u0649: \u0639\u0627\u062f\u064a 2", true, false)
                            .Display());
        // rfind from position 0 is a test for a prefix. The 2 ends the logical text, so in
        // right-to-left display order it comes first.
        EXPECT_EQ(line.rfind("2 ", 0), 0u) << line;
        // U+0662 is the Arabic-Indic digit two, which must not replace the Western one.
        EXPECT_EQ(line.find("\u0662"), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- death and game over

TEST_F(UIManagerTest, DeathWithLivesLeftEmptiesTheHeatBarShowsThePromptAndStopsTheTimer) {
    engine::GameObject* vehicle = SpawnVehicle();
    gm->newStageEvent.Raise(0, 1);
    vehicle->GetComponent<PlayerController>()->gunTemperatureChangeEvent.Raise(80);
    // Proves there was heat on the bar to clear, so the zero expected after the death means
    // something.
    ASSERT_GT(Width(ui->gunTemperatureIndicator), 0);
    // The remaining lives decide whether a death brings up the prompt, so they are set before
    // deathEvent is raised.
    gm->lives = 2;
    Run(1.2);
    vehicle->GetComponent<Player>()->deathEvent.Raise();
    EXPECT_FLOAT_EQ(Width(ui->gunTemperatureIndicator), 0);
    // The prompt is shown and hidden through its alpha, 1 or 0.
    EXPECT_FLOAT_EQ(ui->pressKeyText.get()->alpha, 1.0f);
    EXPECT_EQ(Text(ui->lives), "2");
    EXPECT_FALSE(ui->updateTime);
    Run(2.0);
    EXPECT_EQ(Text(ui->time), "1");

    gm->newStageEvent.Raise(0, 1);  // the restart
    EXPECT_FLOAT_EQ(ui->pressKeyText.get()->alpha, 0.0f);
    EXPECT_TRUE(ui->updateTime);
    // The restart counts from zero: a timer that resumed from the 1.2 s before the death would
    // show 1 here.
    Run(0.1);
    EXPECT_EQ(Text(ui->time), "0");
}

TEST_F(UIManagerTest, LastDeathShowsNoPromptAndGameOverRewritesTheLives) {
    engine::GameObject* vehicle = SpawnVehicle();
    gm->newStageEvent.Raise(0, 1);
    // With no life left there is nothing to restart, so the same event must leave the prompt
    // invisible.
    gm->lives = 0;
    vehicle->GetComponent<Player>()->deathEvent.Raise();
    EXPECT_FLOAT_EQ(ui->pressKeyText.get()->alpha, 0.0f);
    gm->lives = 0;
    gm->gameOverEvent.Raise(true);
    EXPECT_EQ(Text(ui->lives), "0");
    EXPECT_TRUE(Shown(ui->gameOverExtraLifePanel));
    EXPECT_FALSE(Shown(ui->gameOverPanel));
    EXPECT_FALSE(ui->updateTime);
}

TEST_F(UIManagerTest, AVehicleReplacedByTheFlowIsFollowedAfterTheNextEvent) {
    engine::GameObject* first = SpawnVehicle();
    gm->newGameEvent.Raise(map);
    e->Destroy(first);
    // Lets a frame pass after the Destroy, before the replacement is spawned.
    e->RunFrames(1);
    engine::GameObject* second = SpawnVehicle();
    gm->newStageEvent.Raise(0, 1);
    // Only the second vehicle raises this change, so a width of 20 * 2.5 = 50 shows that the
    // display now listens to it.
    second->GetComponent<PlayerController>()->gunTemperatureChangeEvent.Raise(20);
    EXPECT_FLOAT_EQ(Width(ui->gunTemperatureIndicator), 50);
}

// ---------------------------------------------------------------- fonts

TEST_F(UIManagerTest, FontChangesOnlyToAndFromArabic) {
    LocalizationTable& table = Localization::Table(*e);
    engine::TextLabel* play = ui->menuPlayText.get();
    engine::TextLabel* score = ui->playerScore.get();
    gm->newGameEvent.Raise(map);  // the HUD is shown: its labels are found
    // Covers a change within the European font, the switch to Arabic, the same language applied
    // twice, and the way back. The display's language follows every step, even where the font
    // stays the same.
    const struct {
        const char* language;
        const char* font;
    } steps[] = {{"French", "European"}, {"Arabic", "Arabic"}, {"Arabic", "Arabic"}, {"German", "European"}};
    for (const auto& s : steps) {
        table.SetLanguage(s.language);
        EXPECT_EQ(play->font.path, s.font) << s.language;
        EXPECT_EQ(score->font.path, s.font) << s.language;
        EXPECT_EQ(ui->language, s.language);
    }
}

TEST_F(UIManagerTest, LabelsOfAHiddenPanelKeepTheirFont) {
    LocalizationTable& table = Localization::Table(*e);
    // Reached by child names through the panel, which is still hidden, as only the main menu is up
    // after the first frame.
    engine::TextLabel* pauseTitle =
        ui->pausePanel.get()->FindChild("PauseBox")->FindChild("PauseTitle")->GetComponent<engine::TextLabel>();
    table.SetLanguage("Arabic");
    EXPECT_EQ(pauseTitle->font.path, "European");
    EXPECT_EQ(ui->countDownText.get()->font.path, "Arabic");  // named: changed even while hidden
}

TEST_F(UIManagerTest, ArabicAlreadyAppliedBeforeTheFirstFrameIsOnlySeenAtTheNextChange) {
    // Needs an engine of its own, since the fixture's display is already past its first frame, in
    // English.
    testing_support::TestEngineOptions options;
    options.systems = false;
    options.language = "Arabic";
    auto arabic = testing_support::MakeEngine(options);
    auto t = testing_support::MakeTemplate(*arabic, ui_test::kScene, "ui-test-scene.json");
    {
        LogCapture quiet;
        arabic->LoadScene(*t);
        arabic->RunFrames(1);
    }
    auto* hud = arabic->FindObjectOfType<UIManager>();
    EXPECT_EQ(hud->language, "English");
    EXPECT_EQ(hud->menuPlayText.get()->font.path, "European");
    // The language itself does not change here; applying it once more is enough for the display to
    // notice it and switch the font.
    Localization::Table(*arabic).SetLanguage("Arabic");
    EXPECT_EQ(hud->menuPlayText.get()->font.path, "Arabic");
    // Declared after the engine, so at the end of the scope it would be destroyed before it. The
    // explicit reset makes the engine shut down while its log output is still captured.
    LogCapture quiet;
    arabic.reset();
}

}  // namespace
