// The game flow: extra lives, deaths and game over, the restart lock, the keys, levels, music,
// the count-down and the stage end.
#include "FlowFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using flow_tests::FlowState;
using flow_tests::FlowTest;

namespace {

// The test takes no step of its own: everything checked here was done by the single frame in
// SetUp.
TEST_F(FlowTest, TheFirstFrameOfTheGroundPutsTheGameIntoTheMainMenu) {
    EXPECT_TRUE(gm->InMenu());
    EXPECT_EQ(gm->State(), FlowState::MainMenu);
    EXPECT_EQ(gm->stage, 0);
    EXPECT_EQ(gm->lives, 3);
    EXPECT_EQ(gm->StateName(), "menu");
    ASSERT_TRUE(gm->player);
    EXPECT_EQ(gm->player->name, "TestSelfDriving");
    EXPECT_TRUE(Controller()->m_Started) << "the self-driving vehicle drives at once";
    EXPECT_TRUE(ground->started);
}

TEST_F(FlowTest, ExtraLivesComeWhenTheScoreExceedsEachThreshold) {
    // The three numbers are the values expected after all the awards of the case.
    struct Case {
        std::vector<int> awards;
        int lives, threshold, counter;
    };
    // The gap between thresholds grows by 10000 each time: 10000, then 30000, 60000 and 100000.
    // With counter n the threshold is 10000 * n * (n + 1) / 2, so n = 4 gives 100000. In the last
    // case 9999 + 1 reaches exactly 10000 and earns nothing; the next point brings the life.
    const Case cases[] = {
        {{10000}, 3, 10000, 1},         // exactly the threshold is not more than it
        {{10001}, 4, 30000, 2},         // one point more: one life, next at 30000
        {{60001}, 6, 100000, 4},        // one award past three thresholds: three lives
        {{10001, 20000}, 5, 60000, 3},  // 30001 in two steps
        {{9999, 1, 1}, 4, 30000, 2},
    };
    for (const Case& c : cases) {
        // A new game resets score, lives, threshold and counter, which keeps the cases
        // independent. The awards arrive during the count-down, where points already count, unlike
        // in the menu.
        gm->NewGame();
        Step();
        for (int award : c.awards) EXPECT_TRUE(gm->ScoreChanged(award));
        EXPECT_EQ(gm->lives, c.lives) << c.awards.front();
        EXPECT_EQ(gm->extraLifeThreshold, c.threshold) << c.awards.front();
        EXPECT_EQ(gm->extraLifeCounter, c.counter) << c.awards.front();
    }
}

TEST_F(FlowTest, PointsInTheMenuCountForNothing) {
    ASSERT_TRUE(gm->InMenu());
    // The award would be worth three lives in a game; false tells the caller that it was not
    // counted.
    EXPECT_FALSE(gm->ScoreChanged(60001));
    EXPECT_EQ(gm->score, 0);
    EXPECT_EQ(gm->lives, 3);
    EXPECT_EQ(gm->lastScoreChange, 0);
    EXPECT_TRUE(heard.scoreChanges.empty());
    EXPECT_EQ(data->GetLevelData(0, 0).highScore, 0);
}

TEST_F(FlowTest, ScoringRaisesTheLevelAndVehicleRecordsWithoutSavingAtOnce) {
    StartPlaying();
    // The updated counter rises by one with each save, so an unchanged value proves that nothing
    // was written.
    const auto counter = data->GetCustomData().updated;
    gm->ScoreChanged(700);
    // A penalty lowers the score from 700 to 500, but the records keep the highest value reached.
    gm->ScoreChanged(-200);
    EXPECT_EQ(gm->score, 500);
    EXPECT_EQ(data->GetLevelData(0, 0).highScore, 700);
    EXPECT_EQ(data->GetVehicleData(0).highScore, 700);
    EXPECT_EQ(heard.scoreChanges, (std::vector<int>{700, -200}));
    EXPECT_EQ(gm->lastScoreChange, -200);
    EXPECT_EQ(data->GetCustomData().updated, counter);
}

TEST_F(FlowTest, ThreeDeathsEndTheGameAndTheExtraLifeVideoIsOfferedOncePerGame) {
    StartPlaying();
    gm->ScoreChanged(9876);  // below the first extra life
    // Lives go from 3 to 2 to 1 here, and the third death below takes the last one.
    for (int expectedLives : {2, 1}) {
        Kill();
        EXPECT_EQ(gm->lives, expectedLives);
        EXPECT_EQ(gm->State(), FlowState::Dead);
        EXPECT_EQ(gm->StateName(), "dead");
        EXPECT_TRUE(heard.gameOvers.empty()) << "a death with lives left raises no game over";
        // Jump is ignored for 2 s after a death, so the wait has to be longer than that.
        RunSeconds(2.1);
        Press("Jump");
        EXPECT_EQ(gm->State(), FlowState::Play) << "jump restarts the stage";
        EXPECT_EQ(heard.newStages.back(), (std::pair<int, int>{0, 1}));
        EXPECT_EQ(gm->StateName(), "play");
    }
    LogCapture log;
    Kill();
    EXPECT_EQ(gm->lives, 0);
    EXPECT_EQ(gm->StateName(), "gameover");
    EXPECT_EQ(heard.gameOvers, (std::vector<bool>{true}));
    // One coin per full hundred points: 9876 gives 98, with the remainder dropped and not rounded
    // up.
    EXPECT_EQ(cash->GetCash(), 98) << "the final score becomes coins";
    EXPECT_EQ(
        log.Count(LogLevel::Info, "PlayGamesScript.AddScoreToLeaderboard(regolith.leaderboard.map_classic, 9876)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "PlayGamesScript.AddScoreToLeaderboard(regolith.leaderboard.regolith, 9876)"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Analytics GameOver"), 1);

    // The video: one more life on the same stage, and no second offer.
    const size_t scoreChanges = heard.scoreChanges.size();
    // Raised directly, as if the video had been watched to its end, so no advert is needed.
    ads->extraLifeVideoCompletedEvent.Raise();
    Step();
    EXPECT_EQ(log.Count(LogLevel::Info, "OnExtraLifeVideoCompleted"), 1);
    EXPECT_EQ(gm->score, 9876) << "a life and nothing else";
    EXPECT_EQ(heard.scoreChanges.size(), scoreChanges);
    EXPECT_EQ(gm->lives, 1);
    EXPECT_FALSE(gm->extraLife);
    EXPECT_EQ(gm->State(), FlowState::Play);
    EXPECT_EQ(heard.newStages.back(), (std::pair<int, int>{0, 1}));
    engine->RunFrames(1);
    Kill();
    // The offer is true at the first game over and false at the second, because the video has
    // already been used in this game.
    EXPECT_EQ(heard.gameOvers, (std::vector<bool>{true, false}));
    // The score is still 9876, so the second game over pays another 98 coins: 98 + 98 = 196.
    EXPECT_EQ(cash->GetCash(), 196) << "that game's end counts again";
}

TEST_F(FlowTest, TheLastDeathIsOnDiskByTheEndOfItsFrameWithItsCoinsAndRecordsInOneWrite) {
    StartPlaying();
    gm->ScoreChanged(4321);
    // Setting the lives by hand makes the next death the last one without playing through two
    // others.
    gm->lives = 1;
    const auto counter = data->GetCustomData().updated;
    Kill();
    ASSERT_EQ(gm->StateName(), "gameover");
    // Reads the file itself, since the values in memory would look right even if the write had not
    // happened yet.
    auto text = engine::ReadFile(dir.File("GameData.json"));
    ASSERT_TRUE(text);
    auto disk = nlohmann::json::parse(*text);
    // 4321 points make 43 coins.
    EXPECT_EQ(disk["coins"], 43) << "the final score became coins, and they are on disk";
    EXPECT_EQ(disk["maps"][0]["levels"][0]["highScore"], 4321) << "the best score waited for the death's write";
    // Coins and records change separately within the frame; a rise of exactly one shows that they
    // were saved together.
    EXPECT_EQ(disk["updated"].get<std::uint64_t>(), counter + 1) << "the coins and the death: one write";
}

TEST_F(FlowTest, AnUndeadVehicleLosingItsLastLifeEarnsNoCoinsAndNoLeaderboard) {
    StartPlaying();
    gm->ScoreChanged(5000);
    gm->lives = 1;
    // Set after StartPlaying, so that it applies to the vehicle of the game and not to the attract
    // vehicle. Kill would not work on it, because a hit does not harm an undead vehicle.
    VehicleLife()->undead = true;
    LogCapture log;
    VehicleLife()->Die();  // an undead vehicle is only killed outright
    engine->RunFrames(1);
    EXPECT_EQ(heard.gameOvers, (std::vector<bool>{true}));
    // An ordinary last death with 5000 points would have paid 50 coins.
    EXPECT_EQ(cash->GetCash(), 0);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "AddScoreToLeaderboard"));
}

TEST_F(FlowTest, EveryDeathSavesAndClearsTheField) {
    StartPlaying();
    // Whatever is on the field hangs under the GameManager's object, so a child spawned there
    // stands for an enemy that the death has to remove.
    engine->Spawn(engine->templates().Get("test/Enemy").get(), &gm->gameObject());
    const auto counter = data->GetCustomData().updated;
    Kill();
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    // This must be an ASSERT, because the next line reads child 0. Clearing has to come before the
    // explosion is spawned, or the explosion would be removed with the rest.
    ASSERT_EQ(gm->gameObject().childCount(), 1) << "only the explosion, spawned after the field was cleared";
    EXPECT_EQ(gm->gameObject().GetChild(0)->name, "TestExplosion");
    EXPECT_EQ(ground->speed, 0.0f) << "the ground stops with the vehicle";
}

TEST_F(FlowTest, JumpOrFireRestartsOnlyOnceTwoSecondsHavePassedSinceTheDeath) {
    for (const char* button : {"Jump", "Fire1"}) {
        // In the second round this starts a new game from Play and sets the lives back to 3, so
        // both buttons are expected to end with 2.
        StartPlaying();
        Kill();
        RunSeconds(1.9);
        // The press takes two frames, so it ends about 1.93 s after the death, still inside the 2
        // s lock. The 0.2 s below then passes the limit.
        Press(button);
        EXPECT_EQ(gm->State(), FlowState::Dead) << button << " within 2 s does nothing";
        EXPECT_FALSE(gm->buttonsActive);
        RunSeconds(0.2);
        EXPECT_TRUE(gm->buttonsActive);
        Press(button);
        EXPECT_EQ(gm->State(), FlowState::Play) << button;
        EXPECT_EQ(gm->lives, 2) << button;
    }
}

TEST_F(FlowTest, AfterTheLastLifeJumpReturnsToTheMenu) {
    StartPlaying();
    gm->lives = 1;
    Kill();
    RunSeconds(2.1);
    Press("Fire1");
    // With no lives left, the button that would restart the stage leads to the menu instead, and
    // both the lives and the video offer are renewed there.
    EXPECT_TRUE(gm->InMenu());
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(gm->lives, 3);
    EXPECT_TRUE(gm->extraLife);
}

TEST_F(FlowTest, EscapeAfterADeathReturnsToTheMenuEvenWithLivesLeft) {
    StartPlaying();
    Kill();
    ASSERT_EQ(gm->lives, 2);
    // Pressed straight after the death: unlike jump and fire, Escape does not wait for the 2 s
    // lock.
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(gm->InMenu());
    EXPECT_EQ(gm->State(), FlowState::MainMenu);
    EXPECT_EQ(gm->stage, 0);
    EXPECT_EQ(gm->lives, 3);
    // Escape closes the application from the main menu, so one key press must not both return to
    // the menu and quit.
    EXPECT_FALSE(engine->app().QuitRequested());
    EXPECT_EQ(gm->player->name, "TestSelfDriving");
}

TEST_F(FlowTest, EscapeFromAPausedGameOverLeavesThePauseBehind) {
    StartPlaying();
    Kill();
    Press("Pause");
    ASSERT_EQ(gm->State(), FlowState::Paused);
    // A paused flow stops game time, so a move to the menu that skipped leaving the pause would
    // keep the scale at 0.
    ASSERT_EQ(engine->time().timeScale, 0.0f);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(gm->State(), FlowState::MainMenu) << "the attract stage must not stay frozen";
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_EQ(gm->StateName(), "menu");
    EXPECT_EQ(heard.events.back(), "menu") << "the continue comes before the menu, as in ExitToMenu";
}

TEST_F(FlowTest, JumpOrFireUnderThePausePanelDoesNotRestartAfterADeath) {
    for (const char* button : {"Jump", "Fire1"}) {
        StartPlaying();
        Kill();
        // The lock has run out before the pause begins, so the pause alone is what stops the
        // buttons below.
        RunSeconds(2.1);
        ASSERT_TRUE(gm->buttonsActive);
        Press("Pause");
        ASSERT_EQ(gm->StateName(), "paused");
        const size_t stages = heard.newStages.size();
        // The distance is kept as well, because a restarted stage would move the ground even if no
        // event had been raised.
        const float distance = ground->LastDistance();
        Press(button);
        RunSeconds(1.0);
        EXPECT_EQ(gm->StateName(), "paused") << button;
        EXPECT_EQ(gm->ResumeState(), FlowState::Dead) << button;
        EXPECT_EQ(gm->lives, 2) << button;
        EXPECT_EQ(heard.newStages.size(), stages) << button << ": no stage restarts under the panel";
        EXPECT_EQ(ground->LastDistance(), distance) << button;
        EXPECT_EQ(Status()["state"], "paused") << button;

        gm->GameContinue();  // the pause panel's continue: back to the death
        Step();
        ASSERT_EQ(gm->StateName(), "dead") << button;
        // No new wait is needed: the lock was already released before the pause, and the pause
        // does not set it again.
        Press(button);
        EXPECT_EQ(gm->StateName(), "play") << button;
        // Exactly one more stage shows that the press made under the panel was not saved up and
        // carried out later.
        EXPECT_EQ(heard.newStages.size(), stages + 1) << button;
    }
}

TEST_F(FlowTest, ARestartThatComesWhilePausedClosesThePauseFirst) {
    StartPlaying();
    gm->lives = 1;
    Kill();
    ASSERT_EQ(gm->StateName(), "gameover");
    gm->Pause();
    Step();
    // Cleared so that the list below holds only what the video causes.
    heard.events.clear();
    ads->extraLifeVideoCompletedEvent.Raise();
    Step();
    // Listeners hear the continue first, so the pause is already over for them when the stage
    // starts.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"continue", "newStage"}));
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_EQ(gm->StateName(), "play");
}

// What the menu, the keys and the scoring read of the flow (in the menu, on the main menu, after a
// death, paused), as each request is made at the next frame.
TEST_F(FlowTest, TheFlowMovesAtTheFrameAfterEachRequest) {
    // inMenu also covers the menu screens, while inMainMenu is true for the main menu alone. Both
    // look through a pause at the state below.
    struct Expect {
        const char* state;
        bool inMenu, inMainMenu, afterDeath, paused;
    };
    auto check = [&](const Expect& e) {
        // Without a pause ResumeState gives the current state, so the same checks serve paused and
        // unpaused rows.
        const FlowState below = gm->ResumeState();
        EXPECT_EQ(gm->StateName(), e.state);
        EXPECT_EQ(gm->InMenu(), e.inMenu) << e.state;
        EXPECT_EQ(below == FlowState::MainMenu, e.inMainMenu) << e.state;
        EXPECT_EQ(below == FlowState::Dead || below == FlowState::GameOver, e.afterDeath) << e.state;
        EXPECT_EQ(gm->State() == FlowState::Paused, e.paused) << e.state;
    };
    check({"menu", true, true, false, false});
    gm->Settings(0);
    check({"menu", true, true, false, false});  // asked for, not made yet
    Step();
    check({"settings", true, false, false, false});
    gm->Pause();
    Step();
    check({"paused", true, false, false, true});
    gm->GameContinue();
    Step();
    check({"settings", true, false, false, false});
    gm->NewGame();
    Step();
    check({"countdown", false, false, false, false});
    // All three calls fall in one frame. The second pause is ignored, so a single continue is
    // enough to return to the count-down.
    gm->Pause();
    gm->Pause();  // a second pause keeps what lies below it
    gm->GameContinue();
    Step();
    check({"countdown", false, false, false, false});
    RunSeconds(3.1);
    check({"play", false, false, false, false});
    // Called directly to save running the ground over the whole stage.
    gm->OnStageEnd();
    Step();
    check({"summary", false, false, false, false});
    gm->NewStage();
    Step();
    check({"play", false, false, false, false});
    Kill();
    check({"dead", false, false, true, false});
    gm->Pause();
    Step();
    check({"paused", false, false, true, true});
    // Leaves the pause and the death below it within a single step.
    gm->ExitToMenu();
    Step();
    check({"menu", true, true, false, false});
}

TEST_F(FlowTest, AnUndeadVehiclePushedLeftOfTheBandDoesNotStopTheCourse) {
    StartPlaying();
    // Being undead keeps the vehicle alive this far out, so only the course's speed is being
    // tested.
    VehicleLife()->undead = true;
    // A rock has pushed the invincible vehicle to x = -26, far left of its band (-11 to -3 on the
    // real vehicles), where the band's own speed would be zero or less.
    const float x = -26.0f;
    // The place within the band runs from 0 at -11 to 1 at -3. Here it is (-26 + 11) / 8 = -1.875,
    // far below the range, and a speed computed from it without a lower limit would stop the
    // ground.
    const float place = (x - (-11.0f)) / (-3.0f - (-11.0f));
    gm->player->transform().SetPosition(engine::Vec3{x, 0.0f, 0.0f});
    // The test raises both events itself, in place of the controller, to report a position it has
    // just forced.
    Controller()->speedChangeEvent.Raise(place);
    Controller()->positionChangeEvent.Raise(x);
    // One frame lets the ground take up the new speed before the distance is read.
    engine->RunFrames(1);
    const float before = ground->LastDistance();
    engine->RunFrames(10);
    EXPECT_GT(ground->speed, 0.0f);
    EXPECT_GT(ground->LastDistance(), before) << "the course goes on";
    // At the lowest speed of 450 per second the 1000 units take about 2.2 s, so 3 s are enough.
    RunSeconds(3.0);  // 1000 units at no less than 0.9 x 500 per second
    EXPECT_EQ(gm->StateName(), "summary") << "the stage still reaches its end";
}

TEST_F(FlowTest, TheKeysOfTheMenusAndOfPlay) {
    gm->Settings(1);
    Step();
    EXPECT_EQ(heard.events.back(), "settings1");
    EXPECT_EQ(gm->State(), FlowState::MenuScreen);
    EXPECT_EQ(gm->StateName(), "settings");
    // The same key has a different effect in each state: back from a screen, pause in play,
    // continue in a pause, and quit in the main menu. The steps below go through them in turn.
    PressKey(engine::Key::Escape);
    EXPECT_EQ(gm->State(), FlowState::MainMenu) << "Escape on a menu screen goes back to the main menu";
    EXPECT_FALSE(engine->app().QuitRequested());

    StartPlaying();
    Press("Pause");
    EXPECT_EQ(gm->State(), FlowState::Paused);
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    EXPECT_EQ(gm->StateName(), "paused");
    PressKey(engine::Key::Escape);
    EXPECT_EQ(gm->State(), FlowState::Play);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(gm->State(), FlowState::Paused) << "Escape pauses during play";
    gm->ExitToMenu();
    Step();
    EXPECT_EQ(gm->State(), FlowState::MainMenu);
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(engine->app().QuitRequested()) << "Escape in the main menu closes the application";
}

TEST_F(FlowTest, FinishingLevelOneOwnsLevelTwoOfTheMapByPlay) {
    StartPlaying();
    // Level and stage are written directly to reach the end of a level without playing five
    // stages.
    gm->gameLevel = 1;
    gm->stage = 5;
    gm->OnStageEnd();  // the summary's continue
    // Requested in the same frame as the stage end. This is allowed because the request is checked
    // from the summary that the first one leads to.
    gm->NewStage();
    Step();
    EXPECT_EQ(gm->gameLevel, 2);
    // After stage 5 the count starts again at 1 and the level goes up by one.
    EXPECT_EQ(gm->stage, 1);
    EXPECT_TRUE(maps->maps[0].owned[2]);
    EXPECT_TRUE(data->GetLevelData(0, 2).unlocked);
    EXPECT_EQ(maps->maps[0].levelToPlay, 0) << "the selected level does not change";
    EXPECT_EQ(heard.newStages.back(), (std::pair<int, int>{2, 1}));
}

TEST_F(FlowTest, FinishingLevelFourStartsLevelFiveWithoutUnlockingAnything) {
    StartPlaying();
    gm->gameLevel = 4;
    gm->stage = 5;
    gm->OnStageEnd();
    // The stage end completes a level and saves it at the end of the frame. That write has to be
    // over before the counter is read, or it would be taken for one made by NewStage.
    Step();
    const auto counter = data->GetCustomData().updated;
    gm->NewStage();
    Step();
    EXPECT_EQ(gm->gameLevel, 5);
    EXPECT_EQ(gm->stage, 1);
    // The level is played without being owned; going on to it and unlocking it are separate
    // things.
    EXPECT_FALSE(maps->maps[0].owned[5]);
    EXPECT_FALSE(data->GetLevelData(0, 5).unlocked);
    EXPECT_EQ(data->GetCustomData().updated, counter) << "nothing unlocked, nothing saved";
}

TEST_F(FlowTest, AGamePastTheFifthStageOfLevelFiveGoesOnAtLevelFive) {
    StartPlaying();
    gm->gameLevel = 5;
    gm->stage = 5;
    gm->OnStageEnd();
    LogCapture log;
    gm->NewStage();
    Step();
    // Level 5 is the last with a record, so the level stays there while the stage starts again at
    // 1.
    EXPECT_EQ(gm->gameLevel, 5);
    EXPECT_EQ(gm->stage, 1);
    EXPECT_EQ(heard.newStages.back(), (std::pair<int, int>{5, 1}));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "outside the record"));
    // Points are scored after the step to show that the level in use still has a valid record to
    // write to.
    gm->ScoreChanged(100);
    EXPECT_EQ(data->GetLevelData(0, 5).highScore, 100) << "the level record 5 keeps counting";
    EXPECT_FALSE(log.Contains(LogLevel::Error, "outside the record"));
}

TEST_F(FlowTest, TheMenuAndEvenStagesPlayTheme2AndOddStagesTheme1) {
    EXPECT_TRUE(Playing("Theme2"));
    EXPECT_FALSE(Playing("Theme1"));
    gm->NewGame();
    Step();
    EXPECT_FALSE(Playing("Theme1")) << "the count-down is silent";
    EXPECT_FALSE(Playing("Theme2"));
    RunSeconds(3.1);
    EXPECT_TRUE(Playing("Theme1"));
    EXPECT_FALSE(Playing("Theme2"));
    for (int stage = 2; stage <= 5; ++stage) {
        // The music stops inside this call, before any frame runs, so the two checks below need no
        // Step.
        gm->OnStageEnd();
        EXPECT_FALSE(Playing("Theme1"));
        EXPECT_FALSE(Playing("Theme2"));
        gm->NewStage();
        // Both the stage end and the next stage are made in this frame; the theme then follows
        // from the new stage number.
        Step();
        ASSERT_EQ(gm->stage, stage);
        EXPECT_EQ(Playing("Theme1"), stage % 2 == 1) << stage;
        EXPECT_EQ(Playing("Theme2"), stage % 2 == 0) << stage;
    }
}

TEST_F(FlowTest, APauseDuringTheCountDownDelaysTheStartByItsLength) {
    gm->NewGame();
    Step();
    EXPECT_EQ(Status()["state"], "countdown");
    RunSeconds(1.0);
    gm->Pause();
    // The wait is long enough that a count-down running on real time would have ended: 1.0 + 2.0
    // s.
    RunSeconds(2.0);  // frames go on; game time does not
    EXPECT_EQ(gm->StateName(), "paused");
    EXPECT_FALSE(ground->started);
    gm->GameContinue();
    // 1.0 s before the pause and 1.9 s after it make 2.9 of the 3 seconds; the 0.2 s below
    // completes them.
    RunSeconds(1.9);
    EXPECT_EQ(gm->StateName(), "countdown") << "2.9 s of game time";
    RunSeconds(0.2);
    EXPECT_EQ(gm->StateName(), "play");
    EXPECT_TRUE(Controller()->m_Started);
}

TEST_F(FlowTest, AStageEndStopsTheVehicleProtectsItAndLocksTheButtons) {
    StartPlaying();
    // Gives the stage end something to remove; the child count would be 0 anyway on an empty
    // field.
    engine->Spawn(engine->templates().Get("test/Enemy").get(), &gm->gameObject());
    RunSeconds(2.1);  // 1000 units at 500 per second
    ASSERT_EQ(gm->StateName(), "summary");
    EXPECT_EQ(gm->gameObject().childCount(), 0) << "the field is cleared";
    EXPECT_FALSE(VehicleLife()->active);
    EXPECT_FALSE(Controller()->m_Started);
    EXPECT_FALSE(gm->buttonsActive);
    // Hit directly and not through Kill, which would fail on a vehicle that is not active.
    VehicleLife()->OnHit();
    engine->RunFrames(1);
    EXPECT_TRUE(gm->player) << "nothing kills it during the summary";
    RunSeconds(2.0);
    EXPECT_TRUE(gm->buttonsActive);
    gm->NewStage();
    Step();
    EXPECT_EQ(gm->StateName(), "play");
    EXPECT_TRUE(VehicleLife()->active);
    EXPECT_TRUE(Controller()->m_Started);
    // The vehicle is put back at its starting x for the new stage.
    EXPECT_EQ(gm->player->transform().position().x, -10.0f);
}

TEST_F(FlowTest, TheBonusVideoScoresTheSummarysCreditAgainAndStartsTheNextStage) {
    StartPlaying();
    gm->ScoreChanged(500);  // a hit in play
    gm->OnStageEnd();
    // The credit is added to the score and also remembered as the stage bonus, the only amount the
    // video pays again.
    EXPECT_TRUE(gm->CreditStageBonus(1000));  // the summary
    gm->ScoreChanged(200);                    // a late award during the summary is not what the video doubles
    LogCapture log;
    // Together the two flags stand for a bonus video whose reward is due; the component raises its
    // event from them in a frame and clears needReward.
    ads->bonus = true;
    ads->needReward = true;
    engine->RunFrames(2);  // the reward comes in the first frame, the next stage starts in the second
    EXPECT_EQ(log.Count(LogLevel::Info, "OnBonusVideoCompleted stage=1"), 1);
    EXPECT_EQ(heard.scoreChanges, (std::vector<int>{500, 1000, 200, 1000}));
    // 500 + 1000 + 200 + 1000 = 2700. Doubling everything since the stage end would have given
    // 2900.
    EXPECT_EQ(gm->score, 2700);
    EXPECT_EQ(data->GetLevelData(0, 0).highScore, 2700);
    EXPECT_EQ(data->GetVehicleData(0).highScore, 2700);
    EXPECT_EQ(gm->stage, 2);
    EXPECT_EQ(gm->stageBonus, 0) << "paid once";
    EXPECT_FALSE(ads->needReward);
}

TEST_F(FlowTest, TheDoubledBonusCountsTowardTheExtraLives) {
    StartPlaying();
    gm->ScoreChanged(8000);
    gm->OnStageEnd();
    gm->CreditStageBonus(1500);
    ASSERT_EQ(gm->lives, 3) << "9500 is below the first extra life";
    // 8000 + 1500 + 1500 = 11000, which passes the first threshold of 10000. The points and the
    // life are there as soon as the event returns, while the next stage waits for the frame.
    ads->bonusVideoCompletedEvent.Raise();
    EXPECT_EQ(gm->score, 11000);
    EXPECT_EQ(gm->lives, 4);
    EXPECT_EQ(gm->extraLifeThreshold, 30000);
    Step();
    EXPECT_EQ(heard.newStages.back(), (std::pair<int, int>{0, 2}));
}

TEST_F(FlowTest, AStageEndForgetsTheBonusOfTheSummaryBefore) {
    StartPlaying();
    gm->OnStageEnd();
    gm->CreditStageBonus(1000);
    gm->NewStage();    // the summary's continue control: the bonus is not doubled
    // The second stage end sets the remembered bonus back to zero. Without that, the video would
    // pay the earlier 1000 again and the score would be 2000.
    gm->OnStageEnd();  // a summary that credits nothing (no panel)
    ads->bonusVideoCompletedEvent.Raise();
    Step();
    EXPECT_EQ(gm->score, 1000);
    // Stage 1 is followed by 2 through the continue and by 3 through the video, all within one
    // step.
    EXPECT_EQ(gm->stage, 3);
}

TEST_F(FlowTest, ALevelCompletedAtTheEndOfStageFiveIsRecordedSavedAndItsAchievementReported) {
    StartPlaying();
    // Stage 5 is the last of a level, so its end completes level 0, the level being played.
    gm->stage = 5;
    const auto counter = data->GetCustomData().updated;
    LogCapture log;
    gm->OnStageEnd();
    engine->RunFrames(1);  // the store writes at the end of the frame
    EXPECT_TRUE(data->GetLevelData(0, 0).completed);
    // One write covers the completed level.
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "PlayGamesScript.AchievementUnlockedByName(achievement_mission_completed_on_map_classic)"),
              1);
}

TEST_F(FlowTest, ResetPlayerPrefsDeletesEveryStoredSettingAndShowGooglePlayOpensTheDeveloperPage) {
    // Stored first so that there is a key to delete; IsFirstTime was already set by the fixture.
    engine->settings().SetInt("MapToPlay", 0);
    gm->ResetPlayerPrefs();
    EXPECT_FALSE(engine->settings().HasKey("MapToPlay"));
    EXPECT_FALSE(engine->settings().HasKey("IsFirstTime"));
    gm->ShowGooglePlay();
    ASSERT_EQ(engine->app().OpenedURLs().size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the prefix and not the
    // rest of the address.
    EXPECT_EQ(engine->app().OpenedURLs()[0].rfind("https://", 0), 0u);
}

TEST_F(FlowTest, TheScenesButtonsReachTheFlowByOperationName) {
    // Scenes name these operations in plain text, so a renamed one would not fail to compile; this
    // list is what notices it.
    auto& ops = engine->operations();
    for (const char* name : {"GameManager.NewGame", "GameManager.Pause", "GameManager.GameContinue",
                             "GameManager.RestartGame", "GameManager.ExitToMenu", "GameManager.NewStage",
                             "GameManager.ResetPlayerPrefs", "GameManager.ShowGooglePlay", "GameManager.Quit",
                             "MapManager.NextMap", "MapManager.BuyMap", "VehicleManager.BuyVehicle"})
        EXPECT_TRUE(ops.Has(name)) << name;
    // The number in brackets is passed on as the argument, which the recorded "settings2"
    // confirms.
    EXPECT_TRUE(ops.Invoke(*engine, "GameManager.Settings(2)"));
    Step();
    EXPECT_EQ(heard.events.back(), "settings2");
    EXPECT_TRUE(ops.Invoke(*engine, "GameManager.NewGame"));
    Step();
    EXPECT_EQ(gm->StateName(), "countdown");
}

}  // namespace
