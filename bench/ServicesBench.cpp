// The game services' costs on a real store file: a leaderboard report answered, a cloud save (an
// open and a commit of a whole progress record, as every lost life asks), an achievement step
// (each from the request to its answer, frames run back to back), the frames that answer the
// achievement steps one frame of play asked (on a store file and on the in-memory store of a game
// without a data directory; in a windowed game and in a headless one), and one analytics line
// appended. The store's work runs on the client's worker thread; a frame's time here is the main
// thread's.
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Fixture {
    explicit Fixture(bool onFile = true,
                     engine::GameServicesConfig::Timing timing = engine::GameServicesConfig::Timing::Engine) {
        engine::Log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / ("regolith-bench-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::GameServicesConfig c;
        c.savedGames = true;
        c.services = onFile ? "sqlite:" + (dir / "services.sqlite").string() : "memory:";
        c.achievements = {{"kills", true, 1000000}};
        c.leaderboards = {"board"};
        c.timing = timing;
        client.Initialize(*e, c);
        client.Authenticate(nullptr);
        Until([&] { return client.IsAuthenticated(); });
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
// (four when a shot destroys a tank). range(1): 1 on a store file, 0 on the in-memory store.
// range(2) 0, headless: the time is that of the next frame, which hands the steps to the worker,
// waits for it and answers them all. range(2) 1, windowed: the next frame hands them over and the
// worker writes them while the game waits for its next frame (untimed, as a window's frames come
// 16 ms apart); the time is that of the two frames together, the one handing over and the one
// answering (the counters handOverUs and answerUs: each alone).
void BM_FrameAnsweringAchievementSteps(benchmark::State& state) {
    using Timing = engine::GameServicesConfig::Timing;
    using Clock = std::chrono::steady_clock;
    const bool windowed = state.range(2) != 0;
    Fixture f(state.range(1) != 0, windowed ? Timing::Windowed : Timing::Headless);
    const int steps = static_cast<int>(state.range(0));
    auto timedFrame = [&] {
        const auto t0 = Clock::now();
        f.e->RunFrames(1);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    double handingOver = 0, answering = 0;
    for (auto _ : state) {
        f.e->Post([&] {  // the frame of play that asks
            for (int i = 0; i < steps; ++i) f.client.IncrementAchievement("kills", 1, nullptr);
        });
        f.e->RunFrames(1);
        double frames = timedFrame();
        handingOver += frames;
        if (windowed) {
            while (!f.client.AnswersReady()) std::this_thread::yield();
            const double answer = timedFrame();
            answering += answer;
            frames += answer;
        }
        state.SetIterationTime(frames);
        if (f.client.PendingAnswers() != 0) state.SkipWithError("the steps were not answered");
    }
    state.counters["handOverUs"] = 1e6 * handingOver / static_cast<double>(state.iterations());
    state.counters["answerUs"] = 1e6 * answering / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameAnsweringAchievementSteps)
    ->ArgNames({"steps", "file", "windowed"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The yardstick of a hand-over: a bare condition variable waking a sleeping thread, the least any
// hand-over to another thread costs the thread that hands over.
void BM_ThreadWakeYardstick(benchmark::State& state) {
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    bool stop = false;
    std::atomic<int> woken{0};
    std::thread sleeper([&] {
        std::unique_lock<std::mutex> l(m);
        for (;;) {
            cv.wait(l, [&] { return go || stop; });
            if (stop) return;
            go = false;
            ++woken;
        }
    });
    int wakes = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));  // asleep in the wait by now
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> g(m);
            go = true;
        }
        cv.notify_all();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++wakes;
        while (woken.load() < wakes) std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> g(m);
        stop = true;
    }
    cv.notify_all();
    sleeper.join();
}
BENCHMARK(BM_ThreadWakeYardstick)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
