/*
 * Gives fuzz targets process-wide state that is built on first use and then reused, so that each
 * input costs little. Registration comes first, because the running game is assembled from the
 * registered components and operations. The running game is shared by all inputs of a process, so
 * what one input leaves behind is still there for the next.
 */
#include "FuzzSupport.h"

#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Operations.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace fuzz_support {

void EnsureGame() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::Log::SetConsoleEnabled(false);
        auto setup = Regolith::MakeGameSetup();
        if (setup.registerGame)
            setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
}

std::string FreshFolder() {
    // In memory when the system has it: every save flushes to disk, which would slow the run.
    static const std::string folder =
        ((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                    : std::filesystem::temp_directory_path()) /
         ("regolith-fuzz-" + std::to_string(::getpid())))
            .string();
    // The error code overloads do not throw, and the code is not looked at: if the folder cannot
    // be made, the caller notices when its own write fails.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

engine::Engine& RunningGame() {
    // Kept to the end of the process and never destroyed: the engine's own statics may go first.
    static engine::Engine* game = nullptr;
    if (game) return *game;
    EnsureGame();
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::EngineConfig config;
    config.headless = true;
    game = new engine::Engine(config);
    std::vector<std::string> faults;
    engine::LoadLayers(*game, faults);
    engine::CommandLineOptions options;
    options.headless = true;
    engine::InstallPlatformSystems(*game, options);
    game->templates().LoadAll(faults);
    const std::string sceneFile = engine::JoinPath(config.contentDir, "scenes/Game.json");
    auto text = engine::ReadFile(sceneFile);
    if (!text) std::abort();
    auto scene = engine::ObjectTemplate::Parse(*text, sceneFile, game->Content(), faults);
    // The list has gathered faults since the layers were loaded, so a fault in a layer, a template
    // or the scene stops the process here, before a half-loaded game can be returned.
    if (!scene || !faults.empty()) std::abort();  // the game's own content must load
    game->LoadScene(*scene);
    game->RunFrames(5);
    return *game;
}

}  // namespace fuzz_support
