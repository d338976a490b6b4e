// The game services' costs on a real store file: a leaderboard report answered, a cloud save (an
// open and a commit of a whole progress record, as every lost life asks), an achievement step,
// the frame that answers the achievement steps one frame of play asked (on a store file and on
// the in-memory store of a game without a data directory), and one analytics line appended.
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Fixture {
    explicit Fixture(bool onFile = true) {
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / ("regolith-bench-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.services = onFile ? "sqlite:" + (dir / "services.sqlite").string() : "memory:";
        c.achievements = {{"kills", true, 1000000}};
        c.leaderboards = {"board"};
        client.Initialize(*e, c);
        client.Authenticate(nullptr);
        e->RunFrames(2);
        record.assign(3200, ' ');  // about the size of a progress record's text
    }
    ~Fixture() {
        e.reset();
        std::filesystem::remove_all(dir);
    }
    // Frames until DONE, as the game's loop would run them.
    template <class F>
    void Until(F done) {
        while (!done()) e->RunFrames(1);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> e;
    engine::GameServices client;
    engine::Bytes record;
};

void BM_ReportScoreAnswered(benchmark::State& state) {
    Fixture f;
    std::int64_t score = 0;
    for (auto _ : state) {
        bool answered = false;
        f.client.ReportScore("board", ++score, [&](bool) { answered = true; });
        f.Until([&] { return answered; });
    }
}
BENCHMARK(BM_ReportScoreAnswered)->Unit(benchmark::kMicrosecond);

void BM_CloudSaveOpenAndCommit(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        bool written = false;
        f.client.OpenWithManualConflictResolution(
            "Regolith", engine::DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& m) {
                f.client.CommitUpdate(m, {}, f.record, [&](auto, const auto&) { written = true; });
            });
        f.Until([&] { return written; });
    }
}
BENCHMARK(BM_CloudSaveOpenAndCommit)->Unit(benchmark::kMicrosecond);

void BM_AchievementStepAnswered(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        bool answered = false;
        f.client.IncrementAchievement("kills", 1, [&](bool) { answered = true; });
        f.Until([&] { return answered; });
    }
}
BENCHMARK(BM_AchievementStepAnswered)->Unit(benchmark::kMicrosecond);

// A frame of play asks for range(0) achievement steps without a callback, as the hit handlers do
// (four when a shot destroys a tank); the time is that of the next frame, which answers them all.
// range(1): 1 on a store file, 0 on the in-memory store.
void BM_FrameAnsweringAchievementSteps(benchmark::State& state) {
    Fixture f(state.range(1) != 0);
    const int steps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        f.e->Post([&] {  // the frame of play that asks
            for (int i = 0; i < steps; ++i) f.client.IncrementAchievement("kills", 1, nullptr);
        });
        f.e->RunFrames(1);
        const auto t0 = std::chrono::steady_clock::now();
        f.e->RunFrames(1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (f.client.PendingAnswers() != 0) state.SkipWithError("the steps were not answered in the next frame");
    }
}
BENCHMARK(BM_FrameAnsweringAchievementSteps)
    ->ArgNames({"steps", "file"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AnalyticsLineAppended(benchmark::State& state) {
    Fixture f;
    engine::Analytics a;
    a.Configure((f.dir / "analytics.jsonl").string());
    long long frame = 0;
    for (auto _ : state) a.GameOver(++frame);
}
BENCHMARK(BM_AnalyticsLineAppended)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
