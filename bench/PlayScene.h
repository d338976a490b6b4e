#pragma once
// The game scene for benchmarks: the real content, headless, self-driving as --autoplay does,
// and the busiest stretch of level 3 (the stretch of frames with the most rigid bodies in the
// world: vehicle, attackers, shots, falling rocks), found by playing the level through once.
#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/io/CommandLine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/physics/Physics2D.h"
#include "world/MapManager.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bench {

inline void RegisterGameOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::TuneAllocator();  // as the game does
        engine::Log::SetConsoleEnabled(false);
        auto setup = Regolith::MakeGameSetup();
        setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
}

// The game scene with its systems; UNDEAD: the self-driving vehicle cannot die. CACHEDIR: where
// the game keeps its slow pictures between runs (empty: nowhere, every picture is rasterised).
struct Game {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;

    explicit Game(bool autoplay, bool undead = false, const std::string& cacheDir = "") {
        RegisterGameOnce();
        engine::EngineConfig config;
        config.cacheDir = cacheDir;
        config.autoplay = autoplay;
        config.undead = undead;
        config.seed = 7;
        engine = std::make_unique<engine::Engine>(config);
        std::vector<std::string> errors;
        engine::LoadLayers(*engine, errors);
        engine::CommandLineOptions options;
        options.headless = true;
        options.autoplay = autoplay;
        options.undead = undead;
        options.windowWidth = 1280;  // the picture of the drawn benchmarks
        options.windowHeight = 720;
        engine::InstallPlatformSystems(*engine, options);
        std::string file = engine::JoinPath(engine->config().contentDir, "scenes/Game.json");
        auto text = engine::ReadFile(file);
        if (text) scene = engine::ObjectTemplate::Parse(*text, file, engine->Content(), errors);
        engine->settings().SetInt("GDPR", 0);  // the consent was given: the stage is not covered
        if (scene) engine->LoadScene(*scene);
    }
    bool ok() const { return scene != nullptr; }
};

constexpr int kBusyLevel = 3;
constexpr int kBusyWindow = 600;        // frames: ten seconds of play
constexpr int kBusyScanFrames = 24000;  // the whole level, its summaries included

// Into a game of level 3 on the first map at its first frame of play.
inline bool StartLevel(Game& game) {
    if (!game.ok()) return false;
    game.engine->RunFrames(120);
    if (!game.engine->Get<MapManager>()) return false;
    game.engine->Get<MapManager>()->GetMapToPlay().levelToPlay = kBusyLevel;
    game.engine->operations().Invoke(*game.engine, "GameManager.NewGame");
    return true;
}

// The first frame (counted from StartLevel) of the busiest stretch of level 3 with a self-driving,
// undying vehicle; -1 when the game does not load.
inline int BusiestWindowStart() {
    static const int start = [] {
        Game game(true, true);
        if (!StartLevel(game)) return -1;
        auto* physics = engine::Physics2D::In(*game.engine);
        if (!physics) return -1;
        std::vector<long> bodies(kBusyScanFrames);
        for (int f = 0; f < kBusyScanFrames; ++f) {
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            bodies[static_cast<size_t>(f)] = physics->BodyCount();
        }
        long sum = 0, best = -1;
        int bestStart = 0;
        for (int f = 0; f < kBusyScanFrames; ++f) {
            sum += bodies[static_cast<size_t>(f)];
            if (f >= kBusyWindow) sum -= bodies[static_cast<size_t>(f - kBusyWindow)];
            if (f >= kBusyWindow - 1 && sum > best) {
                best = sum;
                bestStart = f - kBusyWindow + 1;
            }
        }
        return bestStart;
    }();
    return start;
}

}  // namespace bench
