// The window's picture: which renderer shows it, and that it follows the window's real size
// through a resize and fullscreen on and off, with a window manager answering fullscreen and
// without one (the borderless window laid over the display). Run on SDL's dummy video driver,
// whose window has a surface of its own like a real one.
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::PresentMode;

TEST(PresentModeTest, TheGraphicsCardIsUsedOnlyWhereTheDisplayCanDrawOnOne) {
    const struct {
        const char* asked;
        bool direct;
        PresentMode mode;
        bool noted;
    } cases[] = {
        {nullptr, true, PresentMode::Accelerated, false},
        {nullptr, false, PresentMode::Software, false},
        {"", false, PresentMode::Software, false},
        {"auto", true, PresentMode::Accelerated, false},
        {"accelerated", false, PresentMode::Accelerated, false},
        {"software", true, PresentMode::Software, false},
        {"gpu", true, PresentMode::Accelerated, true},
        {"Software", false, PresentMode::Software, true},
    };
    for (const auto& c : cases) {
        std::string note;
        const std::string what = std::string(c.asked ? c.asked : "(unset)") + (c.direct ? ", direct" : ", indirect");
        EXPECT_EQ(engine::ChoosePresentMode(c.asked, c.direct, note), c.mode) << what;
        EXPECT_EQ(!note.empty(), c.noted) << what << ": " << note;
        if (c.noted) {
            EXPECT_NE(note.find(c.asked), std::string::npos) << note;
        }
    }
}

class WindowTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.systems = false;
        e = testing_support::MakeEngine(o);
        engine::RendererOptions options;
        options.headless = false;
        options.width = 1280;
        options.height = 720;
        options.windowSizeGiven = true;
        options.windowManager = GetParam();
        renderer = e->AddSystem(std::make_unique<engine::Renderer>(*e, options));
        if (!renderer->ok()) GTEST_SKIP() << "no window can be opened here";
        auto scene = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": [
            {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": "#3366cc"}]}]})");
        ASSERT_TRUE(scene);
        e->LoadScene(*scene);
    }

    // The window's events are handled (as the loop does before a frame), then a frame is drawn.
    void Draw() {
        SDL_PumpEvents();
        renderer->DrawFrame();
    }

    // The picture is W × H, letterboxed: sky in the middle, black bars where the window is not 16:9.
    void ExpectPicture(int w, int h, const std::string& when) {
        ASSERT_EQ(renderer->width(), w) << when;
        ASSERT_EQ(renderer->height(), h) << when;
        const engine::Viewport vp = renderer->viewport();
        const engine::Color sky = renderer->PixelAt(w / 2, h / 2);
        EXPECT_NEAR(sky.b, 0.8f, 0.02f) << when << ": the sky fills the middle";
        EXPECT_NEAR(renderer->PixelAt(vp.x + vp.width - 1, vp.y + vp.height - 1).b, 0.8f, 0.02f)
            << when << ": up to the picture's far corner";
        if (vp.y > 0) {
            EXPECT_EQ(renderer->PixelAt(w / 2, vp.y - 1).b, 0.0f) << when << ": a bar above";
        }
        if (vp.x > 0) {
            EXPECT_EQ(renderer->PixelAt(vp.x - 1, h / 2).b, 0.0f) << when << ": a bar at the side";
        }
    }

    std::unique_ptr<engine::Engine> e;
    engine::Renderer* renderer = nullptr;
};

TEST_P(WindowTest, ThePictureFollowsTheWindowThroughResizesAndFullscreen) {
    EXPECT_TRUE(renderer->softwarePresent()) << "no graphics card behind the dummy display";
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    Draw();
    ExpectPicture(1280, 720, "opened");

    SDL_SetWindowSize(renderer->window(), 900, 700);
    Draw();
    ExpectPicture(900, 700, "resized");

    renderer->ToggleFullscreen();
    EXPECT_TRUE(renderer->fullscreen());
    Draw();
    ExpectPicture(display.w, display.h, "fullscreen");
    int x = -1, y = -1;
    SDL_GetWindowPosition(renderer->window(), &x, &y);
    EXPECT_EQ(x, display.x);
    EXPECT_EQ(y, display.y);

    renderer->ToggleFullscreen();
    EXPECT_FALSE(renderer->fullscreen());
    Draw();
    // Where a window manager answers, it puts the window back (SDL's dummy driver leaves it at
    // the display's size); the picture follows whatever size the window has.
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer->window(), &w, &h);
    if (!GetParam()) {
        EXPECT_EQ(w, 900);
        EXPECT_EQ(h, 700);
    }
    ExpectPicture(w, h, "fullscreen left");

    renderer->SetFullscreen(true);
    renderer->SetFullscreen(true);  // asked twice: still one way back
    renderer->SetFullscreen(false);
    Draw();
    SDL_GetWindowSize(renderer->window(), &w, &h);
    if (!GetParam()) {
        EXPECT_EQ(w, 900);
        EXPECT_EQ(h, 700);
    }
    ExpectPicture(w, h, "fullscreen asked twice and left once");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Answering" : "None"; });

// SDL's input starts with the window, on the thread that opens it (before the sound device's
// thread starts SDL's audio), and stops with it: SDL's counts of starts come back to where they
// were, so a later window starts it afresh.
TEST(WindowInputTest, TheWindowStartsSdlInputAndItsEndStopsIt) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0u) << "nothing else started them here";
    for (int round = 0; round < 2; ++round) {
        testing_support::TestEngineOptions o;
        o.systems = false;
        auto e = testing_support::MakeEngine(o);
        engine::RendererOptions options;
        options.headless = false;
        options.width = 640;
        options.height = 360;
        options.windowSizeGiven = true;
        auto* renderer = e->AddSystem(std::make_unique<engine::Renderer>(*e, options));
        if (!renderer->ok()) GTEST_SKIP() << "no window can be opened here";
        EXPECT_TRUE(renderer->inputStarted()) << round;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER)
            << round;
        e.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0u) << round;
    }
}

}  // namespace
