#pragma once
// Opening the window where the player left it, and noting where it is as they move it.
#include "platform/render/WindowPlacement.h"

#include <SDL.h>

namespace engine {
class Settings;
}

namespace engine::detail {

/// Opens the game's window at the stored placement (see WindowPlacement), fitted to the displays
/// there are now. SIZEGIVEN / FULLSCREEN: the command line asked for a size or for fullscreen,
/// which win over what is stored. FLAGS are added to the window's own. The window always opens
/// as a normal window; WANTSFULLSCREEN says whether it should go fullscreen (the Renderer does
/// that, in the way the display allows).
SDL_Window* OpenPlacedWindow(const Settings& settings, int width, int height, bool sizeGiven, bool fullscreen,
                             Uint32 flags, bool& wantsFullscreen);

/// Stores where WINDOW is now: the display and fullscreen state always, the size and position
/// only while it is a normal window (so leaving fullscreen or a maximised state returns to it).
/// FULLSCREEN: the window covers its display without SDL's fullscreen flag (see Renderer).
void RememberWindowPlacement(SDL_Window* window, bool fullscreen, Settings& settings);

}  // namespace engine::detail
