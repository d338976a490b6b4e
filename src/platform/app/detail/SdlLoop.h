#pragma once
// The SDL back end's main loop (a real window, keyboard, game controllers).
#include <functional>

namespace engine {
class Engine;
class ObjectTemplate;
struct CommandLineOptions;
}  // namespace engine

namespace engine::detail {

/// Never faster than the display. With vsync, showing a frame waits for the display: a frame that
/// took most of a refresh needs no more waiting. Otherwise (no vsync, or a display that does not
/// pace, as a virtual one) each frame is due one refresh after the last one was due, and the loop
/// sleeps until then: a delay of whole milliseconds (16 for 16.7) ran 62 frames a second. A loop
/// that fell over a refresh behind (a slow frame, a dragged window) counts again from the end of
/// that frame, with no burst of frames to catch up.
class FramePacer {
public:
    /// The frame that started at FRAMESTART has ended at NOW (seconds on one clock): how long to
    /// wait before the next one starts. VSYNC: showing the frame waits for the display.
    double Left(double frameStart, double now, double period, bool vsync);

private:
    double due_ = 0.0;  // when the next frame is due
};

/// Opens the window, loads SCENE and runs frames until the window closes, the game quits or
/// --frames is reached. BEFOREFRAME(n) runs before frame n, AFTERFRAME after it.
int RunSdlLoop(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& options,
               const std::function<void(long long)>& beforeFrame, const std::function<void()>& afterFrame);

}  // namespace engine::detail
