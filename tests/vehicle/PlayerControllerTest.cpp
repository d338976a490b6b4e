// Driving, the band, the jump request window and spacing, firing and the gun temperature.
#include "VehicleFixture.h"

#include "platform/core/Transform.h"
#include "vehicle/SpriteAnimator.h"

#include <vector>

namespace {

using vehicle_tests::VehicleTest;

// Tests PlayerController mostly by calling Move, Fire and StartEngine directly and reading its
// fields, its events and the body's velocity. SpawnVehicle leaves the engine off, and Move steers
// and jumps once StartEngine was called. Two clocks matter: jump spacing and fire rate go by real
// time, which AdvanceRealTime moves on, while the gun cools by game time. Tests that set
// m_Grounded by hand call Move before running another frame, because the ground check sets the
// flag as well.
TEST_F(VehicleTest, TheVehicleSettlesOnTheGroundAndTheGroundCheckFindsIt) {
    PlayerController* c = SpawnVehicle();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_Grounded);
    EXPECT_NEAR(vehicle->transform().position().y, 0.0f, 0.05f);
}

// The band runs from -11 to -3, so x = -2 and x = -12 lie just outside it and -7 in its middle.
// Inside, or when turning back, the speed is the move times 4: 0.5 gives 2.
TEST_F(VehicleTest, SteeringStopsAtTheBandEdgesButMayAlwaysTurnBack) {
    struct Case {
        float x, move, vx;
    } cases[] = {
        {-2.0f, 1.0f, 0.0f},                         // right of maxPositionX, pushing on: stopped
        {-2.0f, -1.0f, -4.0f},                       // right of it, turning back: full speed
        {-12.0f, -1.0f, 0.0f},                       // left of minPositionX
        {-12.0f, 0.5f, 2.0f},  {-7.0f, 1.0f, 4.0f},  // inside the band
    };
    for (const auto& k : cases) {
        // gtest runs SetUp once per test, so the loop calls it itself to keep one case's vehicle
        // and speed out of the next.
        SetUp();
        PlayerController* c = SpawnVehicle(k.x);
        c->StartEngine();
        c->Move(k.move, false, false);
        EXPECT_FLOAT_EQ(Body()->velocity().x, k.vx) << "x " << k.x << " move " << k.move;
    }
}

TEST_F(VehicleTest, EveryGroundedMoveAnnouncesThePlaceInTheBandThenTheWorldX) {
    PlayerController* c = SpawnVehicle(-9.0f);
    // Both events write to one list with a letter for their kind, which makes their order visible
    // as well as their values.
    std::vector<std::pair<char, float>> seen;
    c->speedChangeEvent.Subscribe([&](float v) { seen.push_back({'s', v}); });
    c->positionChangeEvent.Subscribe([&](float v) { seen.push_back({'p', v}); });
    c->Move(1.0f, false, false);
    EXPECT_TRUE(seen.empty()) << "the engine is off";
    c->StartEngine();
    float x = vehicle->transform().position().x;
    c->Move(0.0f, false, false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 's');
    // The place is the distance from the left edge over the band's width: near x = -9 it is (-9 +
    // 11) / 8 = 0.25.
    EXPECT_NEAR(seen[0].second, (x + 11.0f) / 8.0f, 1e-5f);
    EXPECT_EQ(seen[1].first, 'p');
    EXPECT_FLOAT_EQ(seen[1].second, x);

    // In the air without air control the vehicle keeps its speed and says nothing.
    seen.clear();
    Body()->SetVelocity({3.0f, 0.0f});
    // No frame runs between here and the Move calls, so the flag stays as set although the vehicle
    // stands on the ground.
    c->m_Grounded = false;
    c->Move(-1.0f, false, false);
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(Body()->velocity().x, 3.0f);
    c->m_AirControl = true;
    c->Move(-1.0f, false, false);
    EXPECT_EQ(seen.size(), 2u);
}

// Move is called with -1 throughout, yet without air control it does not steer: at x = -7 the
// speed stays -2 and does not become -4. What counts is whether the present speed leads further
// out of the band.
TEST_F(VehicleTest, InTheAirTheBandsEdgesStopTheSpeedThatWouldCarryTheVehicleOut) {
    struct Case {
        float x, vx, expected;
    } cases[] = {
        {-11.5f, -2.0f, 0.0f},  // left of minPositionX, still backing off: stopped there
        {-11.5f, 3.0f, 3.0f},   // left of it, coming back in: kept
        {-2.5f, 4.0f, 0.0f},    // right of maxPositionX, going on: stopped
        {-2.5f, -1.0f, -1.0f},  // right of it, coming back: kept
        {-7.0f, -2.0f, -2.0f},  // inside the band: the speed it jumped with
    };
    for (const auto& k : cases) {
        SetUp();
        PlayerController* c = SpawnVehicle(k.x);
        c->StartEngine();
        Body()->SetVelocity({k.vx, 5.0f});
        c->m_Grounded = false;
        c->Move(-1.0f, false, false);
        EXPECT_FLOAT_EQ(Body()->velocity().x, k.expected) << "x " << k.x << " vx " << k.vx;
        EXPECT_FLOAT_EQ(Body()->velocity().y, 5.0f) << "the fall is gravity's";
    }
}

// Calls Move CALLS times: the press in the first, nothing after; ground comes back before the
// call GROUNDEDAT (1-based; 0 for never). True when a jump started.
bool JumpsAfterPress(PlayerController& c, int calls, int groundedAt) {
    // A jump is recognised by a new lastJumpTime, so the caller must have moved real time on from
    // the last jump; otherwise a jump could be refused or leave the value unchanged.
    float before = c.lastJumpTime;
    c.m_Grounded = false;
    for (int i = 1; i <= calls; ++i) {
        if (i == groundedAt) c.m_Grounded = true;
        c.Move(0.0f, false, i == 1);
        if (c.lastJumpTime != before) return true;
    }
    return false;
}

TEST_F(VehicleTest, AJumpPressStaysPendingForFivePhysicsSteps) {
    struct Case {
        int groundedAt;
        // The call with the press is the first of the five, so ground at call 5 still gives a jump
        // and at call 6 no longer. A 0 never equals the call number, which starts at 1.
        bool jumps;
    } cases[] = {{1, true}, {3, true}, {5, true}, {6, false}, {0, false}};
    for (const auto& k : cases) {
        SetUp();
        PlayerController* c = SpawnVehicle();
        c->StartEngine();
        // lastJumpTime starts at 0, and a jump needs half a second of real time since then.
        // Without this step the spacing rule could refuse the jump and hide what the request
        // window does.
        AdvanceRealTime(10.0);
        EXPECT_EQ(JumpsAfterPress(*c, 8, k.groundedAt), k.jumps) << "ground back at call " << k.groundedAt;
    }
}

TEST_F(VehicleTest, AHeldButtonKeepsTheRequestAndASecondPressDoesNotRenewIt) {
    PlayerController* c = SpawnVehicle();
    c->StartEngine();
    AdvanceRealTime(10.0);
    c->m_Grounded = false;
    // Twenty calls are four times the window, and with no ground under it the vehicle cannot use
    // the request up by jumping.
    for (int i = 0; i < 20; ++i) c->Move(0.0f, false, true);
    EXPECT_TRUE(c->jumpPressed) << "held";

    c->Move(0.0f, false, false);  // released: 4 left
    c->Move(0.0f, false, true);   // pressed again while pending: no renewal
    // A renewed request would be back at 5. The count also does not fall in the call where the
    // button is down.
    EXPECT_EQ(c->jumpTryCounter, 4);
}

TEST_F(VehicleTest, APressWhileTheEngineIsOffIsForgotten) {
    PlayerController* c = SpawnVehicle();
    AdvanceRealTime(10.0);
    c->Move(0.0f, false, true);
    c->StartEngine();
    // Ground and spacing would both allow a jump here, so a remembered press would show up as a
    // changed lastJumpTime.
    c->Move(0.0f, false, false);
    EXPECT_FALSE(c->jumpPressed);
    EXPECT_EQ(c->lastJumpTime, 0.0f);
}

TEST_F(VehicleTest, TwoJumpsNeverStartLessThanHalfASecondApart) {
    PlayerController* c = SpawnVehicle();
    c->StartEngine();
    AdvanceRealTime(10.0);
    c->m_Grounded = true;
    c->Move(0.0f, false, true);
    float first = c->lastJumpTime;
    ASSERT_GT(first, 0.0f);
    EXPECT_FALSE(c->m_Grounded) << "a jump clears the ground flag";

    AdvanceRealTime(0.45);
    c->m_Grounded = true;  // the ground check may see ground right after take-off
    c->Move(0.0f, false, true);
    // 0.45 s is short of the half second. The jump is refused but its request stays pending, and
    // 0.06 s later, at 0.51 s, the next call starts it without a new press.
    EXPECT_EQ(c->lastJumpTime, first);
    AdvanceRealTime(0.06);
    c->m_Grounded = true;
    c->Move(0.0f, false, false);  // the same press, still pending
    EXPECT_GT(c->lastJumpTime, first);
}

TEST_F(VehicleTest, AJumpPressLiftsTheVehicleOnceAndTheWheelsGoIntoTheirJump) {
    // UserControl is added so that the press travels the whole way from the input through the
    // controller to the wheel's animator.
    PlayerController* c = SpawnVehicle(-10.0f, vehicle_tests::VehicleJson(R"(, {"type": "UserControl"})"));
    c->StartEngine();
    auto* wheel = vehicle->FindChild("Wheel")->GetComponent<SpriteAnimator>();
    EXPECT_EQ(wheel->mode, SpriteAnimator::Mode::Normal);
    AdvanceRealTime(10.0);
    engine->input().SetButton("Jump", true);
    engine->RunFrames(1);
    engine->input().SetButton("Jump", false);
    float top = 0.0f;
    double jumpedAt = -1.0;
    // Ninety frames are 1.5 s. Going up at 8 and falling at twice 9.81 takes about 0.82 s, which
    // leaves time to land and for the wheel to return to Normal.
    for (int i = 0; i < 90; ++i) {
        engine->RunFrames(1);
        // The negative jumpedAt means no jump seen yet, so these checks run once, in the first
        // frame that shows the jump.
        if (jumpedAt < 0 && c->lastJumpTime > 0.0f) {
            jumpedAt = engine->time().Now();
            EXPECT_EQ(wheel->mode, SpriteAnimator::Mode::Jump);
            EXPECT_NEAR(wheel->JumpTime, jumpedAt, 0.05);
        }
        top = std::max(top, vehicle->transform().position().y);
    }
    ASSERT_GT(jumpedAt, 0.0);
    // One push of 400 for one step on a body of mass 1 gives 8 units per second up; against twice
    // the standard gravity that is about 1.6 units high.
    EXPECT_NEAR(top, 1.63f, 0.1f);
    EXPECT_TRUE(c->m_Grounded) << "back on the ground";
    EXPECT_EQ(wheel->mode, SpriteAnimator::Mode::Normal) << "landed";
    c->StopEngine();
    EXPECT_EQ(wheel->mode, SpriteAnimator::Mode::Idle);
}

TEST_F(VehicleTest, AJumpThatHasNotLiftedTheBodyIsPushedAgainForATenthOfASecond) {
    PlayerController* c = SpawnVehicle();
    AdvanceRealTime(10.0);
    // Fakes a jump that began just now but gave no push. The controller makes up for it in the
    // physics step, even though Move is never called and the engine is off.
    c->lastJumpTime = engine->time().Real();
    engine->RunFrames(2);  // one physics step within the tenth of a second
    // The push gives 8, and one step of 0.02 s under doubled gravity takes about 0.39 off it,
    // hence the tolerance of 0.5.
    EXPECT_NEAR(Body()->velocity().y, 8.0f, 0.5f);

    engine->RunFrames(90);  // back down
    Body()->SetVelocity({0.0f, 0.0f});
    // 0.15 s ago lies outside the tenth of a second, so the body must stay at rest.
    c->lastJumpTime = engine->time().Real() - 0.15f;
    engine->RunFrames(2);
    EXPECT_NEAR(Body()->velocity().y, 0.0f, 0.5f) << "too late for a second push";
}

TEST_F(VehicleTest, FiringSpawnsBothShotsAlongTheMuzzlesAndHeatsTheGun) {
    std::string shot = R"({"version": 1, "root": {"name": "Shot", "layer": "PlayerShot", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "mass": 0.05}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]}})";
    auto shotTemplate = testing_support::MakeTemplate(*engine, shot, "shot.json");
    engine->templates().Put("test/Shot", shotTemplate);
    PlayerController* c = SpawnVehicle();
    c->m_ProjectileHorizontalPrefab.name = c->m_ProjectileVerticalPrefab.name = "test/Shot";
    // The references are filled in by hand, and both point to the one template, so the shots can
    // be told apart by place and direction alone.
    c->m_ProjectileHorizontalPrefab.library = c->m_ProjectileVerticalPrefab.library = &engine->templates();
    std::vector<float> temps;
    c->gunTemperatureChangeEvent.Subscribe([&](float t) { temps.push_back(t); });

    AdvanceRealTime(10.0);
    // Firing does not need the engine: StartEngine was never called here.
    c->Fire();
    auto shots = engine->FindObjectsOfType<engine::Rigidbody2D>();
    std::vector<engine::Rigidbody2D*> fired;
    // The vehicle has a body of its own, so the shots are picked out by name. The checks below
    // expect the horizontal shot first and the vertical one second.
    for (auto* b : shots)
        if (b->gameObject().name == "Shot") fired.push_back(b);
    ASSERT_EQ(fired.size(), 2u);
    engine::Vec3 at = vehicle->transform().position();
    EXPECT_NEAR(fired[0]->gameObject().transform().position().x, at.x + 1.5f, 1e-4f);
    EXPECT_NEAR(fired[0]->velocity().x, 20.0f, 1e-3f);
    EXPECT_NEAR(fired[0]->velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(fired[1]->gameObject().transform().position().y, at.y + 0.68f, 1e-4f);
    EXPECT_NEAR(fired[1]->velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(fired[1]->velocity().y, 20.0f, 1e-3f);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_FLOAT_EQ(temps[0], 5.0f);

    // Too soon: refused without a sound, a shot or an event.
    AdvanceRealTime(0.3);
    c->Fire();
    EXPECT_EQ(temps.size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<engine::Rigidbody2D>().size(), shots.size());
}

TEST_F(VehicleTest, TheGunFiresJustBelowItsLimitAndRefusesAtIt) {
    PlayerController* c = SpawnVehicle();
    AdvanceRealTime(10.0);
    // The limit of 100 is compared before the shot adds its 5 degrees, so the temperature may end
    // above it: 99.9 becomes 104.9.
    c->gunTemperature = 99.9f;
    c->Fire();
    EXPECT_NEAR(c->gunTemperature, 104.9f, 1e-4f);

    // One second clears the fire rate, which leaves the temperature as the reason for the refusal
    // below.
    AdvanceRealTime(1.0);
    c->gunTemperature = 100.0f;
    float lastShot = c->lastShootTime;
    c->Fire();
    EXPECT_FLOAT_EQ(c->gunTemperature, 100.0f);
    EXPECT_EQ(c->lastShootTime, lastShot);
}

TEST_F(VehicleTest, TheGunCoolsWithGameTimeAndNotWhilePaused) {
    PlayerController* c = SpawnVehicle();
    int events = 0;
    float last = -1.0f;
    c->gunTemperatureChangeEvent.Subscribe([&](float t) {
        ++events;
        last = t;
    });
    c->gunTemperature = 10.0f;
    engine->RunFrames(60);  // one second at 5 per second
    EXPECT_NEAR(c->gunTemperature, 5.0f, 0.01f);
    EXPECT_EQ(events, 60);

    engine->time().timeScale = 0.0f;
    events = 0;
    engine->RunFrames(30);
    EXPECT_NEAR(c->gunTemperature, 5.0f, 0.01f) << "paused: no cooling";
    EXPECT_EQ(events, 30) << "the unchanged value is still announced every frame";
    EXPECT_NEAR(last, 5.0f, 0.01f);

    engine->time().timeScale = 1.0f;
    // Two seconds could cool the gun by 10 while about 5 are left, so the exact 0 shows that
    // cooling stops there and does not go negative.
    engine->RunFrames(120);
    EXPECT_EQ(c->gunTemperature, 0.0f);
    events = 0;
    engine->RunFrames(10);
    EXPECT_EQ(events, 0) << "a cold gun says nothing";
    c->NewStage();
    EXPECT_EQ(events, 1) << "a new stage announces 0 even when it was 0";
}

TEST_F(VehicleTest, TheStatsAreTheTemplatesTuning) {
    PlayerController* c = SpawnVehicle();
    VehicleStats s = c->GetVehicleStats();
    EXPECT_EQ(s.speed, 4.0f);
    EXPECT_EQ(s.jump, 400.0f);
    EXPECT_EQ(s.firePower, 20.0f);
    EXPECT_EQ(s.fireRate, 0.5f);
}

}  // namespace
