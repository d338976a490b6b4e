/*
 * Opens the window from the stored settings and later writes its state back to them.
 * OpenPlacedWindow starts from the caller's size, lets the stored placement override it, applies
 * what the command line asked for and fits the result to the displays. RememberWindowPlacement
 * also begins with the stored placement, so whatever it does not overwrite survives the save.
 */
#include "platform/render/detail/SdlWindowPlacement.h"

#include "platform/io/Settings.h"

#include <vector>

namespace engine::detail {

namespace {

std::vector<ScreenRect> UsableDisplayBounds() {
    std::vector<ScreenRect> out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        // Falls back to the whole display, then to an empty rectangle: an entry is added even on
        // failure, so that list positions stay equal to SDL's display numbers.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) r = SDL_Rect{0, 0, 0, 0};
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

SDL_Window* OpenPlacedWindow(const Settings& settings, int width, int height, bool sizeGiven, bool fullscreen,
                             Uint32 flags, bool& wantsFullscreen) {
    WindowPlacement defaults;
    defaults.width = width;
    defaults.height = height;
    WindowPlacement p = WindowPlacement::Load(settings, defaults);
    if (sizeGiven) {
        p.width = width;
        p.height = height;
    }
    if (fullscreen) p.fullscreen = true;
    // Only a stored size is shrunk to the display it returns to; a size asked for is kept.
    bool keepSize = sizeGiven || !settings.HasKey("WindowWidth");
    p = p.FittedTo(UsableDisplayBounds());
    if (keepSize) {
        p.width = width;
        p.height = height;
    }
    // Each axis is centred on its own; the macro packs the display's number into the coordinate.
    int x = p.x == WindowPlacement::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(p.display)) : p.x;
    int y = p.y == WindowPlacement::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(p.display)) : p.y;
    wantsFullscreen = p.fullscreen;
    return SDL_CreateWindow("Regolith", x, y, p.width, p.height, flags);
}

void RememberWindowPlacement(SDL_Window* window, bool fullscreen, Settings& settings) {
    if (!window) return;
    WindowPlacement p = WindowPlacement::Load(settings, WindowPlacement{});
    Uint32 flags = SDL_GetWindowFlags(window);
    // SDL's desktop fullscreen flag includes this bit, so both kinds count.
    p.fullscreen = fullscreen || (flags & SDL_WINDOW_FULLSCREEN) != 0;
    int display = SDL_GetWindowDisplayIndex(window);
    // A negative index is SDL's error; the stored display then stays.
    if (display >= 0) p.display = display;
    if (!p.fullscreen && !(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
        SDL_GetWindowSize(window, &p.width, &p.height);
        SDL_GetWindowPosition(window, &p.x, &p.y);
    }
    p.Store(settings);
}

}  // namespace engine::detail
