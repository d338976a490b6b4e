#pragma once
// Opening the window where the player left it, and noting where it is as they move it.
#include "platform/WindowPlacement.h"

#include <SDL.h>

namespace engine {
class Settings;
}

namespace engine::detail {

/// Opens the game's window at the stored placement (see WindowPlacement), fitted to the displays
/// there are now. SIZEGIVEN / FULLSCREEN: the command line asked for a size or for fullscreen,
/// which win over what is stored. FLAGS are added to the window's own.
SDL_Window* OpenPlacedWindow(const Settings& settings, int width, int height, bool sizeGiven, bool fullscreen,
                             Uint32 flags);

/// Stores where WINDOW is now: the display and fullscreen state always, the size and position
/// only while it is a normal window (so leaving fullscreen or a maximised state returns to it).
void RememberWindowPlacement(SDL_Window* window, Settings& settings);

}  // namespace engine::detail
