// The control sources: the player's keys and buttons (which feed the hidden sequence while
// paused), the self-driving controller and its sensor.
#include "VehicleFixture.h"

#include "audio/AudioManager.h"
#include "platform/io/Log.h"
#include "vehicle/AIControl.h"
#include "vehicle/AISensor.h"
#include "vehicle/KonamiCode.h"
#include "vehicle/Player.h"
#include "vehicle/UserControl.h"

#include <cmath>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using vehicle_tests::VehicleTest;
using K = KonamiCode;

// ---- the player's control source ----

class UserControlTest : public VehicleTest {
protected:
    // The sequence object is spawned before the vehicle. The clock is then moved on ten seconds
    // because lastJumpTime starts at 0 and jumps must lie half a second apart, so a press at the
    // very start would be refused for its timing.
    void SetUp() override {
        VehicleTest::SetUp();
        konamiT = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Konami", "components": [
            {"type": "KonamiCode"}]}})",
                                                "konami.json");
        engine->Spawn(konamiT.get());
        c = SpawnVehicle(-10.0f, vehicle_tests::VehicleJson(R"(, {"type": "UserControl"}, {"type": "Player"})"));
        control = vehicle->GetComponent<UserControl>();
        c->StartEngine();
        AdvanceRealTime(10.0);
    }
    // Holds the button for one frame. The release is set without running another frame, so the
    // game first sees it in the caller's next RunFrames.
    void Tap(const char* button) {
        engine->input().SetButton(button, true);
        engine->RunFrames(1);
        engine->input().SetButton(button, false);
    }
    // Spawn gets only a raw pointer, so the fixture holds the template for as long as the test
    // runs.
    std::shared_ptr<engine::ObjectTemplate> konamiT;
    PlayerController* c = nullptr;
    UserControl* control = nullptr;
};

TEST_F(UserControlTest, APressIsLatchedUntilAPhysicsStepUsesItOnce) {
    int shots = 0;
    // Counts only events of exactly 5, the heat of one shot from a cold gun. Cooling is announced
    // through the same event, but with values already below 5, so it adds nothing.
    c->gunTemperatureChangeEvent.Subscribe([&](float t) { shots += t == 5.0f; });
    Tap("Fire1");
    EXPECT_TRUE(control->m_Fire) << "latched in the frame, used by the next physics step";
    EXPECT_EQ(shots, 0);
    // A frame lasts 1/60 s and a physics step 0.02 s, so one frame can pass without a step. Three
    // frames make 0.05 s, enough for at least two steps: one to use the press and one to show that
    // it is gone.
    engine->RunFrames(3);
    EXPECT_FALSE(control->m_Fire);
    EXPECT_EQ(shots, 1);
}

TEST_F(UserControlTest, HorizontalSteersTheVehicle) {
    engine->input().SetAxis("Horizontal", 1.0f);
    // Six frames are 0.1 s, about five physics steps. At 4 units per second the vehicle moves at
    // most 0.4 from x -10, far from the right edge at -3, so the band does not cut the speed.
    engine->RunFrames(6);
    EXPECT_NEAR(Body()->velocity().x, 4.0f, 1e-3f);
    engine->input().SetAxis("Horizontal", 0.0f);
}

TEST_F(UserControlTest, WhilePausedPressesFeedTheSequenceAndNeverReachTheVehicle) {
    // With game time standing still no physics step comes to use up a press, while frames and
    // their input go on.
    engine->time().timeScale = 0.0f;
    // Fire and Jump are buttons; the four directions become a full swing of an axis, with Left and
    // Down negative.
    for (K::KonamiInput t : K::kSequence) {
        const char* button = t == K::Fire ? "Fire1" : t == K::Jump ? "Jump" : nullptr;
        if (button) {
            engine->input().SetButton(button, true);
        } else {
            engine->input().SetAxis(t == K::Left || t == K::Right ? "Horizontal" : "Vertical",
                                    t == K::Left || t == K::Down ? -1.0f : 1.0f);
        }
        // One frame with the input and one with everything at rest. Without the second, two equal
        // tokens in a row would look like one held input and count once.
        engine->RunFrames(1);
        if (button) engine->input().SetButton(button, false);
        engine->input().SetAxis("Horizontal", 0.0f);
        engine->input().SetAxis("Vertical", 0.0f);
        engine->RunFrames(1);
    }
    EXPECT_TRUE(vehicle->GetComponent<Player>()->undead);
    EXPECT_FALSE(control->m_Jump);
    EXPECT_FALSE(control->m_Fire);
    EXPECT_EQ(c->gunTemperature, 0.0f) << "nothing was fired";

    // Physics steps run again from here. Five frames are about 0.08 s, so a press kept from the
    // pause would now show as gun heat or as a jump time other than 0.
    engine->time().timeScale = 1.0f;
    engine->RunFrames(5);
    EXPECT_EQ(c->gunTemperature, 0.0f) << "the presses were used up while paused";
    EXPECT_EQ(c->lastJumpTime, 0.0f);
}

TEST_F(UserControlTest, OutsideAPauseNoInputReachesTheSequence) {
    Tap("Fire1");  // the sequence's first step
    engine->RunFrames(1);
    EXPECT_FALSE(engine->Get<KonamiCode>()->active);
    EXPECT_EQ(engine->Get<KonamiCode>()->current, 0);
}

// ---- the self-driving controller ----

TEST(AIControlTest, SteersOnlyWhileTheGateWaveIsAboveFourFifths) {
    AIControl ai;
    // At speed 1 the steering is expected to be the plain sine of input, so the loop can compare
    // the two directly.
    ai.speed = 1.0f;
    const float dt = 0.02f;
    int open = 0, steps = 0;
    float lastInput = 0.0f;
    // 31416 steps of 0.02 make 628.32, which is 100 times 2π. Ending on whole cycles keeps a part
    // cycle from shifting the measured share.
    for (int i = 0; i < 31416; ++i) {  // a hundred cycles of the gate
        float move = ai.NextSteering(dt);
        // Worked out after the call, from the waitInput that NextSteering has just moved on, so
        // the test sees the same gate value as the decision it checks.
        float gate = std::sin(ai.waitInput);
        // The sine is above 0.8 from 0.927 to 2.214 radians, a stretch of 1.287 in a cycle of
        // 6.283, which gives the share expected at the end.
        if (gate > 0.8f) {
            ++open;
            EXPECT_NEAR(move, std::sin(ai.input), 1e-6f);
            EXPECT_GT(ai.input, lastInput);
        } else {
            EXPECT_EQ(move, 0.0f);
            EXPECT_EQ(ai.input, lastInput) << "the steering wave waits while the gate is shut";
        }
        lastInput = ai.input;
        ++steps;
    }
    // sin above 0.8 for about 20.5 % of each cycle.
    EXPECT_NEAR(static_cast<float>(open) / steps, 0.205f, 0.005f);
}

// The sensor sits 2.5 ahead of a vehicle at x -10, so its box is centred on -7.5, where the tests
// put their hazards. AIControl has speed 0, which keeps the steering from carrying the vehicle
// away from that place.
class SensorTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        c = SpawnVehicle(-10.0f,
                         vehicle_tests::VehicleJson(R"(, {"type": "AIControl", "speed": 0})",
                                                    R"(, {"name": "Sensor", "position": [2.5, -0.9], "components": [
                                                                {"type": "BoxCollider2D", "size": [0.4, 0.6], "isTrigger": true},
                                                                {"type": "AISensor"}]})"));
        sensor = vehicle->GetComponentInChildren<AISensor>();
        ai = vehicle->GetComponent<AIControl>();
        c->StartEngine();
        AdvanceRealTime(10.0);
    }
    // A static trigger named NAME on LAYER (tag TAG) whose box covers X0 to X1 at the ground.
    engine::GameObject* Hazard(const std::string& name, const std::string& layer, float x,
                               const std::string& tag = "Untagged") {
        auto t =
            testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": ")" + name + R"(", "tag": ")" +
                                                       tag + R"(", "layer": ")" + layer + R"(", "components": [
            {"type": "BoxCollider2D", "size": [1, 0.4], "isTrigger": true}]}})");
        // Kept until the test ends, since one test may spawn several hazards and each comes from
        // its own template.
        hazards.push_back(t);
        return engine->Spawn(t.get(), {x, -0.9f, 0.0f}, 0.0f);
    }
    PlayerController* c = nullptr;
    AISensor* sensor = nullptr;
    AIControl* ai = nullptr;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> hazards;
};

TEST_F(SensorTest, ACraterAheadMakesTheVehicleJumpAndLeavingItEndsTheRequest) {
    engine::GameObject* crater = Hazard("Crater", "Trigger", -7.5f);
    // Two frames are 1/30 s and so hold at least one physics step, which the overlap of the two
    // triggers needs to be noticed.
    engine->RunFrames(2);
    EXPECT_TRUE(sensor->jump);
    engine->RunFrames(3);
    EXPECT_GT(c->lastJumpTime, 0.0f) << "the self-driving vehicle jumped";
    // Moved far out of the sensor's reach instead of destroyed, so the overlap ends as it does
    // when a crater is passed.
    crater->transform().SetPosition({40.0f, -0.9f, 0.0f});
    engine->RunFrames(2);
    EXPECT_FALSE(sensor->jump);
}

// Both kinds of hazard raise the jump request, but only a crater clears it on leaving. The test
// therefore needs a second hazard before the flag can fall.
TEST_F(SensorTest, AfterAMineTheRequestStaysUntilACraterHasBeenPassed) {
    engine::GameObject* mine = Hazard("GroundMine", "Enemy", -7.5f);
    engine->RunFrames(2);
    EXPECT_TRUE(sensor->jump);
    mine->transform().SetPosition({40.0f, -0.9f, 0.0f});
    engine->RunFrames(2);
    EXPECT_TRUE(sensor->jump) << "leaving a mine does not end the request";
    engine::GameObject* crater = Hazard("Crater", "Trigger", -7.5f);
    engine->RunFrames(2);
    crater->transform().SetPosition({60.0f, -0.9f, 0.0f});
    engine->RunFrames(2);
    EXPECT_FALSE(sensor->jump);
}

TEST_F(SensorTest, ATargetRaisesFireForOneFrameAndTheVehicleShoots) {
    std::vector<float> temps;
    c->gunTemperatureChangeEvent.Subscribe([&](float t) { temps.push_back(t); });
    Hazard("Speeder", "Enemy", -7.5f, "AITarget");
    // The flag lives for one frame, and which frame that is depends on where the physics step
    // falls, so the loop looks after each of four frames.
    bool sawFire = false;
    for (int i = 0; i < 4; ++i) {
        engine->RunFrames(1);
        sawFire = sawFire || ai->m_Fire;
    }
    EXPECT_TRUE(sawFire);
    EXPECT_FALSE(sensor->fire) << "cleared every frame";
    ASSERT_FALSE(temps.empty());
    EXPECT_FLOAT_EQ(temps.front(), 5.0f);
    EXPECT_FALSE(sensor->jump) << "a target is no reason to jump";

    Hazard("Boulder", "Enemy", -7.5f);  // no tag
    temps.clear();
    // Five seconds are well past the half second between shots, so the fire rate cannot be what
    // holds the gun back.
    AdvanceRealTime(5.0);
    engine->RunFrames(3);
    // The list may hold cooling events, so it is not expected to be empty. A new shot adds 5 to
    // whatever heat is left and would reach at least 5. The first target is still in place and
    // must not draw another shot either.
    for (float t : temps) EXPECT_LT(t, 5.0f) << "an untagged thing is not shot at";
}

}  // namespace
