// The UI canvas: layout at two window sizes, presses on overlapping widgets, sliders and
// on-screen controls.
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::UIRect;
using engine::UISystem;
using engine::Vec2;

// Builds a scene from the objects of a JSON scene file and runs one frame.
class UITest : public ::testing::Test {
protected:
    void Load(const std::string& objects) {
        e = testing_support::MakeEngine();
        scene = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": [)" + objects + "]}", "ui-test.json");
        ASSERT_NE(scene, nullptr);
        e->LoadScene(*scene);
        e->RunFrames(1);
        ui = e->GetSystem<UISystem>();
        renderer = e->GetSystem<engine::Renderer>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(renderer, nullptr);
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::GameObject* o = e->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The picture pixel at canvas point P.
    Vec2 At(Vec2 p) const { return ui->CanvasToScreen(p, {1920, 1080}); }
    // Counts clicks of a button through a registered test operation.
    void CountClicks(const std::string& button, int& counter) {
        Get<engine::UIButton>(button)->clicked.Subscribe([&counter] { ++counter; });
    }

    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    UISystem* ui = nullptr;
    engine::Renderer* renderer = nullptr;
};

constexpr const char* kLayout = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-40, 40], "sizeDelta": [400, 120]},
      {"type": "UIImage"}, {"type": "UIButton"}]},
    {"name": "Banner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -20], "sizeDelta": [-80, 200]}],
     "children": [
       {"name": "Half", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "pivot": [0, 0],
          "sizeDelta": [0, -100]}]},
       {"name": "Plain"}]}]})";

TEST_F(UITest, RectanglesFollowAnchorsPivotsAndParents) {
    Load(kLayout);
    struct Case {
        const char* name;
        UIRect expected;
    };
    const Case cases[] = {
        {"Corner", {1480, 40, 400, 120}}, {"Banner", {40, 860, 1840, 200}},
        {"Half", {960, 860, 920, 100}},   // the right half of the banner, 100 shorter, kept down by its pivot
        {"Plain", {40, 860, 1840, 200}},  // no rectangle of its own: its parent's
        {"Canvas", {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        UIRect r = engine::RectTransform::RectOf(*e->Find(c.name));
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
    }
    // A bar whose width follows a value keeps its height and anchors.
    auto* banner = Get<engine::RectTransform>("Banner");
    banner->SetSize({500, 200});
    EXPECT_NEAR(banner->rect().width, 500, 1e-3);
    EXPECT_NEAR(banner->rect().height, 200, 1e-3);
    EXPECT_EQ(banner->anchorMax.x, 1.0f);
}

TEST_F(UITest, TheCanvasScalesToTheLetterboxedPictureAtEveryWindowSize) {
    Load(kLayout);
    struct Case {
        int w, h;
        Vec2 bottomLeft, topRight;  // the corner button's rectangle in picture pixels
    };
    const Case cases[] = {
        {1280, 720, {1480 * 2 / 3.0f, 720 - 40 * 2 / 3.0f}, {1880 * 2 / 3.0f, 720 - 160 * 2 / 3.0f}},
        // Square: 1000 × 562.5 picture with bars of 218.75 above and below.
        {1000,
         1000,
         {1480 * 0.5208333f, 218 + 562 - 40 * 0.5208333f},
         {1880 * 0.5208333f, 218 + 562 - 160 * 0.5208333f}},
        // Wide: 1280 × 720 picture with bars of 320 left and right.
        {1920, 720, {320 + 1480 * 2 / 3.0f, 720 - 40 * 2 / 3.0f}, {320 + 1880 * 2 / 3.0f, 720 - 160 * 2 / 3.0f}},
    };
    int clicks = 0;
    CountClicks("Corner", clicks);
    for (const auto& c : cases) {
        renderer->Resize(c.w, c.h);
        Vec2 bl = ui->CanvasToScreen({1480, 40}, {1920, 1080});
        Vec2 tr = ui->CanvasToScreen({1880, 160}, {1920, 1080});
        EXPECT_NEAR(bl.x, c.bottomLeft.x, 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(bl.y, c.bottomLeft.y, 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(tr.x, c.topRight.x, 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(tr.y, c.topRight.y, 1.0) << c.w << "x" << c.h;
        // Just inside and just outside the button, in picture pixels.
        Vec2 inside{bl.x + 2, bl.y - 2}, outside{bl.x - 3, bl.y - 2};
        EXPECT_EQ(ui->HitTest(inside), e->Find("Corner")) << c.w << "x" << c.h;
        EXPECT_EQ(ui->HitTest(outside), nullptr) << c.w << "x" << c.h;
        ui->PointerDown(UISystem::kMouse, inside);
        ui->PointerUp(UISystem::kMouse, inside);
    }
    EXPECT_EQ(clicks, 3);
    // The drawn picture agrees: the corner button's white image sits where the layout says.
    renderer->Resize(1000, 1000);
    renderer->DrawFrame();
    Vec2 mid = ui->CanvasToScreen({1680, 100}, {1920, 1080});
    EXPECT_EQ(renderer->PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(renderer->PixelAt(500, 100), (engine::Color{0, 0, 0, 1}));  // the bar above the picture
}

constexpr const char* kOverlap = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Under", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 200]},
      {"type": "UIImage"}, {"type": "UIButton"}],
     "children": [
       {"name": "Under Caption", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "UIImage"}]}]},
    {"name": "Over", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [400, 200]},
      {"type": "UIImage"}, {"type": "UIButton"}]},
    {"name": "Dead", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 200]},
      {"type": "UIImage"}, {"type": "UIButton", "interactable": false}]},
    {"name": "Glass", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "UIImage", "color": [0, 0, 0, 0.5]}]}]})";

TEST_F(UITest, ThePressGoesToTheTopmostWidgetOnly) {
    Load(kOverlap);
    int under = 0, over = 0, dead = 0;
    CountClicks("Under", under);
    CountClicks("Over", over);
    CountClicks("Dead", dead);
    auto click = [&](Vec2 canvas) {
        Vec2 p = At(canvas);
        bool down = ui->PointerDown(UISystem::kMouse, p);
        bool up = ui->PointerUp(UISystem::kMouse, p);
        return down && up;
    };
    // Canvas centre is (960, 540): Under spans x 760..1160, Over 1060..1460, Dead 560..760.
    EXPECT_TRUE(click({1100, 540}));  // both: the later sibling is on top
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(click({800, 540}));  // the caption image belongs to its button
    EXPECT_EQ(under, 1);
    EXPECT_TRUE(click({600, 540}));  // a button that cannot be used still takes the press
    EXPECT_EQ(dead, 0);
    EXPECT_FALSE(click({100, 100}));  // nothing there: the game may have it
    // A panel shown over everything takes every press.
    e->Find("Canvas")->FindChild("Glass")->SetActive(true);
    EXPECT_TRUE(click({1100, 540}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(ui->HitTest(At({1100, 540})), e->Find("Glass"));
}

TEST_F(UITest, APressIsAClickOnlyWhenReleasedOnTheSameButton) {
    Load(kOverlap);
    int over = 0;
    CountClicks("Over", over);
    ui->PointerDown(UISystem::kMouse, At({1400, 540}));
    EXPECT_TRUE(Get<engine::UIButton>("Over")->IsPressed());
    ui->PointerMove(UISystem::kMouse, At({100, 100}));
    ui->PointerUp(UISystem::kMouse, At({100, 100}));
    EXPECT_EQ(over, 0);
    EXPECT_FALSE(Get<engine::UIButton>("Over")->IsPressed());
    // The input script's click runs the bindings of the named object.
    EXPECT_TRUE(e->uiClick("Over"));
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(e->uiClick("No Such Object"));
}

TEST_F(UITest, AUIPressNeverReachesTheGamesInput) {
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pause", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "UIImage"}, {"type": "UIButton"}]}]})");
    ui->PointerDown(7, At({960, 540}));  // a finger
    e->RunFrames(1);
    auto& in = e->input();
    for (const char* b : {"Jump", "Fire1", "Pause"}) EXPECT_FALSE(in.GetButton(b)) << b;
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(in.AnyKeyDown());
    ui->PointerUp(7, At({960, 540}));
}

constexpr const char* kControls = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [200, 200]},
      {"type": "UIImage"}, {"type": "UIButton", "virtualInput": "Horizontal", "axisValue": -1}]},
    {"name": "Right", "components": [
      {"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [200, 200]},
      {"type": "UIImage"}, {"type": "UIButton", "virtualInput": "Horizontal", "axisValue": 1}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [200, 200]},
      {"type": "UIImage"}, {"type": "UIButton", "virtualInput": "Jump"}]}]})";

TEST_F(UITest, OnScreenControlsDriveTheAxisExactlyAsTheKeysDo) {
    Load(kControls);
    auto& in = e->input();
    Vec2 left = At({560, 540}), right = At({810, 540});
    // The same sequence with fingers on the on-screen arrows and with the arrow keys.
    const std::vector<std::function<void()>> touches = {
        [&] { ui->PointerDown(1, left); }, [&] { ui->PointerDown(2, right); }, [&] { ui->PointerUp(1, left); },
        [&] { ui->PointerUp(2, right); }};
    const std::vector<std::function<void()>> keys = {
        [&] { in.SetKey(engine::Key::Left, true); }, [&] { in.SetKey(engine::Key::Right, true); },
        [&] { in.SetKey(engine::Key::Left, false); }, [&] { in.SetKey(engine::Key::Right, false); }};
    auto run = [&](const std::vector<std::function<void()>>& steps) {
        std::vector<float> axis;
        for (const auto& step : steps) {
            step();
            e->RunFrames(1);
            axis.push_back(in.GetAxis("Horizontal"));
        }
        return axis;
    };
    std::vector<float> byTouch = run(touches);
    std::vector<float> byKeys = run(keys);
    EXPECT_EQ(byTouch, byKeys);
    EXPECT_EQ(byTouch, (std::vector<float>{-1, 0, 1, 0}));
}

TEST_F(UITest, OnScreenAxisHoldFollowsTheFinger) {
    Load(kControls);
    auto& in = e->input();
    Vec2 left = At({560, 540}), right = At({810, 540});
    ui->PointerDown(1, left);
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), -1.0f);
    ui->PointerDown(2, right);
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);  // both held cancel, as both arrow keys do
    ui->PointerUp(1, left);
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
    ui->PointerMove(2, At({100, 100}));  // slides off the button: it lets go
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    ui->PointerMove(2, right);  // and back on
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
    e->Find("Right")->SetActive(false);  // the control panel is hidden while held
    e->RunFrames(1);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
}

TEST_F(UITest, AnOnScreenJumpButtonPressesJumpForOneFrameAndHoldsIt) {
    Load(kControls);
    auto& in = e->input();
    Vec2 jump = At({1360, 540});
    ui->PointerDown(3, jump);
    e->RunFrames(1);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    e->RunFrames(1);
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    ui->PointerUp(3, jump);
    e->RunFrames(1);
    EXPECT_FALSE(in.GetButton("Jump"));
    // A tap between two frames still counts as a press.
    ui->PointerDown(3, jump);
    ui->PointerUp(3, jump);
    e->RunFrames(1);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
}

TEST_F(UITest, ButtonLooksFollowTheStateAndKeepAPictureCodeGaveIt) {
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Map", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 120]},
        {"type": "UIImage", "sprite": "ui/button.svg"},
        {"type": "UIButton", "hoverSprite": "ui/button_hover.svg", "pressedSprite": "ui/button_pressed.svg"}]}]})");
    auto* image = Get<engine::UIImage>("Map");
    auto* button = Get<engine::UIButton>("Map");
    Vec2 on = At({960, 540}), off = At({100, 100});
    ui->PointerMove(UISystem::kMouse, on);
    EXPECT_EQ(image->sprite.path, "ui/button_hover.svg");
    ui->PointerDown(UISystem::kMouse, on);
    EXPECT_EQ(image->sprite.path, "ui/button_pressed.svg");
    EXPECT_EQ(image->color, button->pressedColor);
    ui->PointerUp(UISystem::kMouse, on);
    ui->PointerMove(UISystem::kMouse, off);
    EXPECT_EQ(image->sprite.path, "ui/button.svg");
    EXPECT_EQ(image->color, button->normalColor);
    // The browser shows another map: that is the button's normal picture from now on.
    image->sprite = engine::SpriteRef("ui/map_icon_classic.svg");
    renderer->DrawFrame();
    EXPECT_EQ(image->sprite.path, "ui/map_icon_classic.svg");
    ui->PointerMove(UISystem::kMouse, on);
    ui->PointerMove(UISystem::kMouse, off);
    EXPECT_EQ(image->sprite.path, "ui/map_icon_classic.svg");
    button->interactable = false;
    renderer->DrawFrame();
    EXPECT_EQ(image->color, button->disabledColor);
}

constexpr const char* kSlider = R"json(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [800, 60]},
      {"type": "UIImage"},
      {"type": "UISlider", "minValue": -80, "maxValue": 0, "value": -20,
       "fillRect": "Canvas/Volume/Fill", "handleRect": "Canvas/Volume/Handle",
       "onValueChanged": ["Test.Slider", "Test.Slider(7)"]}],
     "children": [
       {"name": "Fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.1, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]}]},
       {"name": "Handle", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [30, 0]}]}]}]})json";

TEST_F(UITest, TheSliderMapsThePointerAcrossItsRangeAndReportsEachChange) {
    std::vector<std::vector<std::string>> calls;
    engine::OperationRegistry::Global().Add(
        "Test.Slider", -1, [&](engine::Engine&, const std::vector<std::string>& a) { calls.push_back(a); });
    Load(kSlider);
    auto* slider = Get<engine::UISlider>("Volume");
    EXPECT_FLOAT_EQ(slider->value, -20);
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Fill")->anchorMax.x, 0.75f);  // set on waking
    struct Case {
        float x;  // canvas x of the pointer (the slider spans 100 to 900)
        float expected;
    };
    const Case cases[] = {{100, -80}, {900, 0}, {500, -40}, {300, -60}, {40, -80}, {2000, 0}, {700, -20}};
    ui->PointerDown(UISystem::kMouse, At({cases[0].x, 130}));
    for (const auto& c : cases) {
        ui->PointerMove(UISystem::kMouse, At({c.x, 300}));  // a drag may leave the slider's height
        EXPECT_NEAR(slider->value, c.expected, 0.1) << "x " << c.x;
        EXPECT_NEAR(Get<engine::RectTransform>("Fill")->anchorMax.x, (c.expected + 80) / 80, 0.002) << "x " << c.x;
        EXPECT_NEAR(Get<engine::RectTransform>("Handle")->anchorMin.x, (c.expected + 80) / 80, 0.002) << "x " << c.x;
    }
    ui->PointerUp(UISystem::kMouse, At({700, 130}));
    // Each change ran both bindings with the value last; moves that change nothing ran none.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.size() % 2, 0u);
    EXPECT_EQ(calls.back(), (std::vector<std::string>{"7", "-20"}));
    EXPECT_EQ(calls[calls.size() - 2], (std::vector<std::string>{"-20"}));
    size_t before = calls.size();
    slider->SetValue(-20);
    EXPECT_EQ(calls.size(), before);
    slider->SetValueWithoutNotify(-35);
    EXPECT_EQ(calls.size(), before);
    EXPECT_FLOAT_EQ(slider->value, -35);
    slider->wholeNumbers = true;
    EXPECT_FLOAT_EQ(slider->ValueAt(0.333f), -53.0f);
    slider->SetValue(500);
    EXPECT_FLOAT_EQ(slider->value, 0);
}

}  // namespace

// ---------------------------------------------------------------- keyboard and gamepad focus

// A panel of five usable buttons around the centre, an on-screen control and a disabled button
// (neither takes the focus), and a dialog that may come up over it.
constexpr const char* kPanels = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "UIPanel", "defaultButton": "Canvas/Menu/Mid", "cancelButton": "Canvas/Menu/Back", "inputDelay": 0}],
     "children": [
      {"name": "Top", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Left", "components": [
        {"type": "RectTransform", "anchoredPosition": [-500, -200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Mid", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Right", "components": [
        {"type": "RectTransform", "anchoredPosition": [500, -200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Back", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -420], "sizeDelta": [300, 100]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "Off", "components": [
        {"type": "RectTransform", "anchoredPosition": [500, 200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton", "interactable": false}]},
      {"name": "Stick", "components": [
        {"type": "RectTransform", "anchoredPosition": [-500, 200], "sizeDelta": [400, 120]},
        {"type": "UIImage"}, {"type": "UIButton", "virtualInput": "Jump"}]}]},
    {"name": "Dialog", "active": false, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [800, 600]},
      {"type": "UIPanel", "inputDelay": 0.5}],
     "children": [
      {"name": "Yes", "components": [
        {"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [300, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]},
      {"name": "No", "components": [
        {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [300, 120]},
        {"type": "UIImage"}, {"type": "UIButton"}]}]}]})";

class FocusTest : public UITest {
protected:
    void SetUp() override { Load(kPanels); }
    // A key goes down and up within one frame, as a quick tap does.
    void Tap(engine::Key key) {
        e->input().SetKey(key, true);
        e->input().SetKey(key, false);
        e->RunFrames(1);
    }
    std::string Focus() const {
        engine::UIButton* b = ui->Focused();
        return b ? b->gameObject().name : "(none)";
    }
};

TEST_F(FocusTest, TheFocusStartsOnTheDefaultAndTheArrowsMoveItToTheNearestButtonThatWay) {
    EXPECT_EQ(Focus(), "Mid");
    EXPECT_TRUE(Get<engine::UIButton>("Mid")->IsFocused());
    using engine::Key;
    struct Step {
        Key key;
        const char* focus;
    };
    const Step steps[] = {
        {Key::Up, "Top"},       // straight above
        {Key::Down, "Mid"},     // straight below beats the nearer corners
        {Key::Left, "Left"},    //
        {Key::Left, "Left"},    // nothing further: it stays
        {Key::Up, "Top"},       // the on-screen control above Left is not a stop
        {Key::Right, "Right"},  // the disabled button beside Top is not either
        {Key::Down, "Back"},    // the only one below, though off to the side
        {Key::Down, "Back"},    //
    };
    for (const Step& s : steps) {
        Tap(s.key);
        EXPECT_EQ(Focus(), s.focus) << "after " << engine::KeyName(s.key);
    }
    EXPECT_FALSE(Get<engine::UIButton>("Mid")->IsFocused());
}

TEST_F(FocusTest, ReturnAndSpacePressTheFocusAndEscapeTheBackButtonWithoutReachingTheGame) {
    int mid = 0, back = 0;
    CountClicks("Mid", mid);
    CountClicks("Back", back);
    auto& in = e->input();
    Tap(engine::Key::Return);
    EXPECT_EQ(mid, 1);
    EXPECT_FALSE(in.GetButtonDown("Fire1")) << "Return pressed the button, it does not also fire";
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Return));
    Tap(engine::Key::Space);
    EXPECT_EQ(mid, 2);
    EXPECT_FALSE(in.GetButtonDown("Jump")) << "Space pressed the button, it does not also jump";
    Tap(engine::Key::Escape);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(mid, 2);
    EXPECT_FALSE(in.GetKeyDown(engine::Key::Escape));
    Tap(engine::Key::Up);
    EXPECT_FALSE(in.GetButtonDown("Jump")) << "the arrow that moved the focus does not also jump";

    // A panel without a back button leaves Escape to the game; a button the focus is on but
    // that cannot be used any more gives the focus to the next one.
    Get<engine::UIPanel>("Menu")->cancelButton = {};
    Tap(engine::Key::Escape);
    EXPECT_TRUE(in.GetKeyDown(engine::Key::Escape));
    EXPECT_EQ(back, 1);
    Get<engine::UIButton>("Top")->interactable = false;
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "Mid");
}

TEST_F(FocusTest, TheTopmostPanelOwnsTheFocusAndIgnoresKeysUntilItsDelayHasPassed) {
    int yes = 0, no = 0, mid = 0;
    e->Find("Canvas")->FindChild("Dialog")->SetActive(true);
    CountClicks("Yes", yes);
    CountClicks("No", no);
    CountClicks("Mid", mid);
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "Yes") << "no default: the first button";
    // Within its half second the keys go to the game.
    Tap(engine::Key::Right);
    Tap(engine::Key::Return);
    EXPECT_TRUE(e->input().GetButtonDown("Fire1"));
    EXPECT_EQ(Focus(), "Yes");
    EXPECT_EQ(yes + no + mid, 0);
    e->RunFrames(30);
    Tap(engine::Key::Right);
    EXPECT_EQ(Focus(), "No");
    Tap(engine::Key::Down);
    EXPECT_EQ(Focus(), "No") << "the buttons of the panel under it are not reachable";
    Tap(engine::Key::Return);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(mid, 0);
    Tap(engine::Key::Escape);  // the dialog has no back button
    EXPECT_TRUE(e->input().GetKeyDown(engine::Key::Escape));

    e->Find("Canvas")->FindChild("Dialog")->SetActive(false);
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "Mid") << "the panel under it comes back at its default";
    e->Find("Canvas")->FindChild("Menu")->SetActive(false);
    e->RunFrames(1);
    EXPECT_EQ(Focus(), "(none)");
    Tap(engine::Key::Return);
    EXPECT_TRUE(e->input().GetButtonDown("Fire1")) << "with no panel up the keys are the game's";
}

TEST_F(FocusTest, TheMouseOverAButtonMovesTheFocusAndTheFocusIsFramed) {
    ui->PointerMove(UISystem::kMouse, At({960 - 500, 540 - 200}));
    EXPECT_EQ(Focus(), "Left");
    ui->PointerMove(UISystem::kMouse, At({960 - 500, 540 + 200}));  // the on-screen control
    EXPECT_EQ(Focus(), "Left");
    Tap(engine::Key::Right);
    EXPECT_EQ(Focus(), "Mid");

    // A bright frame just outside the focused button, none around the others.
    renderer->DrawFrame();
    auto bright = [&](Vec2 canvas) {
        Vec2 p = At(canvas);
        engine::Color c = renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f;
    };
    // Mid spans x 760..1160 and y 280..400 of the canvas (y up).
    EXPECT_TRUE(bright({960, 400 + 4}));
    EXPECT_TRUE(bright({760 - 4, 340}));
    EXPECT_FALSE(bright({960 - 500, 400 + 4})) << "Left is not focused";
}

// A panel that opens in the middle of a frame (the consent panel on the first frame of a start)
// takes the focus at the start of the next one; the frame drawn in between frames no button.
TEST_F(FocusTest, NoFrameIsDrawnRoundAButtonBeneathAPanelThatJustOpened) {
    e->RunFrames(1);
    ASSERT_EQ(Focus(), "Mid");
    auto bright = [&](Vec2 canvas) {
        Vec2 p = At(canvas);
        engine::Color c = renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r > 0.9f && c.g > 0.7f && c.b < 0.5f;
    };
    e->Find("Canvas")->FindChild("Dialog")->SetActive(true);  // after this frame's focus step
    renderer->DrawFrame();
    EXPECT_FALSE(bright({960, 400 + 4})) << "Mid lies beneath the dialog";
    e->RunFrames(1);
    renderer->DrawFrame();
    EXPECT_EQ(Focus(), "Yes");
    // Yes spans x 610..910 and y 480..600 of the canvas (y up).
    EXPECT_TRUE(bright({760, 600 + 4}));
}
