#pragma once
// The server's command line.
#include <string>
#include <vector>

namespace services {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;              ///< 0: any free port (the "listening" log line tells which)
    std::string db;               ///< libpq connection string; empty: libpq's defaults (PGHOST, ...)
    std::string config;           ///< empty: the installed or source tree's config.json
    int threads = 8;              ///< HTTP worker threads
    int dbConnections = 0;        ///< 0: one per worker thread
    long long maxBody = 1 << 20;  ///< bytes; a larger request body answers 413
    double rate = 20;             ///< requests a second a player may make (0: no limit)
    double burst = 100;           ///< requests a player may make at once
    double addressRate = 2;       ///< sign-ups and links a second from one address (0: no limit)
    double addressBurst = 20;
    int shutdownSeconds = 30;   ///< how long SIGTERM waits for requests in flight
    int dbWaitSeconds = 10;     ///< how long start-up waits for the database
    int linkCodeSeconds = 600;  ///< how long a link code is valid
    bool help = false;
    bool version = false;
};

/// Parses ARGS (without the program name); false with WHY for an unknown option or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& why);
const char* Usage();

}  // namespace services
