#pragma once
// The SDL back end's main loop (a real window, keyboard, game controllers).
#include <functional>

namespace engine {
class Engine;
class ObjectTemplate;
struct CommandLineOptions;
}  // namespace engine

namespace engine::detail {

/// Opens the window, loads SCENE and runs frames until the window closes, the game quits or
/// --frames is reached. BEFOREFRAME(n) runs before frame n, AFTERFRAME after it.
int RunSdlLoop(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& options,
               const std::function<void(long long)>& beforeFrame, const std::function<void()>& afterFrame);

}  // namespace engine::detail
