// Per-frame hooks are walked only for the components whose kind overrides them, in creation
// order, and a broken engine invariant stops a debug build with its reason.
#include "PlatformTestKit.h"

#include "platform/core/Assert.h"
#include "platform/io/Log.h"

#include <string>
#include <vector>

using platform_tests::EngineTest;

namespace {

// The one log that the components below write to, which gives calls of different kinds a common
// order. It is static and outlives each test, so the fixture has to empty it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class OnlyUpdate : public engine::Component {
public:
    std::string label;
    void Update() override { Calls().push_back(label + ".Update"); }
};

class OnlyFixed : public engine::Component {
public:
    std::string label;
    void FixedUpdate() override { Calls().push_back(label + ".FixedUpdate"); }
};

class NoFrameHooks : public engine::Component {};

// Overrides Update through its base only: it still counts as overriding it.
class DerivedFromOnlyUpdate : public OnlyUpdate {};

class Destroyer : public engine::Component {
public:
    engine::GameObject* victim = nullptr;
    void Update() override {
        Calls().push_back("destroyer.Update");
        if (victim) engine().Destroy(victim);
        // The victim is freed at the end of this frame, so the pointer is dropped now and is not
        // used again in the next Update.
        victim = nullptr;
    }
};

class HookListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Lines of an earlier test in the same process would otherwise still be in the static
        // list.
        Calls().clear();
    }
    // Gives each component an object of its own, named by the label, so a test can destroy one
    // without touching the others.
    template <class T>
    T* Add(const std::string& label) {
        T* c = engine->CreateObject(label)->AddComponent<T>();
        // The requires check lets kinds without a label, such as NoFrameHooks, go through the same
        // helper.
        if constexpr (requires { c->label; }) c->label = label;
        return c;
    }
};

TEST(HookMaskTest, AKindCountsTheHooksItOrABaseOverrides) {
    using C = engine::Component;
    EXPECT_EQ(engine::HookMaskOf<OnlyUpdate>(), C::kHookUpdate);
    EXPECT_EQ(engine::HookMaskOf<OnlyFixed>(), C::kHookFixedUpdate);
    EXPECT_EQ(engine::HookMaskOf<NoFrameHooks>(), 0u);
    // The class declares no Update itself, so the mask has to follow the inherited override. A
    // check of the class's own members alone would give 0 and its Update would not be walked.
    EXPECT_EQ(engine::HookMaskOf<DerivedFromOnlyUpdate>(), C::kHookUpdate);
    EXPECT_EQ(engine::HookMaskOf<platform_tests::TestCounter>(), C::kAllHooks);
}

TEST_F(HookListTest, EachHookReachesOnlyItsOverridersInCreationOrder) {
    Add<OnlyUpdate>("a");
    Add<OnlyFixed>("b");
    Add<NoFrameHooks>("quiet");
    Add<DerivedFromOnlyUpdate>("c");
    Add<OnlyFixed>("d");
    engine->Frame(0.02);  // the first frame starts them all and runs one fixed step
    // The two kinds were created interleaved as a, b, c, d. Each hook keeps that order among its
    // own overriders: b before d in the fixed step, then a before c in Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.FixedUpdate", "d.FixedUpdate", "a.Update", "c.Update"}));
}

TEST_F(HookListTest, AComponentFromATemplateKeepsItsKindsHooks) {
    // TestCounter overrides both hooks; the template path takes the mask from the registry.
    auto t = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "T",
        "components": [{"type": "TestCounter", "label": "t"}]}})",
                                           "t.json");
    engine->Spawn(t.get());
    EXPECT_EQ(engine->roots().back()->GetComponent<platform_tests::TestCounter>()->Hooks(),
              engine::Component::kAllHooks);
}

TEST_F(HookListTest, DestroyedAndDisabledComponentsLeaveTheWalkAndManyFreedOnesAreCompacted) {
    std::vector<OnlyUpdate*> many;
    // With 199 of these freed at once, dead entries far outnumber the live ones. The survivors
    // m199, last, destroyer and late must keep their order through that.
    for (int i = 0; i < 200; ++i) many.push_back(Add<OnlyUpdate>("m" + std::to_string(i)));
    OnlyUpdate* last = Add<OnlyUpdate>("last");
    auto* destroyer = engine->CreateObject("destroyer")->AddComponent<Destroyer>();
    OnlyUpdate* late = Add<OnlyUpdate>("late");
    // Lets all components start before any of them is destroyed. The destroyer has no victim yet
    // and only logs its call.
    engine->Frame(0.001);
    for (int i = 0; i < 199; ++i) engine->Destroy(&many[static_cast<size_t>(i)]->gameObject());
    engine->Frame(0.001);  // the walk itself is not changed; the freeing comes at the end
    destroyer->victim = &late->gameObject();
    // Disabled before the frame begins, so it is left out at once, unlike late, which is only
    // marked in the course of the frame.
    last->SetEnabled(false);
    Calls().clear();
    engine->Frame(0.001);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"m199.Update", "destroyer.Update", "late.Update"}))
        << "a component destroyed in this frame still runs in it";
    Calls().clear();
    engine->Frame(0.001);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"m199.Update", "destroyer.Update"}));
    last->SetEnabled(true);
    Calls().clear();
    engine->Frame(0.001);
    // Enabled again, last is back between m199 and destroyer: its place comes from its creation,
    // not from the time it was enabled.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"m199.Update", "last.Update", "destroyer.Update"}));
}

#ifndef NDEBUG
TEST(AssertDeathTest, AFailedAssertionStopsADebugBuildWithItsReason) {
    // The statement runs in a child process, and its error output is matched against a regular
    // expression, hence the escaped parentheses and plus sign.
    EXPECT_DEATH(REGOLITH_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "Assertion failed: arithmetic holds \\(1 \\+ 1 == 3\\)");
}

TEST(AssertDeathTest, ClearingTheSceneFromInsideAHookIsCaught) {
    EXPECT_DEATH(
        {
            engine::Log::SetConsoleEnabled(false);
            auto e = testing_support::MakeEngine({});
            struct Clearer : engine::Component {
                // Clearing here would free the very component whose Update is running, so the
                // engine has to stop before it does so.
                void Update() override { engine().Clear(); }
            };
            e->CreateObject("c")->AddComponent<Clearer>();
            e->RunFrames(2);
        },
        "the scene is not cleared from inside a hook");
}
#endif

TEST(AssertTest, AHoldingConditionYieldsTrueAndSaysNothing) {
    engine::LogCapture log;
    // The macro is an expression with the value of its condition, so a caller can also branch on
    // it.
    EXPECT_TRUE(REGOLITH_ASSERT(2 > 1, "order holds"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Assertion failed"));
}

}  // namespace
