#pragma once
// The server's log: one JSON object a line on standard output, written whole (one write call),
// so lines of concurrent requests never interleave and a log shipper can read them as they are.
// Every line has "time" (UTC, ISO 8601 with milliseconds), "level" and "event".
#include <nlohmann/json.hpp>

#include <string>

namespace services {

class Log {
public:
    /// Writes FIELDS with the time, LEVEL ("info", "warning", "error") and EVENT put in front.
    static void Write(const char* level, const char* event, nlohmann::json fields = nlohmann::json::object());
    static void Info(const char* event, nlohmann::json fields = nlohmann::json::object()) {
        Write("info", event, std::move(fields));
    }
    static void Warning(const char* event, nlohmann::json fields = nlohmann::json::object()) {
        Write("warning", event, std::move(fields));
    }
    static void Error(const char* event, nlohmann::json fields = nlohmann::json::object()) {
        Write("error", event, std::move(fields));
    }
};

}  // namespace services
