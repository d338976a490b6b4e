#pragma once
// The analytics back end: each event is one JSON object on its own line, appended to
// analytics.jsonl in the data directory:
//   {"event":"game_over","time":"2026-12-24T15:40:00.123Z","frame":5120}
//   {"event":"item_acquired","time":"…","frame":900,"currency":"soft","context":"Buy Map","amount":1,
//    "item":"Maps.Name.Classic","type":"Map","level":"2"}
//   {"event":"achievement_unlocked","time":"…","frame":7000,"id":"regolith.achievement.…"}
// Only while the player consents to personal data (see Consent) does a line name the player, as
// its last member: ..."frame":5120,"player":"e95f9bc31524f122"}; otherwise no line tells who played.
// Past kMaxBytes the file is renamed analytics.1.jsonl (replacing the one before) and a new one
// begun. A write that fails is reported once in the log and the game goes on: analytics never
// stops play. An engine without a data directory keeps its events in memory only.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Consent;
class Engine;

/// One extra member of an event: a name and its value as JSON text (a number, "\"text\"", true).
struct AnalyticsField {
    std::string name;
    std::string json;
};

class Analytics {
public:
    static constexpr const char* kFile = "analytics.jsonl";
    static constexpr const char* kRotatedFile = "analytics.1.jsonl";
    static constexpr std::size_t kMaxBytes = std::size_t{1024} * 1024;

    /// Appends to FILE from now on (empty: memory only); rotates past MAXBYTES.
    void Configure(std::string file, std::size_t maxBytes = kMaxBytes);
    bool Configured() const { return configured_; }
    const std::string& File() const { return file_; }
    /// The consent the lines follow (null: none given, no line names the player). It must
    /// outlive this object.
    void FollowConsent(const Consent* consent) { consent_ = consent; }

    /// Records EVENT with FIELDS, stamped with the wall-clock time and FRAME.
    void Record(const std::string& event, const std::vector<AnalyticsField>& fields, long long frame);

    // ---- the standard events ----
    void GameOver(long long frame);
    /// A purchase with the in-game (soft) currency: CONTEXT "Buy Map" or "Buy Vehicle", ITEM the
    /// item's id, TYPE "Map" or "Vehicles", LEVEL the map level bought (empty: none).
    void ItemAcquired(const std::string& context, int amount, const std::string& item, const std::string& type,
                      const std::string& level, long long frame);
    void AchievementUnlocked(const std::string& id, long long frame);

    /// The lines recorded in this run, oldest first (the last kKeptLines; tests and the memory-only
    /// engine).
    const std::vector<std::string>& Lines() const { return lines_; }
    static constexpr std::size_t kKeptLines = 256;

    /// Helpers for field values.
    static AnalyticsField Text(std::string name, const std::string& value);
    static AnalyticsField Number(std::string name, long long value);

private:
    bool Append(const std::string& line);

    std::string file_;
    std::size_t maxBytes_ = kMaxBytes;
    bool configured_ = false;
    bool failureReported_ = false;
    const Consent* consent_ = nullptr;
    std::vector<std::string> lines_;
};

/// The engine's analytics back end, appending to analytics.jsonl in its data directory and
/// following the engine's consent (set up on first use).
Analytics& AnalyticsOf(Engine& engine);

}  // namespace engine
