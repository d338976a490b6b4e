/*
 * Builds one JSON line per event and writes it straight to the file descriptor, past stdio's
 * buffer. The ordered object keeps the time, level and event ahead of the caller's fields. Nothing
 * is reported back: a failed write drops the rest of the line.
 */
#include "Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace services {
namespace {

std::string Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

}  // namespace

void Log::Write(const char* level, const char* event, nlohmann::json fields) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["level"] = level;
    line["event"] = event;
    if (fields.is_object()) {
        // A field named like one of the three above replaces its value but keeps its place.
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    }
    // Text from a request (a path, a name) may be any bytes: it is logged with invalid UTF-8
    // replaced, never refused.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    const char* p = text.data();
    size_t left = text.size();
    // A write may take only part of the text, so the loop resumes at the first unsent byte.
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace services
