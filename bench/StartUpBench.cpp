// The start of the game to its first drawn menu frame, as the executable makes it and as the
// window's log reports it ("First frame shown N ms after the start"), headless and drawn in the
// software renderer at the window's usual 1920 × 1080: the templates and the scene parsed, every
// content check, the scene loaded, one frame run and drawn. The process's own start (loading
// the libraries) is not in it.
#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Log.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

const engine::GameSetup& Setup() {
    static const engine::GameSetup setup = Regolith::MakeGameSetup();
    static std::once_flag once;
    std::call_once(once, [] {
        engine::TuneAllocator();  // as the game does
        engine::Log::SetConsoleEnabled(false);
        setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
    return setup;
}

void BM_StartUpToTheFirstDrawnMenuFrame(benchmark::State& state) {
    const engine::GameSetup& setup = Setup();
    for (auto _ : state) {
        engine::EngineConfig config;  // no data folder: the player's files are left alone
        config.headless = true;
        auto engine = std::make_unique<engine::Engine>(config);
        engine::CommandLineOptions options;
        options.headless = true;
        options.windowWidth = 1920;
        options.windowHeight = 1080;
        std::vector<std::string> faults;
        auto scene = engine::StartGame(*engine, setup, options, faults);
        if (!scene) {
            state.SkipWithError(faults.empty() ? "no scene" : faults.front().c_str());
            return;
        }
        engine->LoadScene(*scene);
        engine->Frame(engine::Engine::kHeadlessFrameTime);
        if (auto* r = engine->GetSystem<engine::Renderer>()) r->DrawFrame();
        state.PauseTiming();  // taking the game down is not part of the start
        engine->Clear();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstDrawnMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
