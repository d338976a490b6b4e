/*
 * Builds events as single lines of JSON text, keeps the latest in memory and appends them to a
 * file when a path is set. The standard events hand their fields to Record, which completes the
 * line and passes it to Append for rotation and writing. AnalyticsOf sets the service up on first
 * use. Consent is read through a pointer at each Record, so a change shows from the next event and
 * leaves earlier lines as they were.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Consent.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // The part below a second: 1500 ms since the epoch gives 500 here and 1 in secs, printed as
    // 00:00:01.500Z.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

void Analytics::Configure(std::string file, std::size_t maxBytes) {
    file_ = std::move(file);
    maxBytes_ = maxBytes;
    // Set even for an empty path, so AnalyticsOf does not configure a memory-only engine again.
    configured_ = true;
    failureReported_ = false;
}

AnalyticsField Analytics::Text(std::string name, const std::string& value) {
    // dump adds the quotes and escapes line breaks, which keeps an event on one line. The replace
    // handler substitutes invalid UTF-8, where the default would throw.
    return {std::move(name), nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

AnalyticsField Analytics::Number(std::string name, long long value) { return {std::move(name), std::to_string(value)}; }

void Analytics::Record(const std::string& event, const std::vector<AnalyticsField>& fields, long long frame) {
    // Appended step by step: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
    std::string line = "{\"event\":";
    // Text is used for its escaping alone, so the field name stays empty.
    line += Text("", event).json;
    line += ",\"time\":\"";
    line += UtcNow();
    line += "\",\"frame\":";
    line += std::to_string(frame);
    for (const auto& f : fields) {
        line += ',';
        line += Text("", f.name).json;
        line += ':';
        // Inserted as it stands: the field must already hold valid JSON.
        line += f.json;
    }
    if (consent_ && consent_->Given()) {
        line += ",\"player\":";
        line += Text("", consent_->PlayerId()).json;
    }
    line += '}';
    lines_.push_back(line);
    // The 257th line pushes out the oldest.
    if (lines_.size() > kKeptLines) lines_.erase(lines_.begin());
    if (!file_.empty()) Append(line + "\n");
}

bool Analytics::Append(const std::string& line) {
    // Logs the first failure of a run of them; a successful write or a new Configure arms the
    // message again.
    auto fail = [&](const std::string& what) {
        if (!failureReported_)
            Log::Warningf("Analytics: {} {} ({}); events are not written until it works again", what, file_,
                          std::strerror(errno));
        failureReported_ = true;
        return false;
    };
    struct stat st {};
    // Rotates before the line would pass the limit: with 1048576 allowed, 1048500 bytes and a line
    // of 100 rotate first, while landing exactly on the limit does not. A file that does not exist
    // yet fails stat and skips this.
    if (::stat(file_.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) + line.size() > maxBytes_) {
        const auto slash = file_.find_last_of('/');
        // The old file stays in the same folder, so the rename does not cross file systems; it
        // replaces an earlier rotated file.
        const std::string target =
            slash == std::string::npos ? std::string(kRotatedFile) : JoinPath(file_.substr(0, slash), kRotatedFile);
        if (std::rename(file_.c_str(), target.c_str()) != 0) return fail("cannot rotate");
    }
    // One write of a whole line on a file opened for appending: lines of two games never mix.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open");
    const ssize_t n = ::write(fd, line.data(), line.size());
    // A partial write counts as a failure too.
    const bool ok = n == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok) return fail("cannot append to");
    failureReported_ = false;
    return true;
}

void Analytics::GameOver(long long frame) { Record("game_over", {}, frame); }

void Analytics::ItemAcquired(const std::string& context, int amount, const std::string& item, const std::string& type,
                             const std::string& level, long long frame) {
    std::vector<AnalyticsField> fields{Text("currency", "soft"), Text("context", context), Number("amount", amount),
                                       Text("item", item), Text("type", type)};
    // The member is left out altogether when there is no level, rather than written as an empty
    // string.
    if (!level.empty()) fields.push_back(Text("level", level));
    Record("item_acquired", fields, frame);
}

void Analytics::AchievementUnlocked(const std::string& id, long long frame) {
    Record("achievement_unlocked", {Text("id", id)}, frame);
}

Analytics& AnalyticsOf(Engine& engine) {
    Analytics& a = engine.Service<Analytics>();
    // Runs once per service, since Configure sets the flag tested here.
    if (!a.Configured()) {
        a.Configure(engine.config().dataDir.empty() ? std::string()
                                                    : JoinPath(engine.config().dataDir, Analytics::kFile));
        a.FollowConsent(&ConsentOf(engine));
    }
    return a;
}

}  // namespace engine
