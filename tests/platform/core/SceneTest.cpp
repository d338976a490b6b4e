// Scene objects: the order of hooks, deferred destroy, lookups, run-long managers.
#include "PlatformTestKit.h"

using platform_tests::EngineTest;
using platform_tests::Journal;
using platform_tests::RecordingSystem;
using platform_tests::TestCounter;
using platform_tests::TestSingleton;

namespace {

// One counter on each of three levels. The peer paths are read from the root of the template:
// Arm/Hand leads down to the grandchild and a single dot is the root itself, so one link points
// down the tree and one up.
const char* kRig = R"({"version": 1, "root": {
  "name": "Rig", "components": [{"type": "TestCounter", "label": "root", "peer": "Arm/Hand"}],
  "children": [
    {"name": "Arm", "components": [{"type": "TestCounter", "label": "arm", "peer": "."}],
     "children": [{"name": "Hand", "components": [{"type": "TestCounter", "label": "hand"}]}]}
  ]}})";

// Uses the label both as the object's name and as the counter's label. It is pasted into the JSON
// as it stands, so it must not contain quotes or backslashes.
std::string Counter(const std::string& label) {
    return R"({"version": 1, "root": {"name": ")" + label + R"(", "components": [{"type": "TestCounter", "label": ")" +
           label + R"("}]}})";
}

// True when every line whose hook is in BEFORE comes before every line whose hook is in AFTER.
bool AllBefore(std::initializer_list<std::string_view> before, std::initializer_list<std::string_view> after) {
    // Only the last line of the one group and the first of the other matter. The start values make
    // the result true when a group has no lines at all, so tests that need the hooks to have run
    // count them separately.
    int lastBefore = -1, firstAfter = INT32_MAX;
    const auto& lines = Journal::Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // A line reads label.Hook, and the hook is what follows the first dot. A label with a dot
        // in it would therefore not be matched.
        std::string_view hook = std::string_view(lines[i]).substr(lines[i].find('.') + 1);
        for (auto b : before)
            if (hook == b) lastBefore = std::max(lastBefore, i);
        for (auto a : after)
            if (hook == a) firstAfter = std::min(firstAfter, i);
    }
    return lastBefore < firstAfter;
}

}  // namespace

class SceneTest : public EngineTest {};

TEST_F(SceneTest, SpawnCreatesTheWholeTreeWithItsLinksBeforeReturning) {
    auto rig = Template(kRig);
    // -1 means that no Awake has run yet; the hook below fills it in once and ignores later calls.
    int countersSeenInFirstAwake = -1;
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        if (hook == "Awake" && countersSeenInFirstAwake < 0)
            countersSeenInFirstAwake =
                static_cast<int>(c.gameObject().root()->GetComponentsInChildren<TestCounter>().size());
    };
    engine::GameObject* root = engine->Spawn(rig.get(), engine::Vec3{4, 2}, 0.0f);
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(countersSeenInFirstAwake, 3) << "the first Awake already sees the whole tree";
    auto counters = root->GetComponentsInChildren<TestCounter>();
    ASSERT_EQ(counters.size(), 3u);
    for (TestCounter* c : counters) {
        EXPECT_EQ(c->awakes, 1) << c->label;
        EXPECT_EQ(c->enables, 1) << c->label;
        EXPECT_EQ(c->starts, 0) << c->label << ": Start waits for the first frame";
    }
    // The components come parent first: root, arm, hand. Both links were already set when Awake
    // ran, the one that points down the tree included.
    EXPECT_EQ(counters[0]->peerInAwake, "Hand");
    EXPECT_EQ(counters[1]->peerInAwake, "Rig");
    EXPECT_FLOAT_EQ(root->transform().position().x, 4.0f);

    // Drops the Awake and OnEnable lines of the spawn, so that the list below holds one frame
    // only.
    Journal::Lines().clear();
    engine->Frame(0.02);  // exactly one fixed step
    // All three Start calls come before the first fixed step, and that step is complete before any
    // Update. Within each hook the parent goes before its children.
    EXPECT_EQ(Journal::Lines(),
              (std::vector<std::string>{"root.Start", "arm.Start", "hand.Start", "root.FixedUpdate", "arm.FixedUpdate",
                                        "hand.FixedUpdate", "root.Update", "arm.Update", "hand.Update"}));
}

TEST_F(SceneTest, LoadingASceneRunsEveryCreationHookBeforeAnyFirstFrame) {
    auto extra = Template(Counter("spawned"));
    auto scene = Template(R"({"version": 1, "objects": [
      {"name": "A", "components": [{"type": "TestCounter", "label": "a"}]},
      {"name": "B", "components": [{"type": "TestCounter", "label": "b"}],
       "children": [{"name": "C", "components": [{"type": "TestCounter", "label": "c", "peer": "A"}]}]}
    ]})");
    // A's Awake spawns another object: its creation hooks belong to the load too.
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        // Spawns in the middle of the load, while its creation hooks are being run.
        if (c.label == "a" && hook == "Awake") c.engine().Spawn(extra.get());
    };
    engine->LoadScene(*scene);
    // Four are a, b, c and the object that a's Awake spawned. None of them starts during the load.
    EXPECT_EQ(Journal::WithHook("Awake").size(), 4u);
    EXPECT_EQ(Journal::WithHook("Start").size(), 0u);
    EXPECT_EQ(engine->Find("C")->GetComponent<TestCounter>()->peerInAwake, "A");

    engine->Frame(0.02);
    EXPECT_EQ(Journal::WithHook("Start").size(), 4u);
    // The journal has not been cleared since the load, so this compares the creation hooks of the
    // load with the Start calls of the first frame.
    EXPECT_TRUE(AllBefore({"Awake", "OnEnable"}, {"Start"}));
    EXPECT_TRUE(AllBefore({"Start"}, {"FixedUpdate", "Update"}));
}

TEST_F(SceneTest, LoadingASceneReplacesTheOldOneButKeepsObjectsMarkedToStay) {
    auto scene = Template(
        R"({"version": 1, "objects": [{"name": "Level", "components": [{"type": "TestCounter", "label": "level"}]}]})");
    engine->LoadScene(*scene);
    engine::GameObject* keeper = engine->CreateObject("Keeper");
    keeper->AddComponent<TestCounter>()->label = "keeper";
    engine->DontDestroyOnLoad(keeper);
    // A Ref turns false when its object is freed, whereas a plain pointer would be left dangling
    // by the second load.
    engine::Ref<engine::GameObject> oldLevel = engine->Find("Level");
    engine->RunFrames(2);

    // Called from outside a hook, the load takes place at once, so the checks below need no frame.
    engine->LoadScene(*scene);
    EXPECT_FALSE(oldLevel) << "the old scene's objects are freed";
    EXPECT_EQ(Journal::Count("level.OnDestroy"), 1);
    EXPECT_EQ(engine->Find("Keeper"), keeper);
    // The same name as before but a new object: oldLevel is already empty.
    EXPECT_NE(engine->Find("Level"), nullptr);
    EXPECT_EQ(Journal::Count("keeper.OnDestroy"), 0);
}

TEST_F(SceneTest, ASceneLoadAskedForInAHookHappensAtTheEndOfTheFrame) {
    auto scene = Template(
        R"({"version": 1, "objects": [{"name": "Level", "components": [{"type": "TestCounter", "label": "level"}]}]})");
    engine->LoadScene(*scene);
    engine->RunFrames(1);
    Journal::Lines().clear();
    bool stillThereAfterAsking = false;
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        // The first update ran before this action was set, so the request is made in the second
        // frame, by the old copy. The new copy is created at the end of that frame and does not
        // get as far as its own second update.
        if (hook == "Update" && c.updates == 2) {
            engine::Ref<TestCounter> self = &c;
            c.engine().LoadScene(*scene);
            stillThereAfterAsking = static_cast<bool>(self);  // the caller must outlive its own call
            // Writes to the component after the load was asked for, which is valid only because
            // the load is put off to the end of the frame.
            if (self) c.updates += 100;
        }
    };
    // This single frame both asks for the load and carries it out.
    engine->RunFrames(1);
    EXPECT_TRUE(stillThereAfterAsking);
    EXPECT_EQ(Journal::Count("level.OnDestroy"), 1);
    EXPECT_EQ(Journal::Count("level.Awake"), 1) << "the new copy is created after the old one is freed";
    EXPECT_LT(Journal::First("level.OnDestroy"), Journal::First("level.Awake"));
}

TEST_F(SceneTest, AnObjectSpawnedDuringUpdateStartsInTheNextFrameBeforeItsFirstSteps) {
    auto late = Template(Counter("late"));
    engine::GameObject* spawner = engine->Spawn(Template(Counter("spawner")).get());
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        // The check on the count makes this a single spawn, in the spawner's first Update.
        if (c.label == "spawner" && hook == "Update" && c.updates == 1) c.engine().Spawn(late.get());
    };
    ASSERT_NE(spawner, nullptr);
    engine->Frame(0.02);
    // The Awake line directly follows the spawner's Update line, so the hook ran inside the Spawn
    // call and was not put off.
    EXPECT_EQ(Journal::First("late.Awake"), Journal::First("spawner.Update") + 1) << "created during the spawn";
    EXPECT_EQ(Journal::Count("late.Update"), 0);
    EXPECT_EQ(Journal::Count("late.Start"), 0);

    Journal::Lines().clear();
    engine->Frame(0.02);
    // Position 0 means that the new object starts before any fixed step of the frame, the
    // spawner's included.
    EXPECT_EQ(Journal::First("late.Start"), 0);
    EXPECT_LT(Journal::First("late.Start"), Journal::First("late.FixedUpdate"));
    EXPECT_LT(Journal::First("late.FixedUpdate"), Journal::First("late.Update"));
}

TEST_F(SceneTest, InactiveObjectsGetNoHooksUntilFirstActivated) {
    auto t = Template(R"({"version": 1, "root": {"name": "Base", "children": [
      {"name": "Off", "active": false, "components": [{"type": "TestCounter", "label": "off"}],
       "children": [{"name": "Deep", "components": [{"type": "TestCounter", "label": "deep"}]}]},
      {"name": "Idle", "components": [{"type": "TestCounter", "label": "idle", "enabled": false}]}
    ]}})");
    engine::GameObject* base = engine->Spawn(t.get());
    engine->RunFrames(5);
    for (const auto& l : Journal::Lines()) {
        // rfind with position 0 looks only at the beginning of the line, so this asks that no line
        // start with the label.
        EXPECT_NE(l.rfind("off.", 0), 0u) << l;
        EXPECT_NE(l.rfind("deep.", 0), 0u) << l;
    }
    // Idle's object is active, so its component gets Awake even though it is disabled. OnEnable,
    // Start and Update wait until it is enabled.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"idle.Awake"})) << "a disabled component is only created";
    EXPECT_EQ(engine->Find("Off"), nullptr) << "lookups skip inactive objects";
    // The plain search finds idle, since a disabled component on an active object counts. Passing
    // true adds off and deep and makes three.
    EXPECT_EQ(engine->FindObjectsOfType<TestCounter>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<TestCounter>(true).size(), 3u);

    Journal::Lines().clear();
    // Reached through its parent, because Find on the engine passes over inactive objects while
    // FindChild does not.
    engine::GameObject* off = base->FindChild("Off");
    off->SetActive(true);
    // Each component gets Awake and OnEnable together before the next one has its turn, the parent
    // first. This happens inside SetActive, before any frame.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"off.Awake", "off.OnEnable", "deep.Awake", "deep.OnEnable"}));
    engine->Frame(0.02);
    EXPECT_EQ(Journal::Count("off.Start"), 1);
    EXPECT_EQ(Journal::Count("deep.Update"), 1);

    Journal::Lines().clear();
    off->SetActive(false);
    // Deactivating the parent reaches the child's component as well, again parent first and at
    // once.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"off.OnDisable", "deep.OnDisable"}));
    engine->RunFrames(3);
    EXPECT_EQ(Journal::Lines().size(), 2u) << "no hooks while inactive";

    Journal::Lines().clear();
    off->SetActive(true);
    engine->Frame(0.02);
    EXPECT_EQ(Journal::Count("off.Awake"), 0) << "created once";
    EXPECT_EQ(Journal::Count("off.Start"), 0) << "started once";
    EXPECT_EQ(Journal::Count("off.OnEnable"), 1);
    EXPECT_EQ(Journal::Count("off.Update"), 1);

    Journal::Lines().clear();
    base->FindChild("Idle")->GetComponent<TestCounter>()->SetEnabled(true);
    engine->Frame(0.02);
    // Idle had its Awake when it was spawned, so enabling it brings only OnEnable. Start follows
    // in the next frame, ahead of the first Update.
    EXPECT_EQ(Journal::Lines().front(), "idle.OnEnable");
    EXPECT_LT(Journal::First("idle.Start"), Journal::First("idle.Update"));
}

TEST_F(SceneTest, DestroyDisablesThenDestroysTheWholeTreeAtTheEndOfTheFrame) {
    // Writes the System lines to the journal. Its Render line is the mark that shows the
    // destruction coming after the drawing.
    engine->AddSystem(std::make_unique<RecordingSystem>());
    auto t =
        Template(R"({"version": 1, "root": {"name": "Ship", "components": [{"type": "TestCounter", "label": "ship"}],
      "children": [{"name": "Gun", "components": [{"type": "TestCounter", "label": "gun"}]},
                   {"name": "Spare", "active": false, "components": [{"type": "TestCounter", "label": "spare"}]}]}})");
    // Refs are needed here, as the checks after the frame ask whether these objects and the
    // component have been freed.
    engine::Ref<engine::GameObject> ship = engine->Spawn(t.get());
    engine::Ref<engine::GameObject> gun = ship->FindChild("Gun");
    engine::Ref<TestCounter> gunCounter = gun->GetComponent<TestCounter>();
    engine->RunFrames(1);

    Journal::Lines().clear();
    engine->Destroy(ship.get());
    engine->Destroy(ship.get());  // a second call does nothing
    EXPECT_TRUE(ship->IsDestroyed());
    // No frame has run since Destroy, so the mark reaches the children within the call itself.
    EXPECT_TRUE(gun->IsDestroyed()) << "children are marked with their parent";
    engine->Frame(1.0 / 60);
    EXPECT_FALSE(ship);
    EXPECT_FALSE(gun);
    EXPECT_FALSE(gunCounter);
    EXPECT_EQ(Journal::Count("ship.OnDisable"), 1);
    EXPECT_EQ(Journal::Count("ship.OnDestroy"), 1);
    EXPECT_EQ(Journal::Count("gun.OnDestroy"), 1);
    EXPECT_EQ(Journal::Count("spare.OnDestroy"), 0) << "never created, so never destroyed";
    EXPECT_TRUE(AllBefore({"Render"}, {"OnDisable", "OnDestroy", "Freed"}));
    // Holds across the whole tree: the gun is disabled before the ship gets its OnDestroy.
    EXPECT_TRUE(AllBefore({"OnDisable"}, {"OnDestroy"}));
    // Freed lines carry the object's name, Ship, and not the label of its counter, ship. The
    // inactive Spare is freed with the rest although its counter got no OnDestroy.
    EXPECT_EQ(Journal::Count("Ship.Freed") + Journal::Count("Gun.Freed") + Journal::Count("Spare.Freed"), 3);
    EXPECT_EQ(engine->ComponentCount(), 0u);
}

TEST_F(SceneTest, OneFrameRunsFixedStepsThenUpdateThenRoutinesThenDrawingThenDestruction) {
    engine->AddSystem(std::make_unique<RecordingSystem>());
    engine::GameObject* x = engine->Spawn(Template(Counter("X")).get());
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        // Gives X a running routine, so that the place of the routines within a frame shows in the
        // journal.
        if (hook == "Start") c.StartCoroutine(c.TickEveryFrame(10));
        // Marks X in the middle of the second frame. Its routine still runs in that frame, and the
        // frame goes on to its drawing before X is taken down.
        if (hook == "Update" && c.updates == 2) c.engine().Destroy(&c.gameObject());
    };
    // Takes Start and the first update out of the way, so that the next frame is an ordinary one.
    engine->Frame(0.04);
    Journal::Lines().clear();
    engine->Frame(0.04);  // two fixed steps
    // Each fixed step calls the components and then the systems, and 0.04 s makes two such pairs.
    // LateUpdate and Render belong to the systems and follow the routine; disabling, OnDestroy and
    // the freeing close the frame.
    EXPECT_EQ(Journal::Lines(),
              (std::vector<std::string>{"System.BeginFrame", "X.FixedUpdate", "System.FixedStep", "X.FixedUpdate",
                                        "System.FixedStep", "X.Update", "X.Routine", "System.LateUpdate",
                                        "System.Render", "X.OnDisable", "X.OnDestroy", "X.Freed"}));
    (void)x;
}

TEST_F(SceneTest, CallsLeftForTheEndOfTheHooksRunOnceAfterTheRoutinesAndBeforeTheDrawing) {
    engine->AddSystem(std::make_unique<RecordingSystem>());
    engine::GameObject* x = engine->Spawn(Template(Counter("X")).get());
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        if (hook == "Start") c.StartCoroutine(c.TickEveryFrame(10));
        // The call captures the engine and not the component, so it does not rely on c when it
        // runs later in the frame.
        if (hook == "Update" && c.updates == 2)
            c.engine().AfterHooks([&e = c.engine()] {
                Journal::Add("X.AfterHooks");
                // Left from inside the call itself: the next frame's.
                e.AfterHooks([] { Journal::Add("X.AfterHooks.next"); });
            });
    };
    engine->AfterHooks([] { Journal::Add("between.AfterHooks"); });  // outside a frame: the next one's
    engine->Frame(0.02);
    EXPECT_EQ(Journal::Count("between.AfterHooks"), 1);
    EXPECT_LT(Journal::First("X.Routine"), Journal::First("between.AfterHooks"));
    Journal::Lines().clear();
    engine->Frame(0.02);
    // The call left from inside the call is missing here. If such calls joined the same round, one
    // that leaves itself again would keep the frame from ending.
    EXPECT_EQ(Journal::Lines(),
              (std::vector<std::string>{"System.BeginFrame", "X.FixedUpdate", "System.FixedStep", "X.Update",
                                        "X.Routine", "X.AfterHooks", "System.LateUpdate", "System.Render"}));
    Journal::Lines().clear();
    engine->Frame(0.02);
    EXPECT_EQ(Journal::Count("X.AfterHooks"), 0) << "once";
    // It ran in the third frame, at the usual place between the routines and LateUpdate.
    EXPECT_EQ(Journal::Count("X.AfterHooks.next"), 1);
    EXPECT_LT(Journal::First("X.Routine"), Journal::First("X.AfterHooks.next"));
    EXPECT_LT(Journal::First("X.AfterHooks.next"), Journal::First("System.LateUpdate"));
    (void)x;
}

TEST_F(SceneTest, ADestroyedObjectStaysFindableUntilTheEndOfTheFrame) {
    engine::Ref<engine::GameObject> doomed = engine->Spawn(Template(R"({"version": 1, "root": {"name": "Doomed",
      "tag": "Enemy", "components": [{"type": "TestCounter", "label": "doomed"}],
      "children": [{"name": "Kid", "components": [{"type": "TestCounter", "label": "kid"}]}]}})")
                                                               .get());
    // Spawned after Doomed, so its Update runs later in the same frame and sees the scene with
    // Doomed already marked.
    engine->Spawn(Template(Counter("watcher")).get());
    std::vector<std::string> seen;
    Journal::Action() = [&](TestCounter& c, std::string_view hook) {
        if (hook != "Update" || c.updates != 1) return;
        if (c.label == "doomed") c.engine().Destroy(&c.gameObject());
        if (c.label == "watcher") {
            engine::Engine& e = c.engine();
            engine::GameObject* d = e.Find("Doomed");
            seen.push_back(d ? "found" : "missing");
            // Being found and being marked are separate: lookups by name and by tag still return
            // the object, and its child can be reached through it.
            seen.push_back(d && d->IsDestroyed() ? "marked" : "unmarked");
            seen.push_back(e.FindWithTag("Enemy") == d ? "tag" : "no tag");
            seen.push_back(d && d->FindChild("Kid") ? "kid" : "no kid");
        }
    };
    engine->Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"found", "marked", "tag", "kid"}));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(engine->Find("Doomed"), nullptr);
    EXPECT_EQ(engine->Find("Kid"), nullptr);
    // Only the watcher's counter is left, since the kid was freed together with its parent.
    EXPECT_EQ(engine->FindObjectsOfType<TestCounter>().size(), 1u);
}

TEST_F(SceneTest, DestroyAfterADelayCountsGameTime) {
    engine::Ref<engine::GameObject> o = engine->Spawn(Template(Counter("timed")).get());
    engine->Destroy(o.get(), 1.0f);
    EXPECT_FALSE(o->IsDestroyed()) << "not marked before its time";
    // Steps of 0.25 add up exactly, so the clock reads 0.75 here and exactly 1 after the next
    // frame, which is the one that frees the object.
    for (int i = 0; i < 3; ++i) engine->Frame(0.25);
    EXPECT_TRUE(o) << "0.75 s of 1 s";
    engine->Frame(0.25);
    EXPECT_FALSE(o) << "gone at 1 s";

    engine::Ref<engine::GameObject> paused = engine->Spawn(Template(Counter("paused")).get());
    engine->Destroy(paused.get(), 0.5f);
    engine->time().timeScale = 0.0f;
    // These 100 frames are 25 s of real time but no game time, so nothing is taken off the 0.5 s.
    for (int i = 0; i < 100; ++i) engine->Frame(0.25);
    EXPECT_TRUE(paused) << "a pause stops the countdown";
    engine->time().timeScale = 1.0f;
    engine->Frame(0.25);
    EXPECT_TRUE(paused);
    // The second running frame since the pause completes 0.25 + 0.25 = 0.5 s of game time.
    engine->Frame(0.25);
    EXPECT_FALSE(paused);
}

TEST_F(SceneTest, LookupsPreferLiveObjectsAndFallBackToMarkedOnes) {
    auto twin = Template(R"({"version": 1, "root": {"name": "Twin", "tag": "Pair",
      "components": [{"type": "TestCounter", "label": "twin"}], "children": [{"name": "Slot"}, {"name": "Slot"}]}})");
    engine::GameObject* first = engine->Spawn(twin.get());
    engine::GameObject* second = engine->Spawn(twin.get());
    // Of two equal names, the one created first is found.
    ASSERT_EQ(engine->Find("Twin"), first);

    // No frame follows, so first is only marked and still in the scene. The lookups pass over it
    // because of the mark.
    engine->Destroy(first);
    EXPECT_EQ(engine->Find("Twin"), second);
    EXPECT_EQ(engine->FindWithTag("Pair"), second);
    EXPECT_EQ(engine->FindObjectOfType<TestCounter>(), second->GetComponent<TestCounter>());

    engine->Destroy(second);
    EXPECT_EQ(engine->Find("Twin"), first) << "only marked ones left: the first is still found";
    EXPECT_EQ(engine->FindWithTag("Pair"), first);
    EXPECT_EQ(engine->FindObjectOfType<TestCounter>(), first->GetComponent<TestCounter>());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(engine->Find("Twin"), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<TestCounter>(), nullptr);

    engine::GameObject* third = engine->Spawn(twin.get());
    // The two slots share a name, so only the index tells them apart.
    engine::GameObject* slotA = third->GetChild(0);
    engine::GameObject* slotB = third->GetChild(1);
    EXPECT_EQ(third->FindChild("Slot"), slotA);
    engine->Destroy(slotA);
    EXPECT_EQ(third->FindChild("Slot"), slotB);
    engine->Destroy(slotB);
    // The same rule as for the whole scene: with only marked children left, the first of them is
    // returned.
    EXPECT_EQ(third->FindChild("Slot"), slotA);

    // A component destroyed on its own is passed over too.
    engine::GameObject* fourth = engine->Spawn(twin.get());
    // The object third stays live and comes before fourth, so it is the mark on the component
    // itself that sends the search on.
    engine->Destroy(third->GetComponent<TestCounter>());
    EXPECT_EQ(engine->FindObjectOfType<TestCounter>(), fourth->GetComponent<TestCounter>());
}

TEST_F(SceneTest, ASecondRunLongManagerDestroysItsOwnObjectAndNeverRuns) {
    auto manager =
        Template(R"({"version": 1, "root": {"name": "Manager", "components": [{"type": "TestSingleton"}]}})");
    engine::GameObject* original = engine->Spawn(manager.get());
    engine->DontDestroyOnLoad(original);
    // Lets the original start and have its first update before a second manager appears.
    engine->RunFrames(1);
    // The copy marks its own object while Spawn is still creating it, yet Spawn returns it. The
    // Ref lets the test see it being freed later.
    engine::Ref<engine::GameObject> copy = engine->Spawn(manager.get());
    EXPECT_EQ(Journal::Count("Singleton.Duplicate"), 1);
    EXPECT_TRUE(copy->IsDestroyed());
    engine->RunFrames(3);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Journal::Count("Singleton.Start"), 1);
    // One frame before the copy and three after it make four updates. A copy that ran as well
    // would add to them.
    EXPECT_EQ(Journal::Count("Singleton.Update"), 4) << "only the original runs";

    // A scene that brings its own manager keeps the one that survived the load.
    auto scene = Template(R"({"version": 1, "objects": [{"name": "Manager", "components": [{"type": "TestSingleton"}]},
                                                        {"name": "Stage"}]})");
    // The original was marked to stay, so it is in place when the scene's own manager is created,
    // and the newcomer gives way as the copy did above.
    engine->LoadScene(*scene);
    engine->RunFrames(2);
    EXPECT_EQ(engine->FindObjectsOfType<TestSingleton>().size(), 1u);
    // The instance is still the original's component, so references taken before the load stay
    // good.
    EXPECT_EQ(TestSingleton::Instance().get(), original->GetComponent<TestSingleton>());
    EXPECT_EQ(Journal::Count("Singleton.Start"), 1);
}

TEST_F(SceneTest, ComponentsAddedAtRunTimeAreCreatedAtOnceAndStartNextFrame) {
    engine::GameObject* o = engine->CreateObject("Plain");
    auto* c = o->AddComponent<TestCounter>();
    // Awake and OnEnable have run by the time AddComponent returns, because the object is active.
    // Start is left for the next frame.
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->starts, 0);
    engine->Frame(0.02);
    EXPECT_EQ(c->starts, 1);
    // Start and the first Update fall into the same frame.
    EXPECT_EQ(c->updates, 1);

    // Removing one component leaves the object and its other components.
    auto* other = o->AddComponent<TestCounter>();
    other->label = "other";
    engine->Destroy(c);
    // No frame has run yet: c is only marked, and the lookup already prefers the live component.
    EXPECT_EQ(o->GetComponent<TestCounter>(), other);
    engine->Frame(0.02);
    EXPECT_EQ(o->GetComponents<TestCounter>().size(), 1u);
    // This component was given no label, so its lines carry the default one, c.
    EXPECT_EQ(Journal::Count("c.OnDestroy"), 1);
    EXPECT_EQ(engine->Find("Plain"), o);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlaceAndFollowsTheParentsActivity) {
    engine::GameObject* a = engine->CreateObject("A");
    a->transform().localPosition = {10, 0};
    a->transform().localRotation = 90;
    engine::GameObject* b = engine->CreateObject("B");
    b->transform().localPosition = {10, 5};
    // B keeps its world place, so its local values are recomputed. It lies (0, 5) from A, and
    // turning that back by A's 90 degrees gives (5, 0).
    b->SetParent(a);
    EXPECT_NEAR(b->transform().position().x, 10.0f, 1e-4);
    EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-4);
    EXPECT_NEAR(b->transform().localPosition.x, 5.0f, 1e-4) << "local +x of A is world +y";
    EXPECT_NEAR(a->transform().forward().y, 1.0f, 1e-4);
    // B was not rotated, so it keeps facing world +x although its new parent faces +y.
    EXPECT_NEAR(b->transform().forward().x, 1.0f, 1e-4) << "the world rotation is kept too";

    auto* c = b->AddComponent<TestCounter>();
    // Switches off A only. B's own flag stays on, which is why leaving the parent is enough to
    // make it active again.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(c->disables, 1);
    b->SetParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
    // The first enabling came from AddComponent, the second from SetParent. Both changes took
    // effect inside the calls, with no frame run.
    EXPECT_EQ(c->enables, 2);
}
