// The menu stack: the top screen shown (and the one beneath an overlay), the backdrop, push, pop,
// replace, pop-to, reset and clear, the event of the last pop; and, with the keyboard alone, the
// focus back on the button that opened a screen when it is popped.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"
#include "platform/input/Input.h"
#include "platform/ui/MenuStack.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::GameObject;
using engine::Key;
using engine::MenuStack;

// A button of a screen at (X, Y), running CLICK.
std::string Button(const std::string& name, int x, const std::string& click, int y = 0) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [300, 120]},
        {"type": "UIImage"}, {"type": "UIButton", "onClick": [)" +
           (click.empty() ? std::string() : "\"" + click + "\"") + "]}]}";
}

// A screen: a panel whose Back button (pressed by Escape) pops it.
std::string Screen(const std::string& name, const std::string& how, const std::string& buttons) {
    return R"({"name": ")" + name + R"(", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},)" +
           how + R"({"type": "UIPanel", "inputDelay": 0.1, "cancelButton": "Canvas/Menus/)" + name + "/" + name +
           R"(Back"}], "children": [)" + buttons + "," + Button(name + "Back", 0, "MenuStack.Pop", -300) + "]}";
}

class MenuStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = testing_support::MakeEngine();
        // Home opens Deep (B) and the question Ask (C); Deep opens Other.
        e->operations().Add("Test.Open", 1, [](engine::Engine& engine, const std::vector<std::string>& args) {
            MenuStack* stack = engine.FindObjectOfType<MenuStack>();
            GameObject* screen = engine.Find("Menus")->FindChild(args[0]);
            if (stack && screen) stack->Push(*screen);
        });
        const std::string home = Screen("Home", "",
                                        Button("HomeA", -700, "") + "," + Button("HomeB", -350, "Test.Open(Deep)") +
                                            "," + Button("HomeC", 350, "Test.Open(Ask)"));
        const std::string deep =
            Screen("Deep", R"({"type": "MenuScreen", "backdrop": false},)", Button("DeepA", -400, "Test.Open(Other)"));
        const std::string ask = Screen("Ask", R"({"type": "MenuScreen", "overlay": true},)", Button("AskA", 400, ""));
        const std::string other = Screen("Other", "", Button("OtherA", 400, ""));
        scene = testing_support::MakeTemplate(*e,
                                              R"({"version": 1, "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Menus", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                 {"type": "MenuStack", "backdrop": "Canvas/Menus/Backdrop"}], "children": [
                {"name": "Backdrop", "active": false, "components": [
                   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "UIImage"}]},
                )" + home + "," + deep + "," + ask +
                                                  "," + other + "]}]}]}",
                                              "menu-stack-test.json");
        ASSERT_NE(scene, nullptr);
        e->LoadScene(*scene);
        e->RunFrames(1);
        ui = e->GetSystem<engine::UISystem>();
        stack = e->FindObjectOfType<MenuStack>();
        ASSERT_TRUE(ui && stack);
        stack->emptiedEvent.Subscribe([this] { ++emptied; });
    }

    GameObject& S(const std::string& name) { return *e->Find("Menus")->FindChild(name); }
    /// The screens in sight, and the backdrop: "Home Ask +" (+ the backdrop is shown).
    std::string InSight() {
        std::string out;
        for (const char* name : {"Home", "Deep", "Ask", "Other"})
            if (S(name).activeSelf()) out += std::string(out.empty() ? "" : " ") + name;
        if (S("Backdrop").activeSelf()) out += " +";
        return out;
    }
    std::string Focus() const {
        engine::UIButton* b = ui->Focused();
        return b ? b->gameObject().name : "(none)";
    }
    void Tap(Key key) {
        e->input().SetKey(key, true);
        e->input().SetKey(key, false);
        e->RunFrames(1);
    }
    /// Past the input delay of a screen that just came up.
    void Settle() { e->RunFrames(10); }

    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    engine::UISystem* ui = nullptr;
    MenuStack* stack = nullptr;
    int emptied = 0;
};

TEST_F(MenuStackTest, TheTopScreenIsInSightWithWhatAnOverlayLeavesBeneathIt) {
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* inSight;
        int depth;
    };
    const Step steps[] = {
        {"reset to Home", [&] { stack->Reset(S("Home")); }, "Home +", 1},
        {"push Deep, which wants no backdrop", [&] { stack->Push(S("Deep")); }, "Deep", 2},
        {"push the overlay Ask over Deep", [&] { stack->Push(S("Ask")); }, "Deep Ask", 3},
        {"pop Ask", [&] { stack->Pop(); }, "Deep", 2},
        {"replace Deep with Other", [&] { stack->Replace(S("Other")); }, "Other +", 2},
        {"push Home again: back to it", [&] { stack->Push(S("Home")); }, "Home +", 1},
        {"push the overlay over Home", [&] { stack->Push(S("Ask")); }, "Home Ask +", 2},
        {"pop to a screen not in the stack", [&] { EXPECT_FALSE(stack->PopTo(S("Deep"))); }, "Home Ask +", 2},
        {"pop to Home", [&] { EXPECT_TRUE(stack->PopTo(S("Home"))); }, "Home +", 1},
        {"clear", [&] { stack->Clear(); }, "", 0},
        {"pop an empty stack", [&] { stack->Pop(); }, "", 0},
        {"replace on an empty stack pushes", [&] { stack->Replace(S("Deep")); }, "Deep", 1},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(InSight(), s.inSight) << s.what;
        EXPECT_EQ(stack->Depth(), s.depth) << s.what;
    }
    EXPECT_EQ(emptied, 0) << "clearing is not popping the last screen";
    stack->Pop();
    EXPECT_EQ(InSight(), "");
    EXPECT_EQ(emptied, 1) << "the last pop says so, once";
    EXPECT_EQ(stack->Top(), nullptr);
}

// With the keys alone: each screen opened by a button comes back with the focus on that button,
// over an ordinary screen and under an overlay alike; a click by name (no focus moved there)
// counts as well.
TEST_F(MenuStackTest, PoppingAScreenPutsTheFocusBackOnTheButtonThatOpenedIt) {
    stack->Reset(S("Home"));
    Settle();
    ASSERT_EQ(Focus(), "HomeA") << "the first button";
    Tap(Key::Right);
    ASSERT_EQ(Focus(), "HomeB");
    Tap(Key::Return);
    EXPECT_EQ(InSight(), "Deep");
    EXPECT_EQ(stack->Opener(1), S("Home").FindChild("HomeB")->GetComponent<engine::UIButton>());
    Settle();
    EXPECT_EQ(Focus(), "DeepA");
    Tap(Key::Return);  // Other over Deep
    Settle();
    Tap(Key::Escape);
    EXPECT_EQ(InSight(), "Deep");
    Settle();
    EXPECT_EQ(Focus(), "DeepA");
    Tap(Key::Escape);
    EXPECT_EQ(InSight(), "Home +");
    Settle();
    EXPECT_EQ(Focus(), "HomeB") << "not the default: the button that opened Deep";

    Tap(Key::Right);
    ASSERT_EQ(Focus(), "HomeC");
    Tap(Key::Return);
    EXPECT_EQ(InSight(), "Home Ask +");
    Settle();
    EXPECT_EQ(Focus(), "AskA") << "the overlay has the keys";
    Tap(Key::Escape);
    Settle();
    EXPECT_EQ(InSight(), "Home +");
    EXPECT_EQ(Focus(), "HomeC");

    ASSERT_TRUE(ui->Click("HomeB"));  // the focus stays on HomeC
    EXPECT_EQ(InSight(), "Deep");
    Settle();
    Tap(Key::Escape);
    Settle();
    EXPECT_EQ(Focus(), "HomeB");
    Tap(Key::Escape);
    EXPECT_EQ(InSight(), "");
    EXPECT_EQ(emptied, 1);
}

// Without a stack too: a panel that another one covered has its focus back when that one goes.
TEST_F(MenuStackTest, APanelCoveredByAnotherGetsItsFocusBack) {
    S("Home").SetActive(true);
    Settle();
    Tap(Key::Right);
    Tap(Key::Right);
    ASSERT_EQ(Focus(), "HomeC");
    S("Ask").SetActive(true);
    Settle();
    ASSERT_EQ(Focus(), "AskA");
    S("Ask").SetActive(false);
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "HomeC");
    // Hidden and shown anew, it starts on its default again.
    S("Home").SetActive(false);
    e->RunFrames(1);
    S("Home").SetActive(true);
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "HomeA");
}

}  // namespace
