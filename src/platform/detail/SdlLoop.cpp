/*
 * Runs the game in a window until the player quits, the game asks to, or the frame limit is
 * reached. Each pass drains the event queue into the engine's input, measures the time since the
 * last pass, and runs one engine frame between the two callbacks. Input is therefore up to date
 * before any game code of that frame reads it. The return value is 0 after a normal end and 1 when
 * SDL or the window cannot start.
 */
#include "platform/detail/SdlLoop.h"

#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/detail/SdlGamepads.h"
#include "platform/detail/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace engine::detail {

int RunSdlLoop(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& options,
               const std::function<void(long long)>& beforeFrame, const std::function<void()>& afterFrame) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Errorf("Cannot open a window: {} (try --headless)", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Regolith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight, flags);
    if (!window) {
        Log::Errorf("Cannot open a window: {} (try --headless)", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the software one is tried; if that fails too, the loop still
    // runs but presents nothing.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

    SdlGamepads gamepads(engine.input());
    gamepads.OpenAll();
    engine.LoadScene(scene);
    // Read after the scene has loaded, so loading time does not count towards the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    long long frame = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // The frame in progress still runs to its end; the flag is only tested at the top
                // of the loop.
                case SDL_QUIT: running = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat is dropped, so a held key reports a single press, and holding
                    // F11 does not flip fullscreen back and forth.
                    if (e.key.repeat) break;
                    bool down = e.type == SDL_KEYDOWN;
                    if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    engine.input().SetKey(KeyFromScancode(e.key.keysym.scancode), down);
                    break;
                }
                case SDL_WINDOWEVENT:
                    // The key-up of a key let go in another window never arrives here, so without
                    // this it would stay held.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.input().ReleaseAll(InputSource::Keyboard);
                    break;
                default: gamepads.HandleEvent(e); break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // A long stall, such as a dragged window, is cut to a quarter second: a 2 s gap advances
        // the engine by 0.25 s.
        double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, 0.25);
        last = now;
        ++frame;
        beforeFrame(frame);
        engine.Frame(dt);
        afterFrame();
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        if (engine.app().QuitRequested()) running = false;
        // Tested after the frame has run, so a limit of 3 gives exactly three frames.
        if (options.frames && frame >= *options.frames) running = false;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine::detail
