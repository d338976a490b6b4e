// Operations bound by name, as buttons, sliders and input scripts run them.
#include "PlatformTestKit.h"

#include "platform/core/Operations.h"
#include "platform/io/Log.h"

using platform_tests::EngineTest;
using platform_tests::TestOps;

namespace {

TEST(OperationCallTest, SplitsANameFromItsArguments) {
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::string> args;
    };
    // The third case shows the trimming: spaces around the name and the arguments go, those inside
    // quotes stay, and the quotes themselves are dropped. Empty parentheses mean no arguments, the
    // same as none written.
    for (const Case& c :
         {Case{"GameManager.NewGame", "GameManager.NewGame", {}},
          Case{"GameManager.Settings(1)", "GameManager.Settings", {"1"}},
          Case{"  StagePanel.Show ( 2 , \"two words\" ,x )  ", "StagePanel.Show", {"2", "two words", "x"}},
          Case{"GameManager.Back()", "GameManager.Back", {}}}) {
        engine::OperationCall call;
        std::string why;
        ASSERT_TRUE(engine::ParseOperationCall(c.text, call, &why)) << c.text << ": " << why;
        EXPECT_EQ(call.name, c.name) << c.text;
        EXPECT_EQ(call.args, c.args) << c.text;
    }
    // The rejected texts are an empty one, a name without a dot, a missing component, a missing
    // operation, an unclosed parenthesis and text after the closing one. Each must come with a
    // reason.
    for (const char* bad :
         {"", "NewGame", ".NewGame", "GameManager.", "GameManager.Settings(1", "GameManager.Settings(1))x"}) {
        engine::OperationCall call;
        std::string why;
        EXPECT_FALSE(engine::ParseOperationCall(bad, call, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(OperationCallTest, ValidationChecksTheNameAndTheNumberOfArguments) {
    // The registry is global and this test has no engine fixture, so the test kinds are registered
    // here before their names are looked up.
    platform_tests::RegisterTestKinds();
    const auto& ops = engine::OperationRegistry::Global();
    struct Case {
        const char* text;
        bool ok;
        const char* mention;
    };
    // Too few arguments pass, since a value may still be appended when the call is made, while too
    // many fail. TestOps.Set is valid here for that reason, although invoking it without any value
    // is an error.
    for (Case c : {Case{"TestOps.Reset", true, ""}, Case{"TestOps.Set(3)", true, ""},
                   Case{"TestOps.Set", true, ""},  // a slider supplies the value
                   Case{"TestOps.Mix(1, 2.5, x, true)", true, ""}, Case{"TestOps.Set(1, 2)", false, "1 argument"},
                   Case{"TestOps.Reset(1, 2)", false, "0 argument"},
                   Case{"TestOps.Nothing", false, "unknown operation TestOps.Nothing"},
                   Case{"Nothing", false, "Component.Operation"}}) {
        std::string why;
        EXPECT_EQ(ops.Validate(c.text, &why), c.ok) << c.text << ": " << why;
        if (!c.ok) {
            EXPECT_NE(why.find(c.mention), std::string::npos) << c.text << ": " << why;
        }
    }
    EXPECT_EQ(ops.Arity("TestOps.Mix"), 4);
    // An unknown operation gives -1, which keeps it apart from a known one that takes 0 arguments.
    EXPECT_EQ(ops.Arity("TestOps.Nothing"), -1);
}

class OperationsTest : public EngineTest {};

TEST_F(OperationsTest, InvokingRunsTheMethodOfTheFirstLiveComponent) {
    auto& ops = engine->operations();
    engine::LogCapture log;
    // The operation is known but nobody is there to run it, which is a warning. Unknown names and
    // bad arguments are logged as errors.
    ops.Invoke(*engine, "TestOps.Reset");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no live component"));

    auto* first = engine->CreateObject("First")->AddComponent<TestOps>();
    auto* second = engine->CreateObject("Second")->AddComponent<TestOps>();
    EXPECT_TRUE(ops.Invoke(*engine, "TestOps.Set(4)"));
    EXPECT_TRUE(ops.Invoke(*engine, "TestOps.Mix(-2, 0.5, \"hi\", false)"));
    // The arguments are converted before the call: 0.5 arrives as a number and is written back
    // with six decimals, and the quotes around hi are gone. The second component stays out of it.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"Set 4", "Mix -2 0.500000 hi false"}));

    // No frame is run, so first is only marked and still in the scene. The call has to pass over
    // it to reach second.
    engine->Destroy(&first->gameObject());
    EXPECT_TRUE(ops.Invoke(*engine, "TestOps.Reset"));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"Reset"})) << "a live one is preferred to a marked one";

    // A slider appends its value after the written arguments; extra ones are dropped.
    EXPECT_TRUE(ops.Invoke(*engine, "TestOps.Set", {"9"}));
    // Written and appended arguments make 1, 9. The operation takes one, so the 1 is kept and the
    // 9 is surplus.
    EXPECT_TRUE(ops.Invoke(*engine, "TestOps.Set(1)", {"9"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"Reset", "Set 9", "Set 1"}));
}

TEST_F(OperationsTest, ACallThatCannotRunIsLoggedAndChangesNothing) {
    auto* target = engine->CreateObject("Target")->AddComponent<TestOps>();
    auto& ops = engine->operations();
    struct Case {
        const char* text;
        const char* mention;
    };
    // Only appended values may be surplus: Set(1, 2, 3) writes too many itself and is refused. The
    // types are strict too, as 1.5 is no integer and maybe no boolean.
    for (Case c : {Case{"TestOps.Set(x)", "bad arguments"}, Case{"TestOps.Set(1.5)", "bad arguments"},
                   Case{"TestOps.Mix(1, 2, 3, maybe)", "bad arguments"}, Case{"TestOps.Set(1, 2, 3)", "takes 1"},
                   Case{"TestOps.Set", "takes 1"}, Case{"TestOps.Nothing", "unknown operation"},
                   Case{"TestOps.Set(", "missing ')'"}}) {
        // A new capture for each case, so that the message of one cannot satisfy the check of the
        // next.
        engine::LogCapture log;
        ops.Invoke(*engine, c.text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.mention)) << c.text;
    }
    // The first three arguments of Mix were fine and only the fourth was bad, yet the method did
    // not run: all are converted before the call.
    EXPECT_TRUE(target->calls.empty());
}

// The raw string needs its own delimiter J, because the operation text contains a closing
// parenthesis followed by a quote, which would end a plain raw string.
TEST_F(OperationsTest, AScriptedCallRunsLikeAButton) {
    // Content binds operations by text; the same text runs from an input script's "call".
    auto t = Template(R"J({"version": 1, "root": {"name": "Button",
      "components": [{"type": "TestFields", "onClick": "TestOps.Set(7)"}, {"type": "TestOps"}]}})J");
    engine::GameObject* button = engine->Spawn(t.get());
    const auto& binding = button->GetComponent<platform_tests::TestFields>()->onClick;
    EXPECT_TRUE(engine->operations().Invoke(*engine, binding.text));
    EXPECT_EQ(button->GetComponent<TestOps>()->calls, (std::vector<std::string>{"Set 7"}));
}

}  // namespace
