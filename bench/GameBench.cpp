// The whole game, headless, on the real content: a frame of play (logic and physics, nothing
// drawn; its median and, over the busiest stretch of level 3, its median and 99th percentile),
// a drawn frame of a busy stage in the software renderer, and the resident memory during play
// (reported as a counter, in MB); the start-up is measured in StartUpBench.cpp. The frame of
// play and the drawn frame are also measured with each vehicle of the catalogue at the wheel
// (argument: its index), the longest and the one with the most parts included.
#include "PlayScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Renderer.h"
#include "vehicle/VehicleManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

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

using bench::Game;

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

// ---------------------------------------------------------------- the busiest stretch of level 3

// Each iteration plays level 3 again up to its busiest stretch and times each of its frames;
// the counters are the median and the 99th percentile of those frames, in microseconds.
void BM_GameFrameBusiestStretchOfLevel3(benchmark::State& state) {
    const int start = bench::BusiestWindowStart();
    if (start < 0) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    std::vector<double> frames;
    double bodies = 0.0;
    for (auto _ : state) {
        Game game(true, true);
        bench::StartLevel(game);
        game.engine->RunFrames(start);
        auto* physics = engine::Physics2D::In(*game.engine);
        double total = 0.0;
        for (int f = 0; f < bench::kBusyWindow; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            frames.push_back(us);
            total += us;
            bodies += physics->BodyCount();
        }
        state.SetIterationTime(total * 1e-6);
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) { return frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["first_frame"] = start;
    state.counters["bodies"] = bodies / static_cast<double>(frames.size());
}
BENCHMARK(BM_GameFrameBusiestStretchOfLevel3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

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

/// Into a game with vehicle INDEX selected (bought for the occasion), past the count-down.
bool PlayWithVehicle(Game& game, int index, int framesIntoPlay) {
    if (!game.ok()) return false;
    game.engine->RunFrames(2);
    VehicleManager* vehicles = game.engine->Get<VehicleManager>();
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

}  // namespace

BENCHMARK_MAIN();
