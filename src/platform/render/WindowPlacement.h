#pragma once
// Where the game's window was left: its size, position, display and fullscreen state, kept in
// the stored settings so the next run opens the window the same way.
#include <vector>

namespace engine {

class Settings;

/// A rectangle on the desktop, in screen pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The window's placement. A position of kCentred means "centred on the display".
struct WindowPlacement {
    static constexpr int kCentred = -100000;
    int width = 1280;  ///< the windowed size, also while fullscreen (what F11 returns to)
    int height = 720;
    int x = kCentred;  ///< top-left corner in desktop pixels, or kCentred
    int y = kCentred;
    int display = 0;  ///< index of the display the window was on
    bool fullscreen = false;

    /// The stored placement, or DEFAULTS for any key not stored (or stored out of range).
    static WindowPlacement Load(const Settings& settings, const WindowPlacement& defaults);
    /// Stores this placement; a key whose value did not change is not written again.
    void Store(Settings& settings) const;

    /// This placement made to fit DISPLAYS (their usable bounds): a display that is gone becomes
    /// display 0, a window larger than its display shrinks to it, and a position that would leave
    /// less than a grip of the window on its display is centred instead.
    WindowPlacement FittedTo(const std::vector<ScreenRect>& displays) const;
};

}  // namespace engine
