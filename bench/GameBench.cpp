// The whole game, headless, on the real content: a frame of play (logic and physics, nothing
// drawn), a drawn frame of a busy stage in the software renderer, the start-up to the first drawn
// menu frame, and the resident memory during play (reported as a counter, in MB). The frame of
// play and the drawn frame are also measured with each vehicle of the catalogue at the wheel
// (argument: its index), the longest and the one with the most parts included.
#include "game/Game.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "vehicle/VehicleManager.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

void RegisterOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::Log::SetConsoleEnabled(false);
        auto setup = Regolith::MakeGameSetup();
        setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::string rest;
        std::getline(status, rest);
    }
    return 0.0;
}

// The game scene with its systems, self-driving through play as --autoplay does.
struct Game {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::ObjectTemplate> scene;

    explicit Game(bool autoplay) {
        RegisterOnce();
        engine::EngineConfig config;
        config.autoplay = autoplay;
        config.seed = 7;
        engine = std::make_unique<engine::Engine>(config);
        std::vector<std::string> errors;
        engine::LoadLayers(*engine, errors);
        engine::CommandLineOptions options;
        options.headless = true;
        options.autoplay = autoplay;
        engine::InstallPlatformSystems(*engine, options);
        std::string file = engine::JoinPath(engine->config().contentDir, "scenes/Game.json");
        auto text = engine::ReadFile(file);
        if (text) scene = engine::ObjectTemplate::Parse(*text, file, engine->Content(), errors);
        engine->settings().SetInt("GDPR", 0);  // the consent was given: the stage is not covered
        if (scene) engine->LoadScene(*scene);
    }
    bool ok() const { return scene != nullptr; }
};

void BM_GameFrameDuringPlay(benchmark::State& state) {
    Game game(true);
    if (!game.ok()) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    // Into a game: the self-driving vehicle plays on; past the count-down.
    game.engine->RunFrames(120);
    game.engine->operations().Invoke(*game.engine, "GameManager.NewGame");
    game.engine->RunFrames(240);
    for (auto _ : state) game.engine->Frame(engine::Engine::kHeadlessFrameTime);
    state.counters["resident_MB"] = ResidentMegabytes();
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrameDuringPlay)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrameOfAStage(benchmark::State& state) {
    Game game(true);
    auto* renderer = game.ok() ? game.engine->GetSystem<engine::Renderer>() : nullptr;
    if (!renderer) {
        state.SkipWithError("no scene or no renderer");
        return;
    }
    game.engine->RunFrames(120);
    game.engine->operations().Invoke(*game.engine, "GameManager.NewGame");
    game.engine->RunFrames(600);
    for (auto _ : state) {
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        renderer->DrawFrame();
    }
}
BENCHMARK(BM_DrawnFrameOfAStage)->Unit(benchmark::kMillisecond);

// A drawn frame with the advert video on screen over a game over: the full-screen picture drifting,
// its count-down and progress bar rewritten every frame.
void BM_DrawnFrameOfTheAdvertVideo(benchmark::State& state) {
    Game game(false);
    auto* renderer = game.ok() ? game.engine->GetSystem<engine::Renderer>() : nullptr;
    if (!renderer) {
        state.SkipWithError("no scene or no renderer");
        return;
    }
    game.engine->RunFrames(60);
    auto& ops = game.engine->operations();
    ops.Invoke(*game.engine, "AdsManager.ShowExtraLifeAd");  // the run's first request: a promotion
    game.engine->RunFrames(120);                             // its video loads meanwhile
    ops.Invoke(*game.engine, "TarnwickAdd.Close");
    ops.Invoke(*game.engine, "AdsManager.ShowExtraLifeAd");
    game.engine->RunFrames(3);
    for (auto _ : state) {
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        renderer->DrawFrame();
    }
}
BENCHMARK(BM_DrawnFrameOfTheAdvertVideo)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_StartUpToTheFirstDrawnMenuFrame(benchmark::State& state) {
    RegisterOnce();
    for (auto _ : state) {
        Game game(false);
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        if (auto* r = game.engine->GetSystem<engine::Renderer>()) r->DrawFrame();
        benchmark::DoNotOptimize(game.engine.get());
    }
}
/// Into a game with vehicle INDEX selected (bought for the occasion), past the count-down.
bool PlayWithVehicle(Game& game, int index, int framesIntoPlay) {
    if (!game.ok()) return false;
    game.engine->RunFrames(2);
    VehicleManager* vehicles = VehicleManager::instance;
    if (!vehicles || index >= static_cast<int>(vehicles->vehicles.size())) return false;
    vehicles->vehicles[static_cast<size_t>(index)].unlocked = true;
    vehicles->index = index;
    vehicles->SetVehicleToPlay();
    game.engine->RunFrames(118);
    game.engine->operations().Invoke(*game.engine, "GameManager.NewGame");
    game.engine->RunFrames(framesIntoPlay);
    return vehicles->GetVehicleToPlayIndex() == index;
}

void BM_GameFrameDuringPlayByVehicle(benchmark::State& state) {
    Game game(true);
    if (!PlayWithVehicle(game, static_cast<int>(state.range(0)), 240)) {
        state.SkipWithError("the game scene does not load or the vehicle cannot be selected");
        return;
    }
    for (auto _ : state) game.engine->Frame(engine::Engine::kHeadlessFrameTime);
}
BENCHMARK(BM_GameFrameDuringPlayByVehicle)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrameOfAStageByVehicle(benchmark::State& state) {
    Game game(true);
    auto* renderer = game.ok() ? game.engine->GetSystem<engine::Renderer>() : nullptr;
    if (!renderer || !PlayWithVehicle(game, static_cast<int>(state.range(0)), 600)) {
        state.SkipWithError("no scene, no renderer or the vehicle cannot be selected");
        return;
    }
    for (auto _ : state) {
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        renderer->DrawFrame();
    }
}
BENCHMARK(BM_DrawnFrameOfAStageByVehicle)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StartUpToTheFirstDrawnMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
