/*
 * Sends each log line to the console on stderr, to a file when one is open, and to the live
 * LogCapture objects. Info, Warning and Error all pass through Write, which holds one mutex until
 * the last capture has its copy. The loggers, the console filter and the capture list share a
 * single LogState, which OpenFile and the console setters change for later lines.
 */
#include "platform/io/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    std::vector<LogCapture*> captures;
    std::mutex mutex;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on LogLevel running from least to most severe: with consoleLevel at Warning (1), Info
    // (0) is dropped and Error (2) passes.
    if (s.consoleEnabled && level >= s.consoleLevel) {
        if (!s.console) {
            s.console =
                std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
            s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        }
        // The text goes in as an argument, not as the format, so braces in it are printed as they
        // are.
        s.console->log(ToSpd(level), "{}", text);
    }
    if (s.file) {
        s.file->log(ToSpd(level), "{}", text);
        if (level != LogLevel::Info) s.file->flush();
    }
    DeliverToCaptures(level, text);
}

}  // namespace

// Takes no lock itself: Write calls it with the mutex already held, and one thread must not lock a
// std::mutex twice.
void DeliverToCaptures(LogLevel level, std::string_view text) {
    for (LogCapture* c : State().captures) c->lines_.push_back({level, std::string(text)});
}

namespace Log {

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void OpenFile(const std::string& path) {
    LogState& s = State();
    // Keeps Write out while the file logger is swapped. A failure below goes straight to the
    // console logger, because Log::Warning would lock this mutex again.
    std::lock_guard lock(s.mutex);
    if (s.file) s.file->flush();
    s.file.reset();
    if (path.empty()) return;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        s.file = std::make_shared<spdlog::logger>("file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& e) {
        // The game goes on with console logging only.
        if (s.console) s.console->warn("Cannot open the log file {}: {}", path, e.what());
    }
}

void SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    // Removes by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text.find(part) != std::string::npos; });
}

}  // namespace engine
