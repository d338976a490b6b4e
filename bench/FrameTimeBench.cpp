// The time of every frame of a 20,000-frame self-driving run (menu, count-down, stages 1 to 4
// and their summaries with the undead vehicle), headless: logic only (drawn=0) or each frame also
// drawn at 1280×720 in the software renderer (drawn=1). A single iteration; its counters are the
// median, the 99th percentile and the worst frame in milliseconds, so that a hitch shows, and how
// many frames took over 4 ms (of them, how many made pictures: an SVG rasterised at a new size or
// a label's text laid out), how many pictures were rasterised and let go over the run, and
// the most and the last that the sprite pictures held (MB). Each frame over 4 ms is listed on
// the error stream with what it did. With cache=1 the game keeps its slow pictures between runs
// in a folder of the benchmark's (filled by a run before the timed ones), as the executable does.
//
// And a long soak: 400,000 frames (1 h 51 min of play) of the undead self-driving game, logic
// only, with the scene's component count and the median frame at its start and its end, so that
// anything that piles up over the levels (effects left behind, bodies never freed) shows as a
// count that grows and a frame that slows; every 50,000 frames are listed on the error stream.
#include "PlayedGame.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A folder of the benchmark's for the pictures kept between runs, filled once by a short run.
std::string PictureFolder() {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("regolith-bench-cache-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        bench_support::PlayedGame game(true, true, dir.string());
        for (int i = 0; i < 600 && game.ok(); ++i) {
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            game.renderer->DrawFrame();
        }
        game.renderer->FinishPreparing();
        return dir.string();
    }();
    return folder;
}

void BM_FrameTimesOfAnAutoplayRun(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const std::string cache = state.range(1) != 0 ? PictureFolder() : "";
    constexpr int kFrames = 20000;
    std::vector<double> ms;
    ms.reserve(kFrames);
    int slowMaking = 0;  // frames over 4 ms that made pictures (SVG rasterised, text laid out)
    long long rasterised = 0, dropped = 0;
    size_t peakBytes = 0, lastBytes = 0;  // what the sprite pictures held
    struct Slow {
        int frame;
        double ms, logicMs;
        engine::Renderer::Stats made;
    };
    std::vector<Slow> slow;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::PlayedGame game(true, true, cache);
        if (!game.ok()) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        ms.clear();
        slowMaking = 0;
        rasterised = dropped = 0;
        peakBytes = lastBytes = 0;
        slow.clear();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            auto start = std::chrono::steady_clock::now();
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            const auto logicDone = std::chrono::steady_clock::now();
            if (drawn) game.renderer->DrawFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const auto& made = game.renderer->stats();
            if (ms.back() > 4.0)
                slow.push_back(
                    Slow{i, ms.back(), std::chrono::duration<double, std::milli>(logicDone - start).count(), made});
            if (drawn && ms.back() > 4.0 && (made.rasterised > 0 || made.textRebuilds > 0)) ++slowMaking;
            rasterised += made.rasterised;
            dropped += made.spritesDropped;
            peakBytes = std::max(peakBytes, made.spriteBytes);
            lastBytes = made.spriteBytes;
        }
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
    for (const Slow& f : slow)
        std::fprintf(stderr,
                     "frame %d (drawn=%d): %.2f ms, logic %.2f ms; %d rasterised, %d texts, %d panels composed, "
                     "%d adopted\n",
                     f.frame, drawn ? 1 : 0, f.ms, f.logicMs, f.made.rasterised, f.made.textRebuilds,
                     f.made.panelsComposed, f.made.adopted);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = sorted.back();
    state.counters["worst_frame"] = static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    state.counters["over_4ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 4.0; }));
    state.counters["over_4ms_making_pictures"] = slowMaking;
    state.counters["rasterised"] = static_cast<double>(rasterised);
    state.counters["sprites_dropped"] = static_cast<double>(dropped);
    state.counters["sprite_mb_peak"] = static_cast<double>(peakBytes) / (1 << 20);
    state.counters["sprite_mb_end"] = static_cast<double>(lastBytes) / (1 << 20);
}
BENCHMARK(BM_FrameTimesOfAnAutoplayRun)
    ->ArgNames({"drawn", "cache"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_ComponentsAndFrameCostOverALongUndeadRun(benchmark::State& state) {
    constexpr int kFrames = 400000, kStretch = 50000;
    std::vector<double> firstUs, lastUs, stretchUs;
    size_t firstCount = 0, lastCount = 0, mostCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::PlayedGame game(true, true);
        if (!game.ok()) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        game.StartGame();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            stretchUs.push_back(us);
            if (static_cast<int>(stretchUs.size()) == kStretch) {
                const size_t count = game.engine->ComponentCount();
                if (firstUs.empty()) {
                    firstUs = stretchUs;
                    firstCount = count;
                }
                lastUs = stretchUs;
                lastCount = count;
                mostCount = std::max(mostCount, count);
                std::fprintf(stderr, "frames to %d: %zu components, median frame %.2f us (level %d, stage %d)\n", i + 1,
                             count, Median(stretchUs), game.flow()->GetGameLevel(), game.flow()->stage);
                stretchUs.clear();
            }
        }
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
    state.counters["components_at_50k"] = static_cast<double>(firstCount);
    state.counters["components_at_400k"] = static_cast<double>(lastCount);
    state.counters["components_most"] = static_cast<double>(mostCount);
    state.counters["median_us_first_50k"] = Median(firstUs);
    state.counters["median_us_last_50k"] = Median(lastUs);
}
BENCHMARK(BM_ComponentsAndFrameCostOverALongUndeadRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
