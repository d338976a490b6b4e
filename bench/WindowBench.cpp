// The game in a real window, as a player starts it: the executable run under an X display (the
// DISPLAY given, else an Xvfb of its own), drawing in SDL's software renderer onto the window's
// surface at 1280 × 720, paced at the display's rate with sleeps as it always is. Each figure
// stands beside its yardstick from the same run, a bare SDL window (bench/yardsticks/BareWindow):
//   - the first frame shown after the start (the game's log line, the bare window's own), with
//     the processes unbound and on two cores; the runs alternate between the two programs;
//   - the self-driving game's frames: their rate and the medians of drawing and showing one
//     (the game's log), beside the bare window's fill and show of its whole picture;
//   - the share of a core the game takes while its main menu waits with nothing happening (with
//     the consent panel up, and answered), and while the pause panel is up, measured over ten
//     seconds after the screen has settled, beside the bare window waiting at the same rate.
// The machine may be loaded by other work: each figure is the min and the median of its runs.
// REGOLITH_BENCH_GAME names another build of the game to measure (a before and after).
#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
// The game beside the benchmarks, or REGOLITH_BENCH_GAME (another build, for a before and after).
std::string GamePath() {
    if (const char* game = std::getenv("REGOLITH_BENCH_GAME"); game && *game) return game;
    return (BenchFolder().parent_path() / "regolith").string();
}
std::string BarePath() { return (BenchFolder() / "regolith_yardstick_window").string(); }

// The X display the windows open on: DISPLAY, else an Xvfb started for the run (ended at exit).
class Display {
public:
    static Display& Get() {
        static Display d;
        return d;
    }
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    ~Display() {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

private:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name_ = d;
            return;
        }
        const int number = 70 + static_cast<int>(getpid() % 200);
        const std::string name = ":" + std::to_string(number);
        xvfb_ = fork();
        if (xvfb_ == 0) {
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(socket)) name_ = name;
    }
    std::string name_;
    pid_t xvfb_ = -1;
};

// A program run in a window: its exit, its output, and the processor time it took.
struct Run {
    bool ok = false;
    std::string output;
    double cpuSeconds = 0.0;         // all of it, from the rusage of its end
    double settledCpuPercent = 0.0;  // of one core, over the measured stretch (see Start)
};

double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs ARGS (the program first) in the window's display; on CORES cores (0: unbound). With
// SETTLE > 0 the share of a core it takes is measured from SETTLE seconds after its start over
// the next MEASURE seconds, and it is then ended.
Run Start(const std::vector<std::string>& args, int cores, double settle = 0.0, double measure = 0.0) {
    Run run;
    int out[2];
    if (!Display::Get().ok() || pipe(out) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        if (cores > 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c = 0; c < cores; ++c) CPU_SET(c, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        setenv("DISPLAY", Display::Get().name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(out[1], 1);
        close(out[0]);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
    });
    if (settle > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        const double before = CpuSecondsOf(pid);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(measure));
        const double used = CpuSecondsOf(pid) - before;
        run.settledCpuPercent = 100.0 * used / std::chrono::duration<double>(Clock::now() - from).count();
        kill(pid, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    // A program that does not end in time (10 s after it was asked to, 2 min for a run) is ended.
    const auto deadline = Clock::now() + std::chrono::seconds(settle > 0.0 ? 10 : 120);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();
    close(out[0]);
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = settle > 0.0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return run;
}

// A data folder of the game's own for the benchmark; CONSENTED: the consent panel was answered.
std::string DataFolder(const std::string& name, bool consented) {
    const fs::path dir = fs::temp_directory_path() / ("regolith-window-bench-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (consented) std::ofstream(dir / "settings.json") << R"({"values": {"GDPR": 0, "KeyHint": 0}, "version": 1})";
    return dir.string();
}

std::string ReadLog(const std::string& dataDir) {
    std::ifstream in(fs::path(dataDir) / "regolith.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first number after PATTERN's match in TEXT (PATTERN's group 1).
std::optional<double> Find(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern)) || m.size() < 2) return std::nullopt;
    return std::stod(m[1].str());
}

double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
    state.counters[name + "_min"] = Min(v);
    state.counters[name + "_median"] = Median(v);
}

std::vector<std::string> Game(const std::string& dataDir, std::vector<std::string> more) {
    std::vector<std::string> args{GamePath(), "--window", "1280x720", "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Argument: the cores the programs may run on (0: all of them).
void BM_FirstFrameShown(benchmark::State& state) {
    const int cores = static_cast<int>(state.range(0));
    constexpr int kRuns = 8;
    std::vector<double> game, bare;
    for (auto _ : state) {
        const std::string dir = DataFolder("start", true);
        Start(Game(dir, {"--frames", "2"}), cores);  // its settings and caches as a player's are
        for (int i = 0; i < kRuns; ++i) {
            Start(Game(dir, {"--frames", "2"}), cores);
            if (auto ms = Find(ReadLog(dir), R"(First frame shown (\d+) ms)")) game.push_back(*ms);
            Run b = Start({BarePath(), "first-frame"}, cores);
            if (auto ms = Find(b.output, R"(first frame shown ([\d.]+) ms)")) bare.push_back(*ms);
        }
    }
    if (game.empty() || bare.empty()) state.SkipWithError("no window could be opened");
    Report(state, "game_ms", game);
    Report(state, "bare_window_ms", bare);
}
BENCHMARK(BM_FirstFrameShown)->ArgName("cores")->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// The self-driving game for 20 s (1200 frames) in the window, three times.
void BM_WindowedSelfDrivingFrames(benchmark::State& state) {
    constexpr int kRuns = 3;
    std::vector<double> fps, drawn, shown, both, bareFill, bareShow;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const std::string dir = DataFolder("play", true);
            Start(Game(dir, {"--autoplay", "--undead", "--frames", "1200"}), 0);
            const std::string log = ReadLog(dir);
            if (auto v = Find(log, R"(frames in [\d.]+ s: ([\d.]+) per second)")) fps.push_back(*v);
            if (auto v = Find(log, R"(median ([\d.]+) ms to draw)")) drawn.push_back(*v);
            if (auto v = Find(log, R"(ms to draw, ([\d.]+) ms to show)")) shown.push_back(*v);
            if (auto v = Find(log, R"(ms to show, ([\d.]+) ms both)")) both.push_back(*v);
            Run b = Start({BarePath(), "frames", "1200"}, 0);
            if (auto v = Find(b.output, R"(median fill ([\d.]+) ms)")) bareFill.push_back(*v);
            if (auto v = Find(b.output, R"(show ([\d.]+) ms)")) bareShow.push_back(*v);
        }
    }
    if (both.empty()) state.SkipWithError("the game's log has no frame times");
    Report(state, "frames_per_s", fps);
    Report(state, "drawn_ms", drawn);
    Report(state, "shown_ms", shown);
    Report(state, "drawn_and_shown_ms", both);
    Report(state, "bare_fill_ms", bareFill);
    Report(state, "bare_show_ms", bareShow);
}
BENCHMARK(BM_WindowedSelfDrivingFrames)->Iterations(1)->Unit(benchmark::kSecond);

// Argument 0: the main menu with the consent panel up (a first start); 1: the main menu with the
// consent answered; 2: the pause panel over stage 1 (paused by an input script).
void BM_ShareOfACoreOfAStillScreen(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    constexpr int kRuns = 3;
    constexpr double kSettle = 6.0, kMeasure = 10.0;
    std::vector<double> game, bare;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const std::string dir = DataFolder("still", screen != 0);
            std::vector<std::string> more;
            if (screen == 2) {
                const std::string script = (fs::path(dir) / "pause.txt").string();
                std::ofstream(script) << "60 call GameManager.NewGame\n400 press Pause\n402 release Pause\n";
                more = {"--input-script", script};
            }
            game.push_back(Start(Game(dir, more), 0, kSettle, kMeasure).settledCpuPercent);
            bare.push_back(Start({BarePath(), "idle", "100000"}, 0, kSettle, kMeasure).settledCpuPercent);
        }
    }
    Report(state, "game_core_percent", game);
    Report(state, "bare_window_core_percent", bare);
}
BENCHMARK(BM_ShareOfACoreOfAStillScreen)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
