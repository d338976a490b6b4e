// A drawn frame (a frame of play and its picture) of each screen of the game at 1280×720 in the
// software renderer: stages 1 to 5 of the Classic map at a moment of play (the self-driving,
// undead vehicle takes the game there), the stage summary, the pause panel and the main menu.
// With REGOLITH_BENCH_PICTURES naming a folder, each benchmark leaves its last picture there.
#include "PlayedGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using bench_support::PlayedGame;
using Regolith::FlowState;

// Repeated runs also report their fastest (the least disturbed by the rest of the machine).
double Fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

void Measure(benchmark::State& state, PlayedGame& game, const char* name) {
    long long composed = 0;
    for (auto _ : state) {
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        game.renderer->DrawFrame();
        composed += game.renderer->stats().panelsComposed;
    }
    state.counters["panels_composed"] = static_cast<double>(composed);
    state.counters["panels_from_picture"] = game.renderer->stats().panelsFromPicture;
    state.counters["sprites"] = game.renderer->stats().sprites;
    state.counters["labels"] = game.renderer->stats().labels;
    state.counters["sprite_mb"] = static_cast<double>(game.renderer->stats().spriteBytes) / (1 << 20);
    if (const char* dir = std::getenv("REGOLITH_BENCH_PICTURES"))
        game.renderer->SaveScreenshot(engine::JoinPath(dir, std::string(name) + ".png"));
}

// Stage N (the argument), 1500 frames (25 s) into its play; 600 frames stay inside the stage.
void BM_DrawnFrameOfClassicStage(benchmark::State& state) {
    PlayedGame game(true, true);
    const int stage = static_cast<int>(state.range(0));
    if (!game.ok() || !game.PlayToStage(stage, 1500)) {
        state.SkipWithError("the game does not reach the stage");
        return;
    }
    Measure(state, game, ("stage_" + std::to_string(stage)).c_str());
    if (game.flow()->stage != stage || game.flow()->State() != FlowState::Play)
        state.SkipWithError("the stage ended while it was measured");
}
BENCHMARK(BM_DrawnFrameOfClassicStage)
    ->ArgName("stage")
    ->DenseRange(1, 5)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// The summary after stage 1 for its first 10 s (600 frames): its texts typed letter by letter,
// then waiting (the self-driving game is stopped there).
void BM_DrawnFrameOfTheStageSummary(benchmark::State& state) {
    PlayedGame game(true, true);
    if (!game.ok() || !game.PlayToStage(1, 0) ||
        !game.RunUntil([](Regolith::GameManager& gm) { return gm.State() == FlowState::Summary; }, 20000)) {
        state.SkipWithError("the game does not reach the stage summary");
        return;
    }
    game.StopAutoplay();
    game.engine->RunFrames(30);  // the panel has come up
    Measure(state, game, "summary");
    if (game.flow()->State() != FlowState::Summary) state.SkipWithError("the summary closed while it was measured");
}
BENCHMARK(BM_DrawnFrameOfTheStageSummary)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// The pause panel over stage 1.
void BM_DrawnFrameOfThePausePanel(benchmark::State& state) {
    PlayedGame game(true, true);
    if (!game.ok() || !game.PlayToStage(1, 1500)) {
        state.SkipWithError("the game does not reach the stage");
        return;
    }
    game.StopAutoplay();
    game.engine->operations().Invoke(*game.engine, "GameManager.Pause");
    game.engine->RunFrames(30);
    if (game.flow()->State() != FlowState::Paused) {
        state.SkipWithError("the game does not pause");
        return;
    }
    Measure(state, game, "pause");
}
BENCHMARK(BM_DrawnFrameOfThePausePanel)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The main menu over its attract stage.
void BM_DrawnFrameOfTheMainMenu(benchmark::State& state) {
    PlayedGame game(false, false);
    if (!game.ok()) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    game.engine->RunFrames(120);
    if (game.flow()->State() != FlowState::MainMenu) {
        state.SkipWithError("the main menu is not up");
        return;
    }
    Measure(state, game, "menu");
}
BENCHMARK(BM_DrawnFrameOfTheMainMenu)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
