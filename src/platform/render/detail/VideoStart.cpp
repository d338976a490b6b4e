#include "platform/render/detail/VideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine::detail {

namespace {

// Whether a Wayland client could find a compositor: by an inherited socket, by an absolute
// WAYLAND_DISPLAY, or by a name in the session's runtime folder.
bool WaylandReachable() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (socket && *socket) return true;
    if (display && display[0] == '/') return true;
    return runtime && runtime[0] == '/';
}

}  // namespace

void PrepareVideoStart() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    ::setenv("SDL_VIDEO_X11_WMCLASS", REGOLITH_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", REGOLITH_APP_ID, 0);
    if (std::getenv("SDL_VIDEODRIVER") || WaylandReachable()) return;
    // SDL tries the drivers of a list in its order, as it would without one.
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || SDL_strcasecmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace engine::detail
