/*
 * Carries the window's placement between runs through the settings and makes it fit the displays
 * present. Load takes each key by itself and falls back to the default for a bad one; Store writes
 * only what changed. FittedTo works on a copy, settling the display first, then the size, then the
 * position, since each step depends on the one before.
 */
#include "platform/render/WindowPlacement.h"

#include "platform/io/Settings.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kMinSize = 320;  // smaller than this the menus cannot be read
constexpr int kMaxSize = 16384;
constexpr int kGrip = 64;  // how much of the title bar must stay on the display to drag it back

int StoredInt(const Settings& s, const char* key, int fallback, int low, int high) {
    if (!s.HasKey(key)) return fallback;
    int v = s.GetInt(key, fallback);
    // An out-of-range value is dropped, not clamped: a stored width of 100 gives the fallback, not
    // 320.
    return v < low || v > high ? fallback : v;
}

void StoreInt(Settings& s, const char* key, int value) {
    // The fallback differs from VALUE on purpose, so that a read that falls back cannot pass for
    // an unchanged value.
    if (!s.HasKey(key) || s.GetInt(key, value + 1) != value) s.SetInt(key, value);
}

}  // namespace

WindowPlacement WindowPlacement::Load(const Settings& settings, const WindowPlacement& defaults) {
    WindowPlacement p = defaults;
    p.width = StoredInt(settings, "WindowWidth", defaults.width, kMinSize, kMaxSize);
    p.height = StoredInt(settings, "WindowHeight", defaults.height, kMinSize, kMaxSize);
    // The low bound is kCentred itself, so the marker survives the check, as do the negative
    // positions of displays left of or above the main one.
    p.x = StoredInt(settings, "WindowX", defaults.x, kCentred, kMaxSize * 4);
    p.y = StoredInt(settings, "WindowY", defaults.y, kCentred, kMaxSize * 4);
    p.display = StoredInt(settings, "WindowDisplay", defaults.display, 0, 63);
    p.fullscreen = StoredInt(settings, "WindowFullscreen", defaults.fullscreen ? 1 : 0, 0, 1) == 1;
    return p;
}

void WindowPlacement::Store(Settings& settings) const {
    StoreInt(settings, "WindowWidth", std::clamp(width, kMinSize, kMaxSize));
    StoreInt(settings, "WindowHeight", std::clamp(height, kMinSize, kMaxSize));
    StoreInt(settings, "WindowX", x);
    StoreInt(settings, "WindowY", y);
    StoreInt(settings, "WindowDisplay", std::clamp(display, 0, 63));
    StoreInt(settings, "WindowFullscreen", fullscreen ? 1 : 0);
}

WindowPlacement WindowPlacement::FittedTo(const std::vector<ScreenRect>& displays) const {
    WindowPlacement p = *this;
    if (displays.empty()) {
        p.display = 0;
        p.x = p.y = kCentred;
        return p;
    }
    if (p.display < 0 || p.display >= static_cast<int>(displays.size())) {
        p.display = 0;
        p.x = p.y = kCentred;
    }
    const ScreenRect& d = displays[static_cast<size_t>(p.display)];
    if (d.width > 0 && d.height > 0) {
        // The inner min keeps the low bound from passing the high one, which std::clamp requires:
        // a display 240 wide gives the range 240 to 240.
        p.width = std::clamp(p.width, std::min(kMinSize, d.width), d.width);
        p.height = std::clamp(p.height, std::min(kMinSize, d.height), d.height);
    }
    if (p.x != kCentred && p.y != kCentred) {
        // On a display 1920 wide at x = 0, a window 1280 wide may lie from x = -1216 to 1856. The
        // top edge may not go above the display, since the title bar is there.
        bool gripVisible =
            p.x + p.width >= d.x + kGrip && p.x <= d.x + d.width - kGrip && p.y >= d.y && p.y <= d.y + d.height - kGrip;
        if (!gripVisible) p.x = p.y = kCentred;
    } else {
        // One centred coordinate centres both.
        p.x = p.y = kCentred;
    }
    return p;
}

}  // namespace engine
