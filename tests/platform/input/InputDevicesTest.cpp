// The input layer fed by its devices: an input script through the engine loop, an on-screen
// control alike with the keyboard, and game controllers (an SDL virtual controller stands in
// for a real one).
#include "support/TestEngine.h"

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/detail/SdlGamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::InputSource;
using engine::Key;

namespace {

/// Writes down, frame by frame, what a component sees of the Jump button in Update.
class TestInputProbe : public engine::Component {
public:
    // Frame numbers, in rising order, in which the button went down, was held and went up. A frame
    // can be in both of the first two lists.
    std::vector<long long> downFrames, heldFrames, upFrames;
    void Update() override {
        long long f = time().frameCount;
        if (input().GetButtonDown("Jump")) downFrames.push_back(f);
        if (input().GetButton("Jump")) heldFrames.push_back(f);
        if (input().GetButtonUp("Jump")) upFrames.push_back(f);
    }
};

// Runs the engine loop for FRAMES frames, applying SCRIPT's presses before each frame as the
// executable does for --input-script.
void RunScript(engine::Engine& e, const engine::InputScript& script, int frames) {
    // Counting starts at 1 to agree with the engine's frameCount, so an action scripted for frame
    // 10 shows up in the probe's lists as 10.
    for (long long f = 1; f <= frames; ++f) {
        for (const engine::ScriptAction* a : script.ActionsAt(f)) {
            bool down = a->kind == engine::ScriptAction::Kind::Press;
            // A fatal failure here returns from this helper only; the calling test goes on to its
            // own checks.
            ASSERT_TRUE(down || a->kind == engine::ScriptAction::Kind::Release);
            // A name that is a virtual button is set directly, with the script as its source.
            // Other names are taken as keys and reach the button through the key bindings, so
            // "Jump" and "Space" take different paths to the same result.
            if (Input::ButtonIndex(a->name) >= 0)
                e.input().SetButton(a->name, down, InputSource::Script);
            else
                e.input().SetKey(engine::KeyFromName(a->name), down);
        }
        // The frame runs after its actions are applied, so Update sees a press in the very frame
        // the script names.
        e.Frame(engine::Engine::kHeadlessFrameTime);
    }
}

TEST(InputDevicesTest, AScriptedPressGoesDownInExactlyOneFrame) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<long long> down, held, up;
    };
    // A release in the same frame as its press shows one frame later, so the tap is down and held
    // in 10 and up in 11. In the last case Jump is let go at 12 while Space still holds the
    // button, so it goes up only at 14, and the second press gives no second down.
    const std::vector<Case> cases = {
        {"the Jump button", "10 press Jump\n12 release Jump\n", {10}, {10, 11}, {12}},
        {"the space bar", "# keys feed the same button\n10 press Space\n12 release Space\n", {10}, {10, 11}, {12}},
        {"the up arrow", "10 press Up\n12 release Up\n", {10}, {10, 11}, {12}},
        {"a press and release before one frame", "10 press Jump\n10 release Jump\n", {10}, {10}, {11}},
        {"a second press while held",
         "10 press Jump\n11 press Space\n12 release Jump\n14 release Space\n",
         {10},
         {10, 11, 12, 13},
         {14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(c.script, "jump.txt", error)) << error;
        // A fresh engine for each case, so frame numbers start over and no button stays held from
        // the case before.
        auto e = testing_support::MakeEngine();
        auto* probe = e->CreateObject("Probe")->AddComponent<TestInputProbe>();
        // The last scripted release is at frame 14; the frames after it show that nothing more is
        // recorded.
        RunScript(*e, script, 20);
        EXPECT_EQ(probe->downFrames, c.down);
        EXPECT_EQ(probe->heldFrames, c.held);
        EXPECT_EQ(probe->upFrames, c.up);
    }
}

TEST(InputDevicesTest, TheKeyboardAndAnOnScreenControlDriveTheAxesAlike) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {Key::Right, "Horizontal", 1.0f}, {Key::D, "Horizontal", 1.0f}, {Key::Left, "Horizontal", -1.0f},
        {Key::A, "Horizontal", -1.0f},    {Key::Up, "Vertical", 1.0f},  {Key::W, "Vertical", 1.0f},
        {Key::Down, "Vertical", -1.0f},   {Key::S, "Vertical", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.key));
        // Two separate inputs, so neither source can stand in for the other. There is no engine
        // here, so BeginFrame is called by hand after each change.
        Input byKey, byTouch;
        byKey.SetKey(c.key, true);
        byKey.BeginFrame();
        // An on-screen arrow marked as that axis direction holds it while pressed.
        byTouch.SetAxis(c.axis, c.value, InputSource::Touch);
        byTouch.BeginFrame();
        EXPECT_EQ(byKey.GetAxis(c.axis), c.value);
        EXPECT_EQ(byTouch.GetAxis(c.axis), byKey.GetAxis(c.axis));
        const char* other = std::string(c.axis) == "Horizontal" ? "Vertical" : "Horizontal";
        // Steering along one axis must leave the other at rest.
        EXPECT_EQ(byKey.GetAxis(other), 0.0f);
        EXPECT_EQ(byTouch.GetAxis(other), 0.0f);

        byKey.SetKey(c.key, false);
        byKey.BeginFrame();
        // An on-screen control lets go by setting its axis back to 0, where a key is released with
        // false.
        byTouch.SetAxis(c.axis, 0.0f, InputSource::Touch);
        byTouch.BeginFrame();
        EXPECT_EQ(byKey.GetAxis(c.axis), 0.0f);
        EXPECT_EQ(byTouch.GetAxis(c.axis), 0.0f);
    }
}

// ---------------------------------------------------------------- game controllers

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_Event e;
        // Throws away events already queued, so that the gamepads of this test do not get device
        // changes from earlier.
        while (SDL_PollEvent(&e)) {
        }
    }
    void TearDown() override {
        // The gamepads go first, while SDL is still running and the devices still exist. Then the
        // test's own handles are closed, the virtual devices detached and the subsystems shut
        // down.
        pads.reset();
        for (SDL_Joystick* j : devices) SDL_JoystickClose(j);
        // Runs from the highest index down, because detaching a device shifts the indices of those
        // after it.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    /// Plugs in a virtual controller; returns its handle for setting its sticks and buttons.
    SDL_Joystick* Plug() {
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        EXPECT_TRUE(SDL_IsGameController(index));
        // The device index holds only until the device list changes, so the test keeps the opened
        // handle instead. It is also stored in devices, so that TearDown closes it.
        SDL_Joystick* j = SDL_JoystickOpen(index);
        devices.push_back(j);
        return j;
    }
    void Unplug(SDL_Joystick* j) {
        // The instance id stays with a device while its index can change, and it has to be read
        // before the handle is closed. The handle must come from Plug and not be unplugged yet, as
        // it is looked up in devices below.
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        // Taken off the list so that TearDown does not close the handle a second time.
        devices.erase(std::find(devices.begin(), devices.end(), j));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    /// Lets SDL turn device changes into events, hands them to the gamepads, starts a frame.
    void Frame() {
        // The order matters: SDL first turns the virtual device's state into events, the gamepads
        // then pass them to the input, and BeginFrame last makes them this frame's state. Without
        // gamepads the events are simply dropped.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (pads) pads->HandleEvent(e);
        input.BeginFrame();
    }
    static void Button(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
        // Only stores the state in the virtual device; SDL reports it at the next
        // SDL_JoystickUpdate, which Frame calls.
        SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
    }
    static void Stick(SDL_Joystick* j, SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(j, a, v); }

    // Declared before pads, which is built on it, so that it is destroyed after pads.
    Input input;
    std::unique_ptr<engine::detail::SdlGamepads> pads;
    std::vector<SDL_Joystick*> devices;
};

TEST_F(GamepadTest, AControllerPresentAtStartSteersJumpsFiresAndPauses) {
    SDL_Joystick* pad = Plug();
    pads = std::make_unique<engine::detail::SdlGamepads>(input);
    // The controller is opened here, and the event from plugging it in is still queued for the
    // next Frame. The count of 1 shows that the same device is not taken twice.
    pads->OpenAll();
    Frame();
    EXPECT_EQ(pads->Count(), 1) << "opened once, though SDL also announces it as added";

    struct StickCase {
        Sint16 x, y;
        float horizontal, vertical;
    };
    const float dz = engine::detail::SdlGamepads::kDeadZone;
    // Beyond the dead zone the range is stretched to run from 0 to 1, so there is no jump at its
    // edge. A push of 30000 is about 0.916 of full travel before stretching, and 32767 gives
    // exactly 1.
    const float most = (30000.0f / 32767.0f - dz) / (1.0f - dz);
    // SDL's vertical stick axis grows downwards while Vertical grows upwards, so -32767 is
    // expected as 1. A value of 5000 is about 0.15 of full travel and counts as rest.
    const StickCase sticks[] = {
        {30000, 0, most, 0.0f},  {-30000, 0, -most, 0.0f},  {0, -32767, 0.0f, 1.0f},
        {0, 32767, 0.0f, -1.0f}, {5000, -5000, 0.0f, 0.0f},  // inside the dead zone
        {0, 0, 0.0f, 0.0f},
    };
    for (const StickCase& s : sticks) {
        // Both axes are set every time, since the virtual stick stays where the previous case left
        // it.
        Stick(pad, SDL_CONTROLLER_AXIS_LEFTX, s.x);
        Stick(pad, SDL_CONTROLLER_AXIS_LEFTY, s.y);
        Frame();
        EXPECT_NEAR(input.GetAxis("Horizontal"), s.horizontal, 1e-4f) << s.x << "," << s.y;
        EXPECT_NEAR(input.GetAxis("Vertical"), s.vertical, 1e-4f) << s.x << "," << s.y;
    }

    struct PadCase {
        SDL_GameControllerButton button;
        const char* virtualButton;  // null for the d-pad, which steers
        float horizontal, vertical;
    };
    // X and B both fire, and Y is listed with no button and no direction to show that it does
    // nothing here.
    const PadCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "Jump", 0, 0},           {SDL_CONTROLLER_BUTTON_X, "Fire1", 0, 0},
        {SDL_CONTROLLER_BUTTON_B, "Fire1", 0, 0},          {SDL_CONTROLLER_BUTTON_START, "Pause", 0, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, nullptr, -1, 0}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, nullptr, 1, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, nullptr, 0, 1},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, nullptr, 0, -1},
        {SDL_CONTROLLER_BUTTON_Y, nullptr, 0, 0},
    };
    for (const PadCase& c : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        Button(pad, c.button, true);
        Frame();
        // All three buttons are checked for each press, so one that sets off a wrong button as
        // well is noticed.
        for (const char* b : {"Jump", "Fire1", "Pause"}) {
            bool expected = c.virtualButton && std::string(c.virtualButton) == b;
            EXPECT_EQ(input.GetButtonDown(b), expected) << b;
            EXPECT_EQ(input.GetButton(b), expected) << b;
        }
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
        // A second frame with nothing changed: the button remains held but no longer counts as
        // just pressed.
        Frame();
        if (c.virtualButton) {
            EXPECT_FALSE(input.GetButtonDown(c.virtualButton)) << "down in one frame only";
            EXPECT_TRUE(input.GetButton(c.virtualButton));
        }
        Button(pad, c.button, false);
        Frame();
        if (c.virtualButton) {
            EXPECT_FALSE(input.GetButton(c.virtualButton));
        }
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    }

    // A tap shorter than a frame still counts.
    Button(pad, SDL_CONTROLLER_BUTTON_A, true);
    // SDL has to read the press before the release overwrites it in the virtual device, or there
    // would be no event at all. Both events then reach the gamepads within one Frame.
    SDL_JoystickUpdate();
    Button(pad, SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
}

TEST_F(GamepadTest, AControllerPluggedInWhileRunningWorksAndUnpluggingReleasesWhatItHeld) {
    // Created with no controller present, so the ones plugged in below can reach it only through
    // SDL's events.
    pads = std::make_unique<engine::detail::SdlGamepads>(input);
    pads->OpenAll();
    Frame();
    EXPECT_EQ(pads->Count(), 0);

    SDL_Joystick* first = Plug();
    Frame();
    ASSERT_EQ(pads->Count(), 1);
    SDL_Joystick* second = Plug();
    Frame();
    ASSERT_EQ(pads->Count(), 2);

    // The two controllers hold different things, so that after one is unplugged it can be told
    // whose holds were released.
    Button(second, SDL_CONTROLLER_BUTTON_A, true);
    Stick(second, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    Button(first, SDL_CONTROLLER_BUTTON_X, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    // Jump now has two holders, the second controller and the keyboard. Unplugging may take away
    // only the controller's hold.
    input.SetButton("Jump", true, InputSource::Keyboard);  // the space bar held too

    Unplug(second);
    Frame();
    EXPECT_EQ(pads->Count(), 1);
    EXPECT_TRUE(input.GetButton("Jump")) << "still held on the keyboard";
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the unplugged stick no longer steers";
    EXPECT_TRUE(input.GetButton("Fire1")) << "the other controller still holds fire";

    Unplug(first);
    Frame();
    EXPECT_EQ(pads->Count(), 0);
    EXPECT_FALSE(input.GetButton("Fire1"));
    // With both controllers gone the keyboard is the last holder, so this release lets the button
    // go up.
    input.SetButton("Jump", false, InputSource::Keyboard);
    Frame();
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(GamepadTest, TheDPadAndTheStickMoveAPanelsFocusOncePerPushAAndBPressAndGoBack) {
    using engine::UINav;
    SDL_Joystick* pad = Plug();
    pads = std::make_unique<engine::detail::SdlGamepads>(input);
    pads->OpenAll();
    Frame();
    // Joins the names of all moves that went down this frame, so an unexpected extra move fails
    // the comparison as well as a missing one.
    auto downs = [&] {
        std::string s;
        // Indexed by the UINav value, so the names must keep the order of that enum and there must
        // be one for each value below Count.
        const char* names[] = {"Up", "Down", "Left", "Right", "Submit", "Cancel"};
        for (int n = 0; n < static_cast<int>(UINav::Count); ++n)
            if (input.GetNavDown(static_cast<UINav>(n))) s += std::string(s.empty() ? "" : " ") + names[n];
        return s;
    };
    struct Case {
        SDL_GameControllerButton button;
        const char* nav;
    };
    const Case buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_A, "Submit"},
        {SDL_CONTROLLER_BUTTON_B, "Cancel"},
        {SDL_CONTROLLER_BUTTON_X, ""},
        {SDL_CONTROLLER_BUTTON_START, ""},
    };
    for (const Case& c : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        Button(pad, c.button, true);
        Frame();
        EXPECT_EQ(downs(), c.nav);
        Frame();
        EXPECT_EQ(downs(), "") << "held: down in one frame only";
        // Released and given a frame of its own, so that the next button starts with nothing held.
        Button(pad, c.button, false);
        Frame();
    }

    // The stick: one move when pushed past half way, none while it wavers above a third, a new
    // one after it came back.
    struct StickStep {
        Sint16 x, y;
        const char* nav;
    };
    // As shares of full travel, 12000 is 0.37 and too little, 26000 is 0.79 and moves, 17000 is
    // 0.52 and still counts as the same push, and 8000 is 0.24, which lets the next 26000 move
    // again. Going from full down straight to full up also counts as a new push, with no frame at
    // rest between.
    const StickStep steps[] = {
        {12000, 0, ""},      {26000, 0, "Right"}, {17000, 0, ""},     {26000, 0, ""},    {8000, 0, ""},
        {26000, 0, "Right"}, {0, 0, ""},          {0, 30000, "Down"}, {0, -30000, "Up"}, {-30000, 0, "Left"},
    };
    for (const StickStep& s : steps) {
        Stick(pad, SDL_CONTROLLER_AXIS_LEFTX, s.x);
        Stick(pad, SDL_CONTROLLER_AXIS_LEFTY, s.y);
        Frame();
        EXPECT_EQ(downs(), s.nav) << s.x << "," << s.y;
    }
    // The last step left the stick pushed to the left, so unplugging has a held direction to
    // release; it must neither move the focus nor go on steering.
    Unplug(pad);
    Frame();
    EXPECT_EQ(downs(), "");
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
