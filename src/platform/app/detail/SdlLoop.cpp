#include "platform/app/detail/SdlLoop.h"
#include "platform/render/detail/SdlWindowPlacement.h"

#include "platform/core/Engine.h"
#include "platform/input/detail/SdlGamepads.h"
#include "platform/input/detail/SdlKeys.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::detail {

namespace {

// Window coordinates to the drawing surface's pixels (they differ on high-density screens).
Vec2 ToPicture(SDL_Window* window, const Renderer& renderer, float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    float kx = ww > 0 ? static_cast<float>(renderer.width()) / ww : 1.0f;
    float ky = wh > 0 ? static_cast<float>(renderer.height()) / wh : 1.0f;
    return {x * kx, y * ky};
}

// Finger ids are 64-bit; the UI keeps pointers as small non-negative ints.
int FingerPointer(SDL_FingerID id) { return static_cast<int>(static_cast<unsigned long long>(id) & 0x3fffffff); }

// One display refresh, in seconds (60 Hz when the display does not say).
double DisplayPeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

// What the loop's events go to.
struct EventTargets {
    Engine& engine;
    Renderer& renderer;
    SDL_Window* window;
    UISystem* ui;  // null without a UI system
    SdlGamepads& gamepads;
    double& period;  // one display refresh, in seconds: the display may change when the window moves
};

// A touch: the UI's pointer down, moved or up at the touched pixel.
void HandleFinger(const SDL_TouchFingerEvent& finger, const EventTargets& t) {
    if (!t.ui) return;
    Vec2 at{finger.x * t.renderer.width(), finger.y * t.renderer.height()};
    int pointer = FingerPointer(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN)
        t.ui->PointerDown(pointer, at);
    else if (finger.type == SDL_FINGERUP)
        t.ui->PointerUp(pointer, at);
    else
        t.ui->PointerMove(pointer, at);
}

// The window moved, changed size or lost the focus or the pointer.
void HandleWindowEvent(const SDL_WindowEvent& w, const EventTargets& t) {
    // Where the window is goes into the settings, so the next run opens it there.
    if (w.event == SDL_WINDOWEVENT_MOVED || w.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        w.event == SDL_WINDOWEVENT_MAXIMIZED || w.event == SDL_WINDOWEVENT_RESTORED)
        RememberWindowPlacement(t.window, t.renderer.fullscreen(), t.engine.settings());
    if (w.event == SDL_WINDOWEVENT_MOVED) t.period = DisplayPeriod(t.window);
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) t.engine.input().ReleaseAll(InputSource::Keyboard);
    if (w.event == SDL_WINDOWEVENT_LEAVE && t.ui) t.ui->PointerLeave();
}

// One event to the input, the UI or the game controllers; false when the window is closed.
bool HandleEvent(const SDL_Event& e, const EventTargets& t) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) t.renderer.ToggleFullscreen();
            t.engine.input().SetKey(KeyFromScancode(e.key.keysym.scancode), down);
            break;
        }
        case SDL_TEXTINPUT:
            t.engine.input().AddText(e.text.text);
            break;
        // Touches also arrive as mouse events from SDL_TOUCH_MOUSEID: those are skipped.
        case SDL_MOUSEBUTTONDOWN:
            if (t.ui && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                t.ui->PointerDown(UISystem::kMouse, ToPicture(t.window, t.renderer, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (t.ui && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                t.ui->PointerUp(UISystem::kMouse, ToPicture(t.window, t.renderer, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (t.ui && e.motion.which != SDL_TOUCH_MOUSEID)
                t.ui->PointerMove(UISystem::kMouse, ToPicture(t.window, t.renderer, e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger, t);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window, t);
            break;
        default:
            t.gamepads.HandleEvent(e);
            break;
    }
    return true;
}

// Input from the player: it brings a backdrop back to the display's rate at once.
bool IsInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYHATMOTION:
            return true;
        default:
            return false;
    }
}

// A world that is only a backdrop (a menu's attract stage) runs at a fraction of the display's
// rate once the screen over it has held still and no input has come for two seconds: a menu left
// waiting costs a fraction of a core. The next input (or a change on the screen) brings the full
// rate back at once: the wait between slow frames ends at any event.
constexpr int kBackdropSlowdown = 4;  // 15 frames a second at 60 Hz
constexpr double kStillSeconds = 2.0;

// Sleeps for what PACER says is left of the frame; a slow backdrop frame waits for events instead.
void WaitForTheDisplay(FramePacer& pacer, const Renderer& renderer, double frameStart, double now, double period,
                       bool backdrop) {
    const double left = pacer.Left(frameStart, now, period, renderer.vsync());
    if (left <= 0.0) return;
    if (backdrop)
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(left * 1000.0)));
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// With the game controllers open, SCENE loaded and run frame by frame until the window closes,
// the game quits or --frames is reached.
void RunFrames(Engine& engine, const ObjectTemplate& scene, Renderer& renderer, SDL_Window* window,
               const CommandLineOptions& options, const std::function<void(long long)>& beforeFrame,
               const std::function<void()>& afterFrame) {
    SdlGamepads gamepads(engine.input());
    gamepads.OpenAll();
    engine.LoadScene(scene);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double period = DisplayPeriod(window);
    const EventTargets targets{engine, renderer, window, engine.GetSystem<UISystem>(), gamepads, period};
    const Uint64 started = last;
    bool running = true;
    long long frame = 0;
    FramePacer pacer;
    Uint64 lastInput = last;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!HandleEvent(e, targets)) running = false;
            if (IsInput(e)) lastInput = SDL_GetPerformanceCounter();
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, 0.25);
        last = now;
        ++frame;
        beforeFrame(frame);
        engine.Frame(dt);  // the Renderer draws and shows the frame at its end
        afterFrame();
        if (engine.app().QuitRequested()) running = false;
        if (options.frames && frame >= *options.frames) running = false;
        if (!running) break;
        const Uint64 end = SDL_GetPerformanceCounter();
        const double still = static_cast<double>(end - lastInput) / freq;
        const bool backdrop = engine.app().worldIsBackdrop() && still > kStillSeconds &&
                              renderer.stillCanvasFrames() > static_cast<long long>(kStillSeconds / period);
        WaitForTheDisplay(pacer, renderer, static_cast<double>(now) / freq, static_cast<double>(end) / freq,
                          backdrop ? period * kBackdropSlowdown : period, backdrop);
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) / freq;
    if (seconds > 0.0)
        Log::Infof("{} frames in {:.1f} s: {:.1f} per second", frame, seconds, static_cast<double>(frame) / seconds);
    const Renderer::FrameTimes times = renderer.frameTimes();
    Log::Infof(
        "{} frames drawn and shown, {} kept as they were; median {:.2f} ms to draw, {:.2f} ms to show, "
        "{:.2f} ms both",
        times.frames - times.kept, times.kept, times.drawnMs, times.shownMs, times.drawnAndShownMs);
}

}  // namespace

double FramePacer::Left(double frameStart, double now, double period, bool vsync) {
    due_ = due_ > 0.0 ? due_ + period : frameStart + period;
    if ((vsync && now - frameStart >= 0.75 * period) || now - due_ > period || due_ - now > 2.0 * period) {
        due_ = now;  // showing it waited for the display, or the loop fell behind: counted from now
        return 0.0;
    }
    return std::max(0.0, due_ - now);
}

int RunSdlLoop(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& options,
               const std::function<void(long long)>& beforeFrame, const std::function<void()>& afterFrame) {
    // The window and its drawing belong to the Renderer system, which opened them already.
    Renderer* renderer = engine.GetSystem<Renderer>();
    SDL_Window* window = renderer ? renderer->window() : nullptr;
    if (!renderer || !window || !renderer->ok()) {
        Log::Error("Cannot open a window (try --headless)");
        return 2;
    }
    // SDL's input was started with the window (and says why when it could not be).
    if (!renderer->inputStarted()) return 2;
    // Store pages and the privacy policy open in the system's browser.
    engine.app().SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Warningf("SDL_OpenURL: {}", SDL_GetError());
        return false;
    });

    RunFrames(engine, scene, *renderer, window, options, beforeFrame, afterFrame);
    RememberWindowPlacement(window, renderer->fullscreen(), engine.settings());
    // The window (and SDL's input) stays open for a last screenshot; the Renderer closes it with
    // the engine, after the sound device's thread has ended.
    return 0;
}

}  // namespace engine::detail
