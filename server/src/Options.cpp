/*
 * Reads the command line into an Options value, stopping at the first argument it cannot accept
 * and putting the reason in why. ParseOptions walks the arguments once and passes numbers and the
 * listen address to strict parsers, which store a result only when the whole text is valid and in
 * range. Options not given keep the defaults already in out, and a repeated option takes its last
 * value. After a failure, out still holds what was read before the bad argument.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>

namespace services {
namespace {

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as "20x". The range test is written as a negation
    // so that NaN, for which every comparison is false, is refused too.
    if (errno != 0 || *end != '\0' || !(v >= min && v <= max)) return false;
    out = v;
    return true;
}

bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // An overflowing number comes back clamped to the limit of long long, with errno set to
    // ERANGE.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseListen(const std::string& text, Options& out) {
    // The last colon separates the port, so "[::1]:8080" splits into "[::1]" and "8080", and the
    // brackets are then stripped to leave "::1".
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    long long port = 0;
    // An empty port, as in "localhost:", fails here; out is untouched until both halves are
    // accepted.
    if (!ParseWhole(text.substr(colon + 1), 0, 65535, port)) return false;
    out.host = host;
    out.port = static_cast<int>(port);
    return true;
}

}  // namespace

// The defaults in this text are written by hand, so a changed default in Options has to be changed
// here as well.
const char* Usage() {
    return "usage: regolith-services [--listen HOST:PORT] [--db CONNINFO] [--config FILE]\n"
           "                         [--threads N] [--db-connections N] [--max-body BYTES]\n"
           "                         [--rate N] [--burst N] [--address-rate N] [--address-burst N]\n"
           "                         [--shutdown-timeout SECONDS] [--db-wait SECONDS]\n"
           "                         [--link-code-seconds N] [--help] [--version]\n"
           "  --listen HOST:PORT   where to take requests (default 127.0.0.1:8080; port 0: any free one)\n"
           "  --db CONNINFO        the PostgreSQL database, as libpq takes it (\"host=... dbname=...\" or\n"
           "                       postgresql://...); empty: libpq's environment (PGHOST, PGDATABASE, ...)\n"
           "  --config FILE        the game's achievements and leaderboards (default: the installed one)\n"
           "  --threads N          request threads (default 8); --db-connections N: pool size (default: N)\n"
           "  --max-body BYTES     the largest request body (default 1048576); larger answers 413\n"
           "  --rate N --burst N   requests a second and at once per player (default 20 and 100; 0: no limit)\n"
           "  --address-rate N --address-burst N\n"
           "                       sign-ups and links a second and at once per address (default 2 and 20)\n"
           "  --shutdown-timeout SECONDS  how long SIGTERM lets requests in flight finish (default 30)\n"
           "  --db-wait SECONDS    how long start-up waits for the database (default 10)\n"
           "  --link-code-seconds N  how long a link code stays valid (default 600)\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& why) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a later bad argument still makes the call fail.
            out.help = true;
            continue;
        }
        if (a == "--version") {
            out.version = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            why = "unexpected argument \"" + a + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            why = a + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // "--".
        const std::string& v = args[++i];
        long long whole = 0;
        double number = 0;
        bool ok = true;
        // The numeric branches join the name test with the parse. For "--threads 0" the parse sets
        // ok to false, the branch is skipped and no later name matches; the final test of ok then
        // keeps it from being reported as unknown, and it ends as a bad value.
        if (a == "--listen") {
            ok = ParseListen(v, out);
        } else if (a == "--db") {
            out.db = v;
        } else if (a == "--config") {
            out.config = v;
            // An empty path is refused because an empty config already stands for the default
            // file.
            ok = !v.empty();
        } else if (a == "--threads" && (ok = ParseWhole(v, 1, 1024, whole))) {
            out.threads = static_cast<int>(whole);
        } else if (a == "--db-connections" && (ok = ParseWhole(v, 1, 1024, whole))) {
            out.dbConnections = static_cast<int>(whole);
        } else if (a == "--max-body" && (ok = ParseWhole(v, 1024, 1LL << 30, whole))) {
            out.maxBody = whole;
        } else if (a == "--rate" && (ok = ParseNumber(v, 0, 1e9, number))) {
            out.rate = number;
        } else if (a == "--burst" && (ok = ParseNumber(v, 1, 1e9, number))) {
            out.burst = number;
        } else if (a == "--address-rate" && (ok = ParseNumber(v, 0, 1e9, number))) {
            out.addressRate = number;
        } else if (a == "--address-burst" && (ok = ParseNumber(v, 1, 1e9, number))) {
            out.addressBurst = number;
        } else if (a == "--shutdown-timeout" && (ok = ParseWhole(v, 0, 3600, whole))) {
            out.shutdownSeconds = static_cast<int>(whole);
        } else if (a == "--db-wait" && (ok = ParseWhole(v, 0, 3600, whole))) {
            out.dbWaitSeconds = static_cast<int>(whole);
        } else if (a == "--link-code-seconds" && (ok = ParseWhole(v, 1, 86400, whole))) {
            out.linkCodeSeconds = static_cast<int>(whole);
        } else if (ok) {
            why = "unknown option " + a;
            return false;
        }
        if (!ok) {
            why = "bad value \"" + v + "\" for " + a;
            return false;
        }
    }
    // Settled after the loop so that the order of the two options does not matter: "--threads 16"
    // alone gives 16 connections. Zero can only mean "not given", as the option's range starts at
    // 1.
    if (out.dbConnections == 0) out.dbConnections = out.threads;
    return true;
}

}  // namespace services
