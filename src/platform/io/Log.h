#pragma once
// The diagnostic log: information, warning and error lines to the console and to a file
// in the data directory. Tests can capture the lines to check what was reported.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel {
    Info,     ///< normal progress ("Set new map ...")
    Warning,  ///< bad data that was worked around
    Error,    ///< a fault of content or code; a fallback was used
};

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

/// Writes an information line.
void Info(std::string_view text);
/// Writes a warning line.
void Warning(std::string_view text);
/// Writes an error line.
void Error(std::string_view text);

template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
}

/// Also writes every line to FILE (the copy in the data directory). Empty path: console only.
void OpenFile(const std::string& path);
/// Console output below this level is suppressed (the file and captures still get it).
void SetConsoleLevel(LogLevel level);
/// Stops writing to the console entirely (benchmarks, quiet tests).
void SetConsoleEnabled(bool enabled);

}  // namespace Log

void DeliverToCaptures(LogLevel level, std::string_view text);

/// Collects every log line written while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines of that level whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    /// True when some line of that level contains `part`.
    bool Contains(LogLevel level, std::string_view part) const;
    void Clear() { lines_.clear(); }

private:
    friend void DeliverToCaptures(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
