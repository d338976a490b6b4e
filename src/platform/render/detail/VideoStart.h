#pragma once
// What SDL's video is told before it starts: the window's class, and which drivers to try.

namespace engine::detail {

/// Before SDL's video starts (once a process; later calls do nothing):
/// - the window's class on X11 and its app id on Wayland become the desktop entry's id, so that a
///   dock ties the window to its entry (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS, unless
///   already set);
/// - without SDL_VIDEODRIVER, where no Wayland compositor can be reached (no XDG_RUNTIME_DIR,
///   WAYLAND_DISPLAY or WAYLAND_SOCKET to find one by), SDL tries its other drivers only, as
///   Wayland's library would only print its complaint about the missing session folder.
void PrepareVideoStart();

}  // namespace engine::detail
