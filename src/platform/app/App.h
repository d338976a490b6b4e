#pragma once
// Layer rule — app/: start-up, the main loops and the wiring of every system; the top of the engine.
// Start-up and the main loops of the executable (headless and SDL back ends).
#include "platform/io/CommandLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class ComponentRegistry;
class OperationRegistry;
class ObjectTemplate;

/// What the game hands to the application runner.
struct GameSetup {
    /// Registers every component kind and bindable operation of the game.
    std::function<void(ComponentRegistry&, OperationRegistry&)> registerGame;
    /// Runs once the engine and its systems exist, before the scene loads.
    std::function<void(Engine&, const CommandLineOptions&)> beforeScene;
    /// The scene file under content/.
    std::string scene = "scenes/Game.json";
    /// Extra content checks for --check-content (maps, vehicles, sounds, ...); each adds faults.
    std::vector<std::function<void(Engine&, std::vector<std::string>&)>> contentChecks;
};

/// Parses the command line, starts the engine and runs until the frames are done, the window
/// closes or the game quits. Returns the process exit status (2 for a wrong command line or
/// broken content, 1 for a failed content check or start-up, 0 otherwise). Every template and
/// the scene are parsed and checked before the first frame. The environment variable
/// REGOLITH_CONTENT_DIR, when set, replaces the built-in content folder (tests, content work).
int RunApp(const std::vector<std::string>& args, const GameSetup& setup);

/// Sets up the memory allocator for the game, before any thread starts: pictures made on worker
/// threads and freed on the main one would otherwise spread over a heap per thread, which keep
/// the freed pages (a windowed run held 5-8 MB more). Nothing where the C library has no say.
void TuneAllocator();

/// The systems every engine gets on this back end (physics, drawing, audio, UI): installed by
/// RunApp and by test fixtures that want a full engine.
void InstallPlatformSystems(Engine& engine, const CommandLineOptions& options);

/// Reads content/physics.json's layer names into the engine; faults are added to ERRORS.
void LoadLayers(Engine& engine, std::vector<std::string>& errors);

/// Validates every template and the scene, then runs the game's checks. Returns the faults.
std::vector<std::string> CheckContent(Engine& engine, const GameSetup& setup);

/// The start of a game on ENGINE as RunApp makes it, up to the scene's loading: the layers, the
/// platform systems (window and sound device unless OPTIONS say headless), the setup's hook,
/// every template and the scene parsed, and the game's content checks. The scene, or null when
/// anything is broken, with every fault in FAULTS.
std::shared_ptr<ObjectTemplate> StartGame(Engine& engine, const GameSetup& setup, const CommandLineOptions& options,
                                          std::vector<std::string>& faults);

}  // namespace engine
