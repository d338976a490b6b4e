// How attackers move: the speeder's paces, charge and height keeping, the saucer's wave and
// vertical limits, the virus and the constant-velocity mover.
#include "HazardsTestKit.h"

#include "hazards/EnemyMovement.h"
#include "hazards/SpeederMovement.h"
#include "hazards/UFOControler.h"
#include "hazards/VirusControler.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <ostream>

namespace hazards_tests {
namespace {

// Drives each mover through the engine and checks the velocity, position or state that results. A
// test spawns an object from a JSON description, lets Step advance the engine in frames of 0.02 s,
// then reads the component's public fields and the Rigidbody2D. Random variation is drawn in an
// object's first frame, so tests that need the drawn values, or replace them, step once before
// touching them. The speeder tests share SpawnSpeeder and the parameterised suites build on the
// same fixture.
class MoversTest : public HazardsTest {
protected:
    // A speeder without gravity at world x X, y 10, pacing at 6 units per second and charging at 20.
    engine::GameObject* SpawnSpeeder(float x, float y = 10.0f) {
        engine::GameObject* s = Spawn(R"({"name": "Speeder", "tag": "Enemy", "layer": "Enemy", "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [2, 0.8]},
            {"type": "SpriteRenderer", "sprite": "enemies/speeder.svg"},
            {"type": "SpeederMovement", "sprites": ["enemies/speeder.svg", "enemies/speeder.svg"],
             "attackSprite": "enemies/speeder_attack.svg", "movement": [6, 0, 0], "attackMovement": [20, 0, 0],
             "spriteRenderer": ".", "animationTime": 0.1, "layerMask": ["Ground"]}]})");
        // The position is set before any Step, so the speeder's first frame already decides its
        // direction and height from here.
        s->transform().SetPosition({x, y, 0});
        return s;
    }
    static float X(engine::GameObject* o) { return o->transform().position().x; }
};

// ---------------------------------------------------------------- the speeder

struct Turn {
    bool attack;   // the charge began
    // It is compared at the charge as well, where it is still true because the last pace ran
    // forward.
    bool forward;  // otherwise: the new pacing direction
    int loop;      // paces completed at that moment
};

// Records a Turn whenever the direction or the charge flag changes and compares the whole list at
// the end. From −20 the speeder flies right past −14, back past −15 (loop 1), right past −14, back
// past −15 (loop 2), and charges when it next passes −15 going right.
TEST_F(MoversTest, ASpeederWithTwoPacesTurnsForwardTwiceAtMinus15AndThenCharges) {
    engine::GameObject* speeder = SpawnSpeeder(-20.0f);
    Step();  // first frame: the pace count is drawn; this speeder gets two
    auto* m = speeder->GetComponent<SpeederMovement>();
    ASSERT_TRUE(m->maxLoop == 2 || m->maxLoop == 3);
    // The first frame draws 2 or 3, so the value is replaced only after that frame; set earlier,
    // it would be overwritten by the draw.
    m->maxLoop = 2;

    std::vector<Turn> turns;
    std::vector<float> where;
    bool forward = m->forward;
    // The run covers about 9 units at 6 per second, roughly 75 steps. The limit of 1000 only stops
    // a speeder that never charges from hanging the test.
    for (int i = 0; i < 1000 && !m->attack; ++i) {
        Step();
        // The charge must be tested on its own: forward is already true from the turn before it,
        // so comparing directions alone would miss the fifth entry.
        if (m->forward != forward || m->attack) {
            turns.push_back({m->attack, m->forward, m->loop});
            where.push_back(X(speeder));
            forward = m->forward;
        }
    }
    ASSERT_TRUE(m->attack) << "it never charged";
    ASSERT_EQ(turns.size(), 5u);
    // back right of −14, forward left of −15 (pace 1), back, forward (pace 2), charge past −15
    const Turn expected[] = {{false, false, 0}, {false, true, 1}, {false, false, 1}, {false, true, 2}, {true, true, 2}};
    for (size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turns[i].attack, expected[i].attack);
        EXPECT_EQ(turns[i].forward, expected[i].forward);
        EXPECT_EQ(turns[i].loop, expected[i].loop);
    }
    const float step = 6.0f * 0.02f;  // one physics step of pacing
    // Entries 0 and 2 are the turns back, 1 and 3 the turns forward. A turn is noticed in the
    // first frame past its limit, so it may lie up to one step of 0.12 beyond: as far as −13.88 on
    // the right and −15.12 on the left.
    for (size_t i : {0u, 2u}) EXPECT_TRUE(where[i] > -14.0f && where[i] <= -14.0f + step) << where[i];
    for (size_t i : {1u, 3u}) EXPECT_TRUE(where[i] < -15.0f && where[i] >= -15.0f - step) << where[i];
    EXPECT_TRUE(where[4] > -15.0f && where[4] <= -15.0f + step) << "it charges the moment it passes −15";

    EXPECT_EQ(speeder->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{20, 0}));
    Step();  // the sprites are updated before the pacing in each frame
    EXPECT_EQ(speeder->GetComponent<engine::SpriteRenderer>()->sprite.path, "enemies/speeder_attack.svg");
    Step(29);
    // Thirty steps at 20 per second carry it about 12 units, from −15 to about −3, well past the
    // bound of −5. A speeder that had gone back to pacing would still be near −14.
    EXPECT_GT(X(speeder), -15.0f + 20.0f * 0.5f) << "the charge is held";
    EXPECT_EQ(m->loop, 2);
}

// Starting at 0, it has 15 units to fly back, about 125 steps, before its first turn forward. That
// turn already counts as pace 1, just as for a speeder that starts on the left.
TEST_F(MoversTest, ASpeederAheadOfItsPacesFliesBackFirstAndCountsFromItsFirstTurnForward) {
    engine::GameObject* speeder = SpawnSpeeder(0.0f);
    Step();
    auto* m = speeder->GetComponent<SpeederMovement>();
    EXPECT_FALSE(m->forward) << "right of −14 it turns back at once";
    EXPECT_EQ(speeder->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{-6, 0}));
    ASSERT_TRUE(StepUntil([&] { return m->forward; }, 1000));
    EXPECT_LT(X(speeder), -15.0f);
    EXPECT_EQ(m->loop, 1);
}

struct GapCase {
    float gap;       // from the speeder down to the ground
    float expected;  // the speeder's height above the ground afterwards
    // GoogleTest prints the parameter with this operator, so a failure names its gap instead of
    // showing raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const GapCase& c) { return os << "gap " << c.gap; }
};

class SpeederHeightTest : public MoversTest, public ::testing::WithParamInterface<GapCase> {};

// The gap is measured from the speeder's own position, not from the underside of its collider: a
// gap of 1.2 over the surface at 2 puts it at y 3.2.
TEST_P(SpeederHeightTest, ASpeederKeepsAGapWithinItsRangeAndIsPutOneUnitAboveOtherwise) {
    // Ground whose top is at y = 2; the speeder stands still (no pacing speed) over it.
    Spawn(
        R"({"name": "Ground", "layer": "Ground", "position": [-30, 1], "components": [{"type": "BoxCollider2D", "size": [40, 2]}]})");
    engine::GameObject* speeder = SpawnSpeeder(-30.0f, 2.0f + GetParam().gap);
    // With no pacing speed, height keeping is the only thing that can move the speeder, and its x
    // must stay exactly −30.
    speeder->GetComponent<SpeederMovement>()->movement = {0, 0, 0};
    // Several steps also show that a corrected height is stable: a gap of 1 lies within the range
    // and is not corrected again.
    Step(3);
    EXPECT_NEAR(speeder->transform().position().y, 2.0f + GetParam().expected, 1e-4f);
    EXPECT_FLOAT_EQ(X(speeder), -30.0f);
}

// 0.65 and 1.45 are still kept while 0.5 and 1.6 are corrected, so the limits lie between those
// pairs. At 4 the ground is still found, but at 6 it is out of reach and the height stays as it
// was.
INSTANTIATE_TEST_SUITE_P(Gaps, SpeederHeightTest,
                         ::testing::Values(GapCase{1.2f, 1.2f}, GapCase{0.65f, 0.65f}, GapCase{1.45f, 1.45f},
                                           GapCase{0.5f, 1.0f}, GapCase{1.6f, 1.0f}, GapCase{4.0f, 1.0f},
                                           GapCase{6.0f, 6.0f}));

TEST_F(MoversTest, ASpeederIgnoresATriggerUnderIt) {
    Spawn(
        R"({"name": "Ground", "layer": "Ground", "position": [-30, 1], "components": [{"type": "BoxCollider2D", "size": [40, 2]}]})");
    // A trigger whose top is 0.3 below the speeder, which is 2 above the ground: either gap alone
    // would put it back to one unit above.
    Spawn(
        R"({"name": "Zone", "layer": "Ground", "position": [-30, 3.45], "components": [{"type": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true}]})");
    engine::GameObject* speeder = SpawnSpeeder(-30.0f, 4.0f);
    speeder->GetComponent<SpeederMovement>()->movement = {0, 0, 0};
    Step(3);
    // The trigger's top is at 3.7, so reacting to it would give 4.7, and reacting to the ground
    // beneath it would give 3. The height stays at 4, so a trigger as the nearest thing below
    // means no correction at all.
    EXPECT_FLOAT_EQ(speeder->transform().position().y, 4.0f);
}

// ---------------------------------------------------------------- the saucer

struct LimitCase {
    // It becomes part of the test's name, so it must be unique in the suite and hold only letters
    // and digits.
    const char* name;
    float y;
    float v_move;
    float expectedVy;
    friend std::ostream& operator<<(std::ostream& os, const LimitCase& c) { return os << c.name; }
};

class SaucerLimitTest : public MoversTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SaucerLimitTest, ASaucerBeyondALimitIsNotSteeredFurtherButMayComeBack) {
    const LimitCase& c = GetParam();
    engine::GameObject* ufo = Spawn(R"({"name": "Saucer", "layer": "Enemy", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "UFOControler", "minPositionY": 2, "maxPositionY": 6, "m_MaxSpeed": 4}]})");
    ufo->transform().SetPosition({0, c.y, 0});
    auto* saucer = ufo->GetComponent<UFOControler>();
    // Move is called directly and no frame runs, so neither the wave nor the random variation
    // affects the result. Each argument is scaled by m_MaxSpeed: 1.5 × 4 gives the 6 expected for
    // x.
    saucer->Move(1.5f, c.v_move);
    engine::Vec2 v = ufo->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_FLOAT_EQ(v.x, 6.0f) << "the horizontal speed is not limited";
    EXPECT_FLOAT_EQ(v.y, c.expectedVy);
}

// Only the direction that leads further out is cut to 0; the way back keeps its full speed, such
// as 0.5 × 4 = 2 from below. Exactly at 6 the saucer may still climb, so the limit applies only
// beyond it.
INSTANTIATE_TEST_SUITE_P(
    Limits, SaucerLimitTest,
    ::testing::Values(LimitCase{"AboveClimbing", 6.5f, 1.0f, 0.0f}, LimitCase{"AboveDescending", 6.5f, -1.0f, -4.0f},
                      LimitCase{"AtTheTopClimbing", 6.0f, 1.0f, 4.0f}, LimitCase{"BelowDescending", 1.5f, -0.5f, 0.0f},
                      LimitCase{"BelowClimbing", 1.5f, 0.5f, 2.0f}, LimitCase{"InsideEitherWay", 4.0f, -1.0f, -4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoversTest, ASaucerAboveItsCeilingClimbsNoFurtherUnderItsWave) {
    engine::GameObject* ufo = Spawn(R"({"name": "Saucer", "layer": "Enemy", "position": [0, 5], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "UFOControler", "maxPositionY": 4, "v_speed": 2, "h_speed": 1, "m_MaxSpeed": 3}]})");
    float highest = 5.0f;
    // 600 steps are 12 s. The phase grows by about 3 per second, so the wave makes more than five
    // full turns and pushes upwards many times.
    for (int i = 0; i < 600; ++i) {
        Step();
        highest = std::max(highest, ufo->transform().position().y);
    }
    EXPECT_LE(highest, 5.0f + 1e-4f) << "from above its ceiling it only ever descends";
    // Once below 4 the wave may lift it again, but only until it passes the ceiling. One step at
    // speed 3 is 0.06, so 4.5 leaves ample room.
    EXPECT_LT(ufo->transform().position().y, 4.5f) << "and it did come down";
}

// The phase is advanced twice in a step: by the horizontal rate before x is computed, then by the
// vertical rate before y is. With rates of 1 and 2 that adds 0.02 and then 0.04.
TEST_F(MoversTest, OnePhaseDrivesBothPartsOfTheSaucersSpeed) {
    engine::GameObject* ufo = Spawn(R"({"name": "Saucer", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "UFOControler", "v_speed": 2, "h_speed": 1, "m_MaxSpeed": 10}]})");
    Step();  // first frame (the rates vary a little) and one physics step
    auto* saucer = ufo->GetComponent<UFOControler>();
    const float h = saucer->h_speed, v = saucer->v_speed;
    EXPECT_TRUE(h >= 0.95f && h <= 1.05f) << h;
    EXPECT_TRUE(v >= 1.9f && v <= 2.1f) << v;
    // Read after the first frame, when the rates have their final values, so that exactly one step
    // lies between the two readings.
    const float before = saucer->input;
    Step();
    EXPECT_NEAR(saucer->input - before, (h + v) * 0.02f, 1e-6f);
    engine::Vec2 vel = ufo->GetComponent<engine::Rigidbody2D>()->velocity();
    // x uses the phase after only the first advance, and the added 0.5 makes the saucer drift
    // right on average. y uses the final phase, which is what input holds afterwards.
    EXPECT_NEAR(vel.x, 10.0f * (std::sin(before + h * 0.02f) + 0.5f), 1e-4f);
    EXPECT_NEAR(vel.y, 10.0f * std::sin(saucer->input), 1e-4f);
}

TEST_F(MoversTest, TwoSaucersOfOneTemplateDifferSlightly) {
    const std::string json = R"({"name": "Saucer", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "UFOControler", "v_speed": 2, "h_speed": 1}]})";
    auto* a = Spawn(json)->GetComponent<UFOControler>();
    auto* b = Spawn(json)->GetComponent<UFOControler>();
    Step();
    EXPECT_NE(a->h_speed, b->h_speed);
    EXPECT_NE(a->v_speed, b->v_speed);
}

// ---------------------------------------------------------------- virus and constant movers

TEST_F(MoversTest, AVirusDriftsAtItsOwnSlightlyVariedSpeed) {
    engine::GameObject* virus = Spawn(R"({"name": "Virus", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "VirusControler", "h_speed": 5}]})");
    Step(2);
    const float h = virus->GetComponent<VirusControler>()->h_speed;
    // The variation is up to a tenth either way: 5 becomes 4.5 to 5.5. The velocity is then
    // compared with the varied value, not with 5.
    EXPECT_TRUE(h >= 4.5f && h <= 5.5f) << h;
    EXPECT_EQ(virus->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{h, 0}));
}

TEST_F(MoversTest, AConstantMoverRewritesItsVelocityEveryFrame) {
    engine::GameObject* rocket = Spawn(R"({"name": "Rocket", "components": [
        {"type": "Rigidbody2D", "gravityScale": 1}, {"type": "EnemyMovement", "movement": [-3, 1, 7]}]})");
    // Twenty steps give gravity 0.4 s to act on the body. The third component of movement, 7, has
    // no place in a two-dimensional velocity and is dropped.
    Step(20);
    EXPECT_EQ(rocket->GetComponent<engine::Rigidbody2D>()->velocity(), (engine::Vec2{-3, 1}))
        << "gravity never builds up";
}

}  // namespace
}  // namespace hazards_tests
