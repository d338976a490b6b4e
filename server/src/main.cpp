// regolith-services: the game services server (sign-in, saved games, achievements, leaderboards)
// over HTTP and JSON, kept in PostgreSQL. See the README's "Game services server" section.
#include "Api.h"
#include "Config.h"
#include "Database.h"
#include "HttpServer.h"
#include "Log.h"
#include "Options.h"
#include "Schema.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#ifndef REGOLITH_VERSION
// Used when the build defines no version: --version then prints "regolith-services 0".
#define REGOLITH_VERSION "0"
#endif

namespace {

using namespace services;

// The installed config (share/regolith-services beside the executable's bin/), else the source
// tree's when this build may use it.
std::string DefaultConfig() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // For an executable at /opt/game/bin/server, two parent_path() calls give /opt/game, so the
    // file looked for is /opt/game/share/regolith-services/config.json. When the link cannot be
    // read, exe stays empty and this step is skipped.
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "regolith-services" / "config.json";
        if (std::filesystem::exists(installed, ec)) return installed.string();
    }
#ifdef REGOLITH_SERVICES_SOURCE_CONFIG
    return REGOLITH_SERVICES_SOURCE_CONFIG;
#else
    return exe.parent_path().parent_path().string() + "/share/regolith-services/config.json";
#endif
}

// Connects and brings the schema up to date, trying again for WAIT seconds while the database
// cannot be reached (a server started with its database).
bool PrepareDatabase(const Options& options, int& schema) {
    // The steady clock does not jump when the system time is set, so the wait keeps its length.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(options.dbWaitSeconds);
    for (int attempt = 1;; ++attempt) {
        std::string why;
        auto conn = PgConnection::Open(options.db, why);
        if (conn) {
            try {
                schema = MigrateSchema(*conn);
                return true;
            } catch (const std::exception& e) {
                // Only a failed connection is tried again. A migration that throws ends the start
                // at once, since waiting would not change its outcome.
                Log::Error("schema", {{"message", e.what()}});
                return false;
            }
        }
        // The deadline is tested after an attempt has failed, so a wait of 0 seconds still gives
        // the database one try.
        if (std::chrono::steady_clock::now() >= until) {
            Log::Error("database", {{"message", "cannot reach the database: " + why}});
            return false;
        }
        // Logged for the first failure only; at a 200 ms pause the loop could otherwise write
        // about five lines a second.
        if (attempt == 1) Log::Warning("database", {{"message", "waiting for the database: " + why}});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// Runs Api::Maintain now and then until told to stop.
class Maintenance {
public:
    explicit Maintenance(Api& api) : thread_([this, &api] { Loop(api); }) {}
    ~Maintenance() {
        {
            // The flag is set under the mutex so that it cannot change between Loop testing it and
            // going to sleep. Without the lock the notification could fall into that gap, and the
            // join below would wait out the rest of the five minutes.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Loop(Api& api) {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // The mutex is free while Maintain runs, so the destructor can set stop_ during a
            // pass; its join then waits for that pass to end. The first pass runs at once, not
            // after five minutes.
            lock.unlock();
            try {
                // An exception leaving a thread's function would end the whole process, so a
                // failed pass is logged and the next one runs as usual.
                api.Maintain();
            } catch (const std::exception& e) {
                Log::Warning("maintenance", {{"message", e.what()}});
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::minutes(5), [this] { return stop_; });
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Keep this member last: members are built in order of declaration, and the thread uses the
    // mutex, the condition variable and the flag as soon as it starts.
    std::thread thread_;
};

int Serve(const Options& options) {
    ServicesConfig config;
    std::string why;
    const std::string configPath = options.config.empty() ? DefaultConfig() : options.config;
    if (!LoadConfig(configPath, config, why)) {
        Log::Error("config", {{"message", why}});
        // Exit status 2 means a bad command line or configuration; 1 means the database or the
        // listening socket could not be had.
        return 2;
    }
    int schema = 0;
    if (!PrepareDatabase(options, schema)) return 1;

    // Each object here uses the ones before it: the Api holds the pool, the request handler and
    // the maintenance thread call the Api. Locals are destroyed in reverse, so the maintenance
    // thread is joined while the Api still exists.
    ConnectionPool pool(options.db, options.dbConnections);
    Api api(
        config, pool,
        ApiSettings{options.rate, options.burst, options.addressRate, options.addressBurst, options.linkCodeSeconds});
    HttpServer http(HttpServerOptions{options.host, options.port, options.threads, options.maxBody},
                    [&api](const Request& req) { return api.Handle(req); });
    if (!http.Start(why)) {
        Log::Error("listen", {{"message", why}});
        return 1;
    }
    Maintenance maintenance(api);
    Log::Info("listening", {{"host", options.host},
                            {"port", http.Port()},
                            {"schema", schema},
                            {"config", configPath},
                            {"achievements", config.achievements.size()},
                            {"leaderboards", config.leaderboards.size()},
                            {"pid", static_cast<int>(getpid())}});

    // SIGTERM and SIGINT were blocked in every thread before any was made: this one takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    int signal = 0;
    // This thread sleeps here for the life of the server; requests are handled elsewhere.
    sigwait(&stop, &signal);
    Log::Info("stopping", {{"signal", signal == SIGTERM ? "SIGTERM" : "SIGINT"}, {"inFlight", http.InFlight()}});
    http.BeginShutdown();
    // Requests already being handled get up to shutdownSeconds to finish. Running out of time is
    // logged but still leads to Stop and an exit status of 0.
    const bool idle = http.WaitIdle(std::chrono::seconds(options.shutdownSeconds));
    if (!idle)
        Log::Warning("stopping",
                     {{"message", "requests still in flight at the timeout"}, {"inFlight", http.InFlight()}});
    http.Stop();
    Log::Info("stopped", {});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, why)) {
        std::fprintf(stderr, "regolith-services: %s\n%s", why.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("regolith-services %s\n", REGOLITH_VERSION);
        return 0;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // New threads inherit the mask of the thread that makes them, so this must come before Serve.
    // A thread with these signals unblocked could take one, and its default action would end the
    // process without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // Writing to a connection the client has closed would otherwise raise SIGPIPE and end the
    // server; ignored, the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);
    return Serve(options);
}
