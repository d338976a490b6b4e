// The hidden invincibility sequence: tokens, steps, the error, completion and re-entry.
#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"
#include "vehicle/KonamiCode.h"
#include "vehicle/Player.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using K = KonamiCode;

// Tests KonamiCode from its input classifier up to its effect on a Player. Classify turns the axes
// and buttons of one update into a token; UpdateInput follows the presses along kSequence with
// current as its place, and the last step makes the Player undead. KonamiTest spawns an
// AudioManager, a KonamiCode and a Player, runs a frame, and then feeds UpdateInput by hand
// through Enter. Results are read from the fields and from the log, where a warning line stands
// for each sound.
TEST(KonamiClassify, OneInputGivesItsTokenAndTwoGiveSeveral) {
    struct Case {
        float h, v;
        bool fire, jump;
        K::KonamiInput token;
    } cases[] = {
        {0, 0, false, false, K::None},       {0, 0.6f, false, false, K::Up},         {0, -0.6f, false, false, K::Down},
        {-0.6f, 0, false, false, K::Left},   {0.6f, 0, false, false, K::Right},      {0, 0, false, true, K::Jump},
        {0, 0, true, false, K::Fire},        {0.5f, 0.5f, false, false, K::None},     // exactly 0.5 is not on
        {-0.6f, 0, false, true, K::Several}, {0.7f, 0.7f, false, false, K::Several},  // a diagonal
        {0, 0, true, true, K::Several},
    };
    for (const auto& c : cases) EXPECT_EQ(K::Classify(c.h, c.v, c.fire, c.jump), c.token) << c.h << "," << c.v;
}

class KonamiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine();
        // A sound catalogue without entries: every Play leaves a "not found" line to count.
        audioT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Audio", "components": [
            {"type": "AudioManager", "catalogue": ""}]}})",
                                               "audio.json");
        konamiT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Konami", "components": [
            {"type": "KonamiCode"}]}})",
                                                "konami.json");
        playerT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Vehicle", "components": [
            {"type": "Player"}]}})",
                                                "player.json");
        engine->Spawn(audioT.get());
        engine->Spawn(konamiT.get());
        player = engine->Spawn(playerT.get())->GetComponent<Player>();
        engine->RunFrames(1);
        konami = engine->Get<KonamiCode>();
    }
    // Presses and releases one input.
    void Enter(K::KonamiInput t) {
        // A token sets one axis or one button, so nothing entered here classifies as Several; an
        // axis goes to a full 1 or -1, well past the 0.5 that is not yet on.
        float h = t == K::Left ? -1.0f : t == K::Right ? 1.0f : 0.0f;
        float v = t == K::Down ? -1.0f : t == K::Up ? 1.0f : 0.0f;
        konami->UpdateInput(h, v, t == K::Fire, t == K::Jump);
        konami->UpdateInput(h, v, t == K::Fire, t == K::Jump);  // held for a frame: counts once
        // Without this release, the same token entered twice in a row would look like one long
        // press and count once.
        konami->UpdateInput(0, 0, false, false);
    }
    void EnterAll() {
        for (K::KonamiInput t : K::kSequence) Enter(t);
    }
    // Counts attempts to play, not sounds heard. The text has to follow the AudioManager's warning
    // word for word, or the counts no longer mean anything.
    int Played(const std::string& name) { return log.Count(LogLevel::Warning, "Sound: " + name + " not found!"); }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> audioT, konamiT, playerT;
    Player* player = nullptr;
    KonamiCode* konami = nullptr;
    // Being a member, it exists before SetUp runs, and as the last one declared it is destroyed
    // before the engine.
    LogCapture log;
};

TEST_F(KonamiTest, TheWholeSequenceMakesTheVehicleUndead) {
    ASSERT_NE(konami, nullptr);
    EnterAll();
    EXPECT_TRUE(player->undead);
    // The sequence has ten steps, logged as 0 to 9; the first is silent, which leaves nine sounds.
    EXPECT_EQ(Played("KonamiStep"), 9) << "silent first step, a sound for each later one";
    EXPECT_EQ(Played("Konami"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Konami code activated!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Konami code sequence: 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Konami code sequence: 9"), 1);
    EXPECT_EQ(konami->current, 0) << "the release of the last input does not count";
    EXPECT_FALSE(konami->active);

    // Cleared by hand, so that the second run has to set it again.
    player->undead = false;
    EnterAll();
    EXPECT_TRUE(player->undead) << "entered again from its first step";
    EXPECT_EQ(Played("Konami"), 2);
}

TEST_F(KonamiTest, AWrongSingleInputIsIgnoredButTwoAtOnceStartOver) {
    Enter(K::Fire);
    Enter(K::Left);
    Enter(K::Down);  // wrong, ignored
    EXPECT_EQ(konami->current, 2);
    // The pair is not released before the loop below, whose first Fire must still count: going
    // straight from two inputs to one is a new press.
    konami->UpdateInput(-1.0f, 0.0f, false, true);  // left and jump together
    EXPECT_EQ(konami->current, 0);
    EXPECT_FALSE(konami->active);
    EXPECT_EQ(Played("KonamiError"), 1);
    for (size_t i = 0; i < K::kSequence.size(); ++i) {
        Enter(K::kSequence[i]);
        if (i == 4) Enter(K::Right);  // another stray input in the middle
    }
    EXPECT_TRUE(player->undead);
}

TEST_F(KonamiTest, WithNoVehicleNothingIsSwitchedOnAndTheCountStartsOver) {
    // The vehicle is gone after the next frame, so player must not be used from there on.
    engine->Destroy(&player->gameObject());
    engine->RunFrames(1);
    EnterAll();
    EXPECT_EQ(Played("Konami"), 0);
    // The activation line is logged with or without a Player, but the Konami sound needs one.
    EXPECT_EQ(log.Count(LogLevel::Info, "Konami code activated!"), 1);
    EXPECT_EQ(konami->current, 0);
}

}  // namespace
