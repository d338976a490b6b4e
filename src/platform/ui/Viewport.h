#pragma once
// The picture the game draws: a 16:9 rectangle letterboxed in the window.

namespace engine {

/// The 16:9 picture inside the window, in window pixels (x, y is its top-left corner).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
/// The largest centred 16:9 rectangle in a window of WIDTH × HEIGHT pixels.
Viewport LetterboxViewport(int width, int height);

}  // namespace engine
