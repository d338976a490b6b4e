// 2D physics through the engine: bodies, static colliders that follow their transforms, forces,
// triggers, contacts delivered after the step, queries on layer masks, and the collision matrix.
#include "PhysicsTestKit.h"

#include "platform/app/App.h"
#include "platform/io/FileIO.h"

#include <cmath>

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_tests::PhysicsTest;
using physics_tests::TestContactProbe;

namespace {

// A ground slab 40 wide whose top is at y = 0.5.
constexpr const char* kGround = R"({"name": "Ground", "layer": "Ground",
    "components": [{"type": "BoxCollider2D", "size": [40, 1]}, {"type": "TestContactProbe", "label": "ground"}]})";

// EXTRA is pasted inside the Rigidbody2D object after its last field, so it has to begin with a
// comma, as in ', "gravityScale": 0'. The box gets no size and the tests count on it being 1 by 1,
// so a crate at rest has its centre half a unit above the ground. The fixed rotation keeps it
// upright.
std::string Crate(float x, float y, const char* layer = "Player", const char* extra = "") {
    return std::string(R"({"name": "Crate", "layer": ")") + layer + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": [{"type": "Rigidbody2D", "fixedRotation": true)" + extra +
           R"(}, {"type": "BoxCollider2D"}, {"type": "TestContactProbe", "label": "crate"}]})";
}

TEST_F(PhysicsTest, ABoxFallsUnderGravityLandsOnAStaticColliderAndRests) {
    Spawn(kGround);
    GameObject* crate = Spawn(Crate(0, 5));
    auto* rb = crate->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb->IsSimulated());

    // A step is 0.02 s. The formula gives 5 - 0.5 * 9.81 * 0.25 = 3.77. Adding up the motion step
    // by step lands about 0.05 lower, which the tolerance of 0.1 allows.
    Steps(25);  // half a second of free fall: y = 5 - g t² / 2
    EXPECT_NEAR(crate->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(rb->velocity().y, -4.0f);

    // Four seconds in all, enough to land, come to rest and fall asleep.
    Steps(175);
    // The slab's top at 0.5 plus half the crate's height gives 1.0.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f) << "resting on the slab's top at 0.5";
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(crate->transform().position().xy(), rb->position()) << "the pose is written back";
    EXPECT_FALSE(rb->IsAwake()) << "a resting body goes to sleep";
    // A contact that lasts is reported once, when it begins, and not again for each step of
    // resting.
    EXPECT_EQ(TestContactProbe::Count("crate:Hit:Ground"), 1);
}

// The ground has no body; code shifts its transform before each step. The crate must follow it up
// and down, although a static collider has no velocity to pass on.
TEST_F(PhysicsTest, ABodyStandingOnGroundThatCodeMovesEveryStepStaysOnIt) {
    struct Case {
        const char* what;
        Vec2 step;  // ground movement per physics step
    };
    // Over 150 steps the ground moves up to 15 to the left. The slab reaches 20 to each side, so
    // its right end is still at x = 5 and the crate at x = 0 never runs out of ground. Sinking and
    // rising change its height by 1.5.
    const Case cases[] = {
        {"scrolling left", {-0.1f, 0.0f}},
        {"sinking", {-0.05f, -0.01f}},
        {"rising", {-0.05f, 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ground = Spawn(kGround);
        GameObject* crate = Spawn(Crate(0, 1.0f));
        auto* rb = crate->GetComponent<Rigidbody2D>();
        Steps(100);  // settles and falls asleep
        // The crate has to be asleep here: the moving ground must wake it, or it would hang in the
        // air when the ground sinks.
        ASSERT_FALSE(rb->IsAwake());
        // The mover is added only after the crate has settled, so the 150 steps below are the
        // whole path of the ground.
        auto* mover = ground->AddComponent<physics_tests::TestMover>();
        mover->step = c.step;
        const int steps = 150;
        Steps(steps);
        // The ground's position is its centre, and half its height is 0.5.
        float groundTop = ground->transform().position().y + 0.5f;
        EXPECT_NEAR(ground->transform().position().x, c.step.x * steps, 1e-3f);
        EXPECT_NEAR(crate->transform().position().y, groundTop + 0.5f, 0.05f) << "stays on the ground";
        EXPECT_NEAR(crate->transform().position().x, 0.0f, 0.01f) << "a static ground carries nothing along";
        engine->Destroy(ground);
        engine->Destroy(crate);
        // A destroyed object is not gone at once; this step clears both before the next case
        // spawns its own.
        Steps(1);
    }
}

// Writing to the transform moves the simulated body at the next step, as a jump and not as a
// motion, so no velocity comes from it.
TEST_F(PhysicsTest, MovingABodysTransformMovesTheBodyAndKeepsItsVelocity) {
    GameObject* crate = Spawn(Crate(3, 4, "Player", R"(, "gravityScale": 0)"));
    auto* rb = crate->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1.0f, 0.0f});
    Steps(5);
    crate->transform().SetPosition({-10.0f, 0.0f, 2.0f});  // as the game puts the vehicle back at the start
    Steps(1);
    // After the jump to -10 the step still applies the kept velocity: 1 * 0.02 brings x to -9.98.
    EXPECT_NEAR(rb->position().x, -10.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    // The simulation knows only x and y, so writing the pose back must leave z alone.
    EXPECT_FLOAT_EQ(crate->transform().position().z, 2.0f) << "depth is the object's own";
}

// The expected change is force * 0.02 / mass: 100 * 0.02 / 2 = 1, and 400 * 0.02 / 1 = 8. Gravity
// is off and nothing else is near, so the force alone accounts for the velocity.
TEST_F(PhysicsTest, AOneStepForceChangesTheVelocityByForceTimesStepOverMass) {
    struct Case {
        const char* what;
        float mass;
        std::vector<Vec2> forces;  // applied before one step
        Vec2 expected;             // velocity change of that step
    };
    const std::vector<Case> cases = {
        {"one force", 2.0f, {{100.0f, 0.0f}}, {1.0f, 0.0f}},
        {"two forces add up", 2.0f, {{50.0f, 0.0f}, {50.0f, 400.0f}}, {1.0f, 4.0f}},
        {"a jump of the vehicle", 1.0f, {{0.0f, 400.0f}}, {0.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string extra = R"(, "gravityScale": 0, "mass": )" + std::to_string(c.mass);
        GameObject* crate = Spawn(Crate(0, 50, "Player", extra.c_str()));
        auto* rb = crate->GetComponent<Rigidbody2D>();
        EXPECT_FLOAT_EQ(rb->mass(), c.mass);
        // From FixedUpdate, as the vehicle does: the forces act in this step.
        auto* pusher = crate->AddComponent<physics_tests::TestFixedAction>();
        // The action runs at each fixed step, and the counter lets only the first one push. The
        // lambda holds references to it and to the case, so the crate must be gone before this
        // turn of the loop ends.
        int fired = 0;
        pusher->action = [&](physics_tests::TestFixedAction& self) {
            if (fired++ > 0) return;
            for (Vec2 f : c.forces) self.GetComponent<Rigidbody2D>()->AddForce(f);
        };
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
        // With no gravity and no contact the velocity must stay as it is; forces that were not
        // cleared after their step would let it grow.
        Steps(3);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << "the force acted for one step only";
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
        engine->Destroy(crate);
        Steps(1);
    }
}

// A force is gathered and needs a step's duration to act, so the velocity reads 0 until the step
// and then 200 * 0.02 / 4 = 1. An impulse has no duration: 8 / 4 = 2 shows at once.
TEST_F(PhysicsTest, AForceAddedOutsideTheStepActsInTheNextOneAndAnImpulseAtOnce) {
    GameObject* crate = Spawn(Crate(0, 50, "Player", R"(, "gravityScale": 0, "mass": 4)"));
    auto* rb = crate->GetComponent<Rigidbody2D>();
    rb->AddForce({200.0f, 0.0f});  // between frames, as from Update or a contact hook
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    rb->AddForce({0.0f, 8.0f}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-5f);
    // Gravity still counts alongside a force.
    rb->SetGravityScale(1.0f);
    // Clears the velocity left by the force and the impulse, so the last check starts from rest.
    rb->SetVelocity({0.0f, 0.0f});
    rb->AddForce({0.0f, 400.0f});
    Steps(1);
    // 400 / 4 = 100 upwards less 9.81 of gravity, over 0.02 s, gives about 1.80.
    EXPECT_NEAR(rb->velocity().y, (400.0f / 4.0f - 9.81f) * 0.02f, 1e-4f);
}

// Neither side lists the overlap again while it lasts. The two cases differ only in whether the
// moving collider is itself a trigger, and the reports must be the same.
TEST_F(PhysicsTest, ATriggerReportsOneEnterAndOneExitOnBothSides) {
    struct Case {
        const char* what;
        const char* moverTrigger;
    };
    const Case cases[] = {{"a solid body through a trigger", "false"}, {"a trigger through a trigger", "true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by the probes of all cases, so the lines of the case before have to go
        // first.
        TestContactProbe::Log().clear();
        GameObject* zone = Spawn(R"({"name": "Zone", "layer": "Trigger", "components": [
            {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}, {"type": "TestContactProbe", "label": "zone"}]})");
        GameObject* car = Spawn(std::string(R"({"name": "Car", "layer": "Player", "position": [-5, 0], "components": [
            {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "isTrigger": )") +
                                c.moverTrigger + R"(},
            {"type": "TestContactProbe", "label": "car"}]})");
        car->GetComponent<Rigidbody2D>()->SetVelocity({5.0f, 0.0f});
        // 60 steps are 1.2 s, and at 5 units a second the car covers 6. The zone reaches from -1
        // to 1 and the car is half a unit to each side, so at x = 1 they still overlap; they part
        // at 1.5.
        Steps(60);  // from x = -5 to x = 1: inside
        // Comparing the whole log checks the order as well: the zone's probe hears before the
        // car's, for both Enter and Exit.
        EXPECT_EQ(TestContactProbe::Log(), (std::vector<std::string>{"zone:Enter:Car", "car:Enter:Zone"}));
        Steps(60);  // on to x = 7: out again
        EXPECT_EQ(TestContactProbe::Log(),
                  (std::vector<std::string>{"zone:Enter:Car", "car:Enter:Zone", "zone:Exit:Car", "car:Exit:Zone"}));
        engine->Destroy(zone);
        engine->Destroy(car);
        Steps(1);
    }
}

// Two probes on each object show that a contact goes to each component and not just to the first.
// The checks on the stored hit then compare how the two sides see the same contact.
TEST_F(PhysicsTest, ContactsReachEveryComponentOfBothObjectsAfterTheStep) {
    GameObject* ground = Spawn(R"({"name": "Ground", "layer": "Ground", "components": [
        {"type": "BoxCollider2D", "size": [40, 1]},
        {"type": "TestContactProbe", "label": "ground1"}, {"type": "TestContactProbe", "label": "ground2"}]})");
    GameObject* crate = Spawn(R"({"name": "Crate", "layer": "Player", "position": [0, 3], "components": [
        {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D"},
        {"type": "TestContactProbe", "label": "crate1"}, {"type": "TestContactProbe", "label": "crate2"}]})");
    // The crate falls 2 units, which takes about 0.64 s or some 32 steps, so 80 steps include the
    // landing and a while of rest.
    Steps(80);
    for (const char* line : {"ground1:Hit:Crate", "ground2:Hit:Crate", "crate1:Hit:Ground", "crate2:Hit:Ground"})
        EXPECT_EQ(TestContactProbe::Count(line), 1) << line;

    auto probes = crate->GetComponents<TestContactProbe>();
    ASSERT_EQ(probes[0]->hits.size(), 1u);
    const auto& hit = probes[0]->hits[0];
    // The normal points from the other object towards the one that is told, and the relative
    // velocity is the other's minus its own. The crate lands at about 6 units a second downwards,
    // so it sees the ground come at about +6, and the ground sees the crate at about -6.
    EXPECT_EQ(hit.other, "Ground");
    EXPECT_FALSE(hit.otherHasBody) << "the ground is a static collider";
    EXPECT_NEAR(hit.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << "pointing from the ground into the crate";
    // The contact lies on the slab's top.
    EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the ground rushes up at the falling crate";
    // The hook recorded the crate's transform while it ran. A pose from before the step's result
    // was written would still be higher.
    EXPECT_LT(hit.ownPositionSeen.y, 1.1f) << "the hook runs after the step wrote the crate's pose";

    // at() throws when there is no hit, so a missing contact fails the test instead of reading
    // past the end.
    const auto& seenByGround = ground->GetComponents<TestContactProbe>()[0]->hits.at(0);
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-4f);
    EXPECT_TRUE(seenByGround.otherHasBody);
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsTest, AComponentMaySpawnAndDestroyObjectsInsideAContactHook) {
    Spawn(kGround);
    // Three shots hit one target in the same step; the first hit destroys the target and the
    // shot and spawns debris with a collider of its own.
    GameObject* target = Spawn(R"({"name": "Target", "layer": "Enemy", "position": [0, 3], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "TestContactProbe", "label": "target"}]})");
    // The shots start at heights 2.7, 3.0 and 3.3, all within the target's 2.5 to 3.5. They have
    // 1.4 to go from their edge to its side at 20 units a second, about 0.07 s, so they arrive
    // together within the first few steps.
    for (int i = 0; i < 3; ++i)
        Spawn(
            R"({"name": "Shot", "layer": "PlayerShot", "position": [-2, )" + std::to_string(2.7 + 0.3 * i) +
            R"(], "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.1},
              {"type": "TestContactProbe", "label": "shot"}]})")
            ->GetComponent<Rigidbody2D>()
            ->SetVelocity({20.0f, 0.0f});
    auto debris = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Debris", "layer": "Player",
        "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.3, 0.3]},
                       {"type": "TestContactProbe", "label": "debris"}]}})");
    // A reference that turns false when the object is freed; the raw pointer must not be used
    // after that.
    engine::Ref<GameObject> targetRef(target);
    TestContactProbe::Action() = [&](TestContactProbe& probe, const std::string& kind, Collider2D& other) {
        // One function serves the probes of all objects, so the label and kind pick out the
        // target's own hits. The shots and the debris pass through here too and must do nothing.
        if (probe.label != "target" || kind != "Hit") return;
        engine->Destroy(&other.gameObject());
        engine->Destroy(&probe.gameObject());
        // The template is held by debris until the end of the test, so it is there whenever the
        // hook spawns from it. The position is read from the target, which is marked but not yet
        // freed.
        engine->Spawn(debris.get(), probe.transform().position(), 0.0f);
    };
    Steps(10);
    EXPECT_FALSE(targetRef) << "freed at the end of its frame";
    EXPECT_EQ(TestContactProbe::Count("target:Hit:Shot"), 1) << "a destroyed target hears no more hits";
    EXPECT_LE(TestContactProbe::Count("shot:Hit:Target"), 1)
        << "only a shot told before the target's own hook ran; none hears of it once it is destroyed";
    int shotsLeft = 0;
    for (const auto& r : engine->roots()) shotsLeft += r->name == "Shot" ? 1 : 0;
    // Just the shot whose hit the target heard was destroyed; the other two stay.
    EXPECT_EQ(shotsLeft, 2);
    Steps(100);
    EXPECT_EQ(TestContactProbe::Count("debris:Hit:Ground"), 1) << "the spawned debris falls onto the ground";
}

// Taking a collider out of the world ends its contacts without an Exit, and putting it back begins
// them anew with an Enter. This holds for the component, for the whole object and for destruction.
TEST_F(PhysicsTest, ContactsOfDisabledOrDestroyedCollidersEndSilently) {
    // A crate rests inside a trigger zone; then the zone is switched off, on again, and destroyed.
    GameObject* zone = Spawn(R"({"name": "Zone", "layer": "Trigger", "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]}, {"type": "TestContactProbe", "label": "zone"}]})");
    // The crate sits in the middle of the zone without gravity, so it does not leave on its own
    // and a change of overlap can come only from the zone.
    Spawn(Crate(0, 0, "Player", R"(, "gravityScale": 0)"));
    Steps(2);
    ASSERT_EQ(TestContactProbe::Count("zone:Enter:Crate"), 1);

    auto* box = zone->GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    // The collider is out as soon as it is disabled, before a step runs.
    EXPECT_FALSE(box->IsInWorld());
    Steps(3);
    // The sum covers both sides: neither the zone nor the crate may hear an Exit.
    EXPECT_EQ(TestContactProbe::Count("zone:Exit:Crate") + TestContactProbe::Count("crate:Exit:Zone"), 0);
    box->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(TestContactProbe::Count("zone:Enter:Crate"), 2) << "entered afresh";
    EXPECT_EQ(TestContactProbe::Count("crate:Enter:Zone"), 2);

    zone->SetActive(false);
    Steps(2);
    zone->SetActive(true);
    Steps(2);
    EXPECT_EQ(TestContactProbe::Count("crate:Enter:Zone"), 3);

    engine->Destroy(zone);
    Steps(3);
    EXPECT_EQ(TestContactProbe::Count("crate:Exit:Zone"), 0);
    // Counting the whole log also rules out kinds of report the single checks do not ask for.
    EXPECT_EQ(TestContactProbe::Log().size(), 6u) << "three enters on each side, nothing else";
}

TEST_F(PhysicsTest, AnObjectMarkedForDestructionLeavesTheWorldAtTheNextStep) {
    // Ten physics steps in one frame: the crate destroyed by the first zone's hook lives to the
    // end of the frame, but the second zone, which it reaches a few steps later, never hears of it.
    for (const char* zone : {R"({"name": "ZoneA", "position": [1, 0], "layer": "Trigger", "components": [
             {"type": "BoxCollider2D", "isTrigger": true}, {"type": "TestContactProbe", "label": "zoneA"}]})",
                             R"({"name": "ZoneB", "position": [3, 0], "layer": "Trigger", "components": [
             {"type": "BoxCollider2D", "isTrigger": true}, {"type": "TestContactProbe", "label": "zoneB"}]})"})
        Spawn(zone);
    // The zones reach from 0.5 to 1.5 and from 2.5 to 3.5. The crate moves 0.4 a step and is half
    // a unit to each side, so it enters the first zone in step 1 at x = 0.2 and would reach the
    // second in step 6 at x = 2.2.
    GameObject* crate = Spawn(Crate(-0.2f, 0, "Player", R"(, "gravityScale": 0)"));
    crate->GetComponent<Rigidbody2D>()->SetVelocity({20.0f, 0.0f});
    // Tells after the frame whether the crate was freed, without touching the pointer.
    engine::Ref<GameObject> ref(crate);
    bool aliveAfterHook = false;
    TestContactProbe::Action() = [&](TestContactProbe& probe, const std::string& kind, Collider2D& other) {
        if (probe.label == "zoneA" && kind == "Enter") engine->Destroy(&other.gameObject());
    };
    auto* watcher = crate->AddComponent<physics_tests::TestFixedAction>();
    watcher->action = [&](physics_tests::TestFixedAction& self) {
        // Stays true once a fixed step has seen the crate marked. This proves that steps ran
        // between the mark and the end of the frame, without which the checks on the second zone
        // would mean nothing.
        aliveAfterHook = aliveAfterHook || self.gameObject().IsDestroyed();
    };
    // It has to be one long frame. With a frame for each step the crate would be freed before it
    // came near the second zone.
    engine->Frame(0.2);  // ten physics steps: from x = -0.2 to 3.8
    EXPECT_EQ(TestContactProbe::Count("zoneA:Enter:Crate"), 1);
    EXPECT_TRUE(aliveAfterHook) << "the crate still ran its fixed steps after being marked";
    EXPECT_EQ(TestContactProbe::Count("zoneB:Enter:Crate"), 0);
    EXPECT_EQ(TestContactProbe::Count("crate:Enter:ZoneB"), 0);
    EXPECT_EQ(TestContactProbe::Count("zoneA:Exit:Crate"), 0);
    EXPECT_FALSE(ref) << "freed at the end of the frame";
}

// A collider looks up through its parents and joins the first body it meets. The hub passes over
// the wheel, which has no body, and finds the car; the barrel stops at the turret's own body and
// does not reach the car's.
TEST_F(PhysicsTest, AChildsColliderBelongsToTheNearestBodyAbove) {
    GameObject* car = Spawn(R"({"name": "Car", "layer": "Player", "position": [0, 5], "components": [
        {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D", "size": [2, 0.5]}],
        "children": [
          {"name": "Wheel", "layer": "Player", "position": [0.8, -0.5], "components": [{"type": "CircleCollider2D", "radius": 0.25}],
           "children": [{"name": "Hub", "components": [{"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true}]}]},
          {"name": "Turret", "position": [0, 1], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
              {"type": "BoxCollider2D", "size": [0.5, 0.5]}],
           "children": [{"name": "Barrel", "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.1]}]}]}
        ]})");
    auto* carBody = car->GetComponent<Rigidbody2D>();
    GameObject* wheel = car->FindChild("Wheel");
    GameObject* turret = car->FindChild("Turret");
    EXPECT_EQ(car->GetComponent<Collider2D>()->attachedRigidbody(), carBody);
    EXPECT_EQ(wheel->GetComponent<Collider2D>()->attachedRigidbody(), carBody);
    EXPECT_EQ(wheel->FindChild("Hub")->GetComponent<Collider2D>()->attachedRigidbody(), carBody);
    EXPECT_EQ(turret->FindChild("Barrel")->GetComponent<Collider2D>()->attachedRigidbody(),
              turret->GetComponent<Rigidbody2D>());

    // The wheel's circle is where the child is: a ray from below finds it under the car body.
    auto hit = physics->Raycast({0.8f, 0.0f}, {0.0f, 1.0f}, 10.0f, Mask({"Player"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), wheel);
    EXPECT_NEAR(hit.distance, 4.5f - 0.25f, 1e-3f);

    // A collider with no body above is static.
    GameObject* post = Spawn(R"({"name": "Post", "components": [{"type": "BoxCollider2D"}]})");
    EXPECT_EQ(post->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(post->GetComponent<Collider2D>()->IsInWorld());

    // The car and its wheel fall together.
    Steps(10);
    EXPECT_LT(car->transform().position().y, 4.9f);
    auto again = physics->Raycast({0.8f, 0.0f}, {0.0f, 1.0f}, 10.0f, Mask({"Player"}));
    ASSERT_TRUE(again);
    // Measured against the car's height after the fall, so the check holds only if the wheel's
    // collider has moved by the same amount as the car.
    EXPECT_NEAR(again.distance, car->transform().position().y - 0.5f - 0.25f, 1e-3f);
}

// A child's collider stays where its object is on the body: moved against the body it moves in
// the next step, resized it changes at once, and left alone it stays as it was.
TEST_F(PhysicsTest, AChildsColliderOnABodyFollowsItsObjectAndItsSize) {
    GameObject* car = Spawn(R"({"name": "Car", "layer": "Player", "position": [0, 5], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": true}],
        "children": [{"name": "Wheel", "layer": "Player", "position": [0.8, -0.5],
                      "components": [{"type": "CircleCollider2D", "radius": 0.25}]}]})");
    GameObject* wheel = car->FindChild("Wheel");
    // A ray from y = 0 straight up at X. It ends at the wheel's lowest point, so its length gives
    // the wheel's height and size together.
    auto below = [&](float x) { return physics->Raycast({x, 0.0f}, {0.0f, 1.0f}, 10.0f, Mask({"Player"})); };
    Steps(3);
    ASSERT_TRUE(below(0.8f));
    EXPECT_NEAR(below(0.8f).distance, 4.25f, 1e-3f) << "left alone, it stays";

    // The field is written directly, so the physics learns of it only when the next step compares
    // the child's place with the body.
    wheel->transform().localPosition.x = -0.8f;
    Steps(1);
    // The wheel now covers x from -1.05 to -0.55, so the ray at the old place finds nothing.
    EXPECT_FALSE(below(0.8f)) << "moved against the body";
    ASSERT_TRUE(below(-0.8f));
    EXPECT_NEAR(below(-0.8f).distance, 4.25f, 1e-3f);

    // The setter rebuilds the shape at once: the centre at 4.5 less the new radius 0.5 gives 4.0,
    // without a step in between.
    wheel->GetComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    EXPECT_NEAR(below(-0.8f).distance, 4.0f, 1e-3f) << "resized at once";
    // The steps after it must not bring back the size from the loaded content.
    Steps(2);
    EXPECT_NEAR(below(-0.8f).distance, 4.0f, 1e-3f) << "and kept so";
}

// A moved or scaled transform counts from the next step, while a new size set on the collider
// counts at once. The rays come from y = 10, so the distance is 10 less the height of the block's
// top.
TEST_F(PhysicsTest, AStaticColliderFollowsItsTransformAndItsSizeCanChange) {
    GameObject* block = Spawn(R"({"name": "Block", "layer": "Ground", "position": [0, 0],
        "components": [{"type": "BoxCollider2D", "size": [2, 2]}]})");
    auto down = [&](float x) { return physics->Raycast({x, 10.0f}, {0.0f, -1.0f}, 20.0f, Mask({"Ground"})); };
    ASSERT_TRUE(down(0.0f));
    block->transform().Translate({5.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_FALSE(down(0.0f)) << "moved away at the step";
    ASSERT_TRUE(down(5.0f));
    // The block is 2 high, its top at 1, and the distance 9.
    EXPECT_NEAR(down(5.0f).distance, 9.0f, 1e-4f);

    auto* box = block->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), Vec2(2.0f, 2.0f));
    box->SetSize({2.0f, 6.0f});
    EXPECT_EQ(box->size(), Vec2(2.0f, 6.0f));
    // At a height of 6 the top is at 3, which leaves 7.
    EXPECT_NEAR(down(5.0f).distance, 7.0f, 1e-4f) << "the new size counts at once";
    // The scale multiplies the collider's size: 6 * 0.5 = 3 high, the top at 1.5, the distance
    // 8.5.
    block->transform().localScale = {1.0f, 0.5f};
    Steps(1);
    EXPECT_NEAR(down(5.0f).distance, 8.5f, 1e-4f) << "scaled with its object";
}

// Changing the size keeps the collider in the world, so the overlap ends with an Exit on both
// sides, unlike disabling it. The zone first reaches from -1 to 5 and holds the crate at 0; one
// unit wide it covers just 1.5 to 2.5.
TEST_F(PhysicsTest, ShrinkingATriggerAroundABodyEndsTheOverlapWithAnExit) {
    GameObject* zone = Spawn(R"({"name": "Zone", "layer": "Trigger", "position": [2, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [6, 2]}, {"type": "TestContactProbe", "label": "zone"}]})");
    Spawn(Crate(0, 0, "Player", R"(, "gravityScale": 0)"));
    Steps(2);
    ASSERT_EQ(TestContactProbe::Count("zone:Enter:Crate"), 1);
    zone->GetComponent<BoxCollider2D>()->SetSize({1.0f, 2.0f});  // as a wake-up zone narrows with the level
    Steps(2);
    EXPECT_EQ(TestContactProbe::Count("zone:Exit:Crate"), 1);
    EXPECT_EQ(TestContactProbe::Count("crate:Exit:Zone"), 1);
}

TEST_F(PhysicsTest, RaysHonourTheLayerMaskAndComeSortedByDistance) {
    Spawn(R"({"name": "Ground", "layer": "Ground", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})");
    Spawn(R"({"name": "Tank", "layer": "Enemy", "position": [0, 2], "components": [{"type": "BoxCollider2D"}]})");
    Spawn(R"({"name": "Hill", "layer": "Background", "position": [0, 4], "components": [{"type": "BoxCollider2D"}]})");
    Spawn(R"({"name": "Crater", "layer": "Ground", "position": [0, 6], "components": [
        {"type": "BoxCollider2D", "isTrigger": true}]})");
    // Seen from y = 10, the tops are 3.5 away for the crater, 5.5 for the hill, 7.5 for the tank
    // and 9.5 for the ground.
    const Vec2 from{0.0f, 10.0f}, down{0.0f, -1.0f};
    struct Case {
        engine::LayerMask mask;
        float distance;
        std::vector<std::string> all;  // object names, nearest first
    };
    const engine::LayerMask everything = engine::LayerMask::All();
    // A length of 6 ends between the hill at 5.5 and the tank at 7.5, so just the first two are
    // found. A mask with no matching object gives an empty list.
    const std::vector<Case> cases = {
        {Mask({"Ground"}), 20.0f, {"Crater", "Ground"}},
        {Mask({"Enemy"}), 20.0f, {"Tank"}},
        {Mask({"Enemy", "Background"}), 20.0f, {"Hill", "Tank"}},
        {everything, 20.0f, {"Crater", "Hill", "Tank", "Ground"}},
        {everything, 6.0f, {"Crater", "Hill"}},
        {Mask({"UI"}), 20.0f, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::vector<float> distances;
        for (const auto& h : physics->RaycastAll(from, down, c.distance, c.mask)) {
            names.push_back(h.collider->gameObject().name);
            distances.push_back(h.distance);
        }
        EXPECT_EQ(names, c.all) << "mask " << c.mask.value << " distance " << c.distance;
        EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
        // The single ray must agree with the first entry of the full list, and be empty when the
        // list is.
        auto nearest = physics->Raycast(from, down, c.distance, c.mask);
        if (c.all.empty()) {
            EXPECT_FALSE(nearest);
        } else {
            ASSERT_TRUE(nearest);
            EXPECT_EQ(nearest.collider->gameObject().name, c.all.front());
        }
    }
    auto ground = physics->Raycast(from, down, 20.0f, Mask({"Enemy", "Ground"}));
    EXPECT_EQ(ground.collider->gameObject().name, "Crater") << "triggers are hit too; callers skip them";
    auto tank = physics->Raycast(from, down, 20.0f, Mask({"Enemy"}));
    EXPECT_NEAR(tank.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(tank.point.y, 2.5f, 1e-4f);
    EXPECT_NEAR(tank.normal.y, 1.0f, 1e-4f);

    // The tank fills 1.5 to 2.5, so a start at 2.2 is inside it and the distance is 0, not the way
    // to its edge.
    auto inside = physics->Raycast({0.0f, 2.2f}, down, 5.0f, Mask({"Enemy"}));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0.0f) << "a ray starting inside a collider hits it at once";
}

TEST_F(PhysicsTest, CircleOverlapsHonourTheLayerMask) {
    Spawn(R"({"name": "Ground", "layer": "Ground", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})");
    Spawn(R"({"name": "Mine", "layer": "Enemy", "position": [0.5, 0.7], "components": [
        {"type": "CircleCollider2D", "radius": 0.2}]})");
    Spawn(R"({"name": "Bonus", "layer": "Trigger", "position": [-0.3, 0.7], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.2, 0.2]}]})");
    auto names = [&](engine::LayerMask mask, Vec2 at, float r) {
        std::vector<std::string> out;
        for (Collider2D* c : physics->OverlapCircleAll(at, r, mask)) out.push_back(c->gameObject().name);
        // Sorted by name, so the checks do not depend on the order in which the query returns its
        // hits.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The slab's top is 0.1 below this point. The mine's centre is about 0.51 away and its radius
    // is 0.2, so a circle of 0.2 misses it and one of 0.5 reaches it.
    const Vec2 check{0.0f, 0.6f};  // a ground check just above the slab's top
    EXPECT_EQ(names(Mask({"Ground"}), check, 0.2f), std::vector<std::string>{"Ground"});
    EXPECT_EQ(names(Mask({"Ground", "Enemy"}), check, 0.2f), std::vector<std::string>{"Ground"});
    EXPECT_EQ(names(Mask({"Ground", "Enemy"}), check, 0.5f), (std::vector<std::string>{"Ground", "Mine"}));
    // The bonus box is a trigger, and overlaps report it like any other collider.
    EXPECT_EQ(names(engine::LayerMask::All(), check, 0.5f), (std::vector<std::string>{"Bonus", "Ground", "Mine"}));
    EXPECT_EQ(names(Mask({"Background"}), check, 0.5f), std::vector<std::string>{});
    EXPECT_EQ(names(Mask({"Ground"}), {0.0f, 1.0f}, 0.2f), std::vector<std::string>{}) << "clear of the ground";
    // The single form gives null when nothing overlaps.
    EXPECT_EQ(physics->OverlapCircle(check, 0.2f, Mask({"Enemy"})), nullptr);
}

TEST_F(PhysicsTest, TheCollisionMatrixDecidesWhatTouches) {
    // A crate of each layer falls onto a Ground slab: the matrix in physics.json says which land.
    struct Case {
        const char* layer;
        bool lands;
    };
    const Case cases[] = {{"Player", true},     {"Enemy", true},    {"PlayerShot", true},  {"Default", true},
                          {"EnemyShot", false}, {"Trigger", false}, {"Background", false}, {"UI", false}};
    Spawn(kGround);
    // Pointers into cases, which lives to the end of the test, keep each crate together with its
    // expected result.
    std::vector<std::pair<const Case*, GameObject*>> crates;
    // The crates stand 4 apart from x = -15 to 13: all above the slab, which reaches 20 to each
    // side, and too far apart to touch one another.
    float x = -15.0f;
    for (const Case& c : cases) {
        crates.emplace_back(&c, Spawn(Crate(x, 2.0f, c.layer)));
        x += 4.0f;
    }
    // Two seconds. A crate that lands rests at 1.0, while one that passes through falls about 19.6
    // and ends far below -5.
    Steps(100);
    for (auto [c, crate] : crates) {
        float y = crate->transform().position().y;
        if (c->lands)
            EXPECT_NEAR(y, 1.0f, 0.02f) << c->layer;
        else
            EXPECT_LT(y, -5.0f) << c->layer << " falls through";
    }
    // Also asks the matrix directly, for pairs that the falling crates do not cover.
    const auto& layers = engine->layers();
    EXPECT_TRUE(layers.Collides(Layer("Player"), Layer("EnemyShot")));
    EXPECT_TRUE(layers.Collides(Layer("Trigger"), Layer("Player")));
    EXPECT_FALSE(layers.Collides(Layer("Trigger"), Layer("Enemy")));
    EXPECT_FALSE(layers.Collides(Layer("PlayerShot"), Layer("Player")));
    EXPECT_FALSE(layers.Collides(Layer("Background"), Layer("Background")));
}

// The type, gravity scale and velocity are changed on a living body, and each change must show in
// the steps that follow without a new object.
TEST_F(PhysicsTest, ChangingABodysSettingsAtRunTimeTakesEffect) {
    Spawn(kGround);
    GameObject* crate = Spawn(Crate(0, 5, "Player", R"(, "bodyType": "Kinematic")"));
    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Kinematic);
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f) << "kinematic bodies ignore gravity";
    rb->SetVelocity({0.0f, -1.0f});
    // One second at 1 unit a second downwards, from 5 to 4.
    Steps(50);
    EXPECT_NEAR(crate->transform().position().y, 4.0f, 1e-3f) << "and move by their velocity";
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(2.0f);
    // Stops the kinematic motion, so the speed below comes from gravity alone: 2 * 9.81 over 0.2 s
    // gives about -3.92. The crate falls less than half a unit and is still clear of the ground.
    rb->SetVelocity({0.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, -2.0f * 9.81f * 0.2f, 1e-3f);
}

// Disabling the body does not take the collider out of the world. The collider stands still as a
// static one and joins the body again when that is enabled.
TEST_F(PhysicsTest, ABodyRemovedFromAnObjectLeavesItsCollidersStatic) {
    GameObject* crate = Spawn(Crate(0, 5));
    auto* rb = crate->GetComponent<Rigidbody2D>();
    auto* box = crate->GetComponent<Collider2D>();
    ASSERT_EQ(box->attachedRigidbody(), rb);
    rb->SetEnabled(false);
    EXPECT_FALSE(rb->IsSimulated());
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->IsInWorld());
    Steps(10);
    // A static collider does not fall, so the height is still the starting one.
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
    rb->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_LT(crate->transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, RunsAreDeterministic) {
    // Each run makes its own engine and objects, so no state carries over from the first run to
    // the second; only the resulting positions are kept.
    auto run = [](std::vector<Vec2>& out) {
        auto e = testing_support::MakeEngine();
        // Holds the templates for the whole run, since Spawn is given only a plain pointer.
        std::vector<std::shared_ptr<engine::ObjectTemplate>> keep;
        auto spawn = [&](const std::string& root) {
            keep.push_back(testing_support::MakeTemplate(*e, R"({"version": 1, "root": )" + root + "}"));
            return e->Spawn(keep.back().get());
        };
        spawn(kGround);
        std::vector<GameObject*> crates;
        for (int i = 0; i < 40; ++i) {
            // Five rows of eight with small shifts, so the pieces fall onto one another unevenly.
            // For i = 10, x is 2 * 0.7 - 3 + 0.05 = -1.55 and y is 3.2; the piece is a box, as i
            // is even.
            float x = static_cast<float>(i % 8) * 0.7f - 3.0f + static_cast<float>(i % 3) * 0.05f;
            float y = 2.0f + static_cast<float>(i / 8) * 1.2f;
            crates.push_back(spawn(
                std::string(R"({"name": "C", "layer": "Player", "position": [)") + std::to_string(x) + ", " +
                std::to_string(y) + R"(], "rotation": )" + std::to_string(i * 7) +
                R"(, "components": [{"type": "Rigidbody2D"}, {"type": )" +
                (i % 2 ? R"("CircleCollider2D", "radius": 0.3})" : R"("BoxCollider2D", "size": [0.5, 0.5]})") + "]}"));
        }
        e->RunFrames(240);
        for (GameObject* c : crates) out.push_back(c->transform().position().xy());
    };
    std::vector<Vec2> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance: the slightest difference in a sum would grow through the
    // collisions, so equal ends mean equal runs.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "crate " << i;
}

// ---------------------------------------------------------------- content

TEST_F(PhysicsTest, LayerMasksAreReadFromLayerNamesAndABadNameIsReported) {
    auto t = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Vehicle",
        "components": [{"type": "TestLayerMask", "mask": ["Ground", "Enemy"]}]}})");
    GameObject* o = engine->Spawn(t.get());
    // The mask in the content is a list of names, and it must equal the mask made from the same
    // names in code.
    EXPECT_EQ(o->GetComponent<physics_tests::TestLayerMask>()->mask, Mask({"Ground", "Enemy"}));

    // Parse adds its faults to this list. The message leads from the file to the object, the
    // component, the field and the index, and index 1 is the second name, "Lava".
    std::vector<std::string> errors;
    engine::ObjectTemplate::Parse(R"({"version": 1, "root": {"name": "Vehicle", "children": [{"name": "Body",
        "components": [{"type": "TestLayerMask", "mask": ["Ground", "Lava"]}]}]}})",
                                  "vehicles/Buggy.json", engine->Content(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("vehicles/Buggy.json: Body: TestLayerMask.mask[1]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Lava"), std::string::npos) << errors[0];
}

TEST(PhysicsContentTest, ABadLayerNameInTheCollisionMatrixIsAContentError) {
    testing_support::EnsureGameRegistered();
    struct Case {
        const char* what;
        const char* collisions;
        // Pieces of text that must appear in the faults: the place in the file and what is wrong
        // there.
        std::vector<const char*> mentions;
    };
    // The place gets shorter as the fault gets wider: one name in a pair, a whole pair, or the
    // whole list.
    const std::vector<Case> cases = {
        {"unknown layer",
         R"([["Player", "Ground"], ["Player", "Lava"]])",
         {"physics.json: collisions[1][1]", "\"Lava\""}},
        {"not a pair", R"([["Player", "Ground", "Enemy"]])", {"physics.json: collisions[0]", "pair"}},
        {"not a name", R"([["Player", 3]])", {"physics.json: collisions[0][1]", "layer name"}},
        {"not a list", R"({"Player": "Ground"})", {"physics.json: collisions", "list"}},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content;
        engine::WriteFileAtomic(
            content.File("physics.json"),
            std::string(R"({"version": 1, "layers": ["Default", "Ground", "Player"], "collisions": )") + c.collisions +
                "}");
        // The engine reads its content from the temporary folder, so the broken matrix is the one
        // it finds.
        engine::EngineConfig config;
        config.contentDir = content.path();
        engine::Engine e(config);
        engine::GameSetup setup;
        auto faults = engine::CheckContent(e, setup);
        // The faults are joined into one text, so the check does not depend on their order or on
        // whether there are others besides.
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        for (const char* m : c.mentions) EXPECT_NE(all.find(m), std::string::npos) << c.what << "\n" << all;
        // Layers are numbered in the order of the list, so 1 is Ground and 2 is Player. The case
        // with [["Player", 3]] names no such pair, so the answer there cannot come from the broken
        // list.
        EXPECT_TRUE(e.layers().Collides(1, 2)) << c.what << ": a broken matrix is not half applied";
    }
}

TEST(PhysicsContentTest, TheGamesMatrixReadsCleanly) {
    auto e = testing_support::MakeEngine();  // fails on any fault in content/physics.json
    const auto& l = e->layers();
    EXPECT_TRUE(l.Collides(l.IndexOf("Player"), l.IndexOf("Ground")));
    EXPECT_TRUE(l.Collides(l.IndexOf("PlayerShot"), l.IndexOf("Enemy")));
    EXPECT_FALSE(l.Collides(l.IndexOf("Background"), l.IndexOf("Player")));
}

}  // namespace
