// The game services' costs on a real store file: a leaderboard report answered, a cloud save (an
// open and a commit of a whole progress record, as every lost life asks), an achievement step,
// and one analytics line appended.
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameServices.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Fixture {
    Fixture() {
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / ("regolith-bench-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.storeFile = (dir / "services.sqlite").string();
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
