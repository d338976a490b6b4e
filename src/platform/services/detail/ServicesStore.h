#pragma once
// The game-services store: one SQLite file shared by every installation that points at it.
// WAL journal and a busy timeout, so two running games wait for each other instead of failing;
// every write is one transaction (or a savepoint of a batch's one); every value reaches SQL as a
// bound parameter. Commits are synchronous=NORMAL: a committed write survives a kill of the game
// (it is in the journal the system holds), though the last ones may be lost to a power cut. The
// statements of the requests are prepared once and kept, so a request costs its work and not the
// parsing of its SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

class ServicesStore {
public:
    /// How a request against the store ended.
    enum class Result {
        Ok,
        Busy,    ///< another installation held the store past the busy timeout
        Failed,  ///< the store refused (disk full, read-only, damaged under us)
    };

    struct SaveRow {
        std::uint64_t version = 0;
        std::vector<std::uint8_t> data;
        std::string description;
        std::int64_t playedTimeMs = 0;
        std::int64_t modifiedMs = 0;
        std::string writer;
    };
    struct BaseRow {
        std::uint64_t version = 0;
        std::vector<std::uint8_t> data;
    };
    struct ScoreRow {
        std::string player;
        std::int64_t score = 0;
        int rank = 0;
    };

    /// How long a request waits for another installation's transaction.
    static constexpr int kBusyTimeoutMs = 5000;

    ServicesStore() = default;
    ~ServicesStore();
    ServicesStore(const ServicesStore&) = delete;
    ServicesStore& operator=(const ServicesStore&) = delete;

    /// Opens (or makes) the store at PATH. A file that is not a store, or a damaged one, is moved
    /// aside (with its journal files) and a new store made in its place; WHY then tells where it
    /// went. False, with WHY, when no store can be opened there (a folder that cannot be written,
    /// a store of a newer game).
    bool Open(const std::string& path, std::string& why);
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    Result EnsurePlayer(const std::string& player);

    /// From now until EndBatch, the writes share one transaction (begun by the first of them), so a
    /// run of requests costs one commit. A write that fails is undone alone. Reads inside see the
    /// batch's writes; nothing is durable, nor seen by another installation, before EndBatch.
    void BeginBatch();
    /// Commits the batch's writes (none: nothing to do); a failure rolls them all back.
    Result EndBatch();
    bool InBatch() const { return batching_; }

    // ---- saved games ----
    Result ReadSave(const std::string& player, const std::string& name, std::optional<SaveRow>& out);
    /// What INSTALLATION last opened, read or wrote of the save.
    Result ReadBase(const std::string& player, const std::string& name, const std::string& installation,
                    std::optional<BaseRow>& out);
    Result WriteBase(const std::string& player, const std::string& name, const std::string& installation,
                     std::uint64_t version, const std::vector<std::uint8_t>& data);
    /// Writes DATA as the next version (one more than the stored one), keeps it in the history and
    /// as INSTALLATION's base, in one transaction. OUT is the stored row afterwards.
    Result Commit(const std::string& player, const std::string& name, const std::string& installation,
                  const std::vector<std::uint8_t>& data, const std::optional<std::string>& description,
                  const std::optional<std::int64_t>& playedTimeMs, std::int64_t nowMs, SaveRow& out);
    /// Every committed version of a save, oldest first (the history keeps the last kHistory).
    Result History(const std::string& player, const std::string& name, std::vector<SaveRow>& out);
    static constexpr int kHistory = 50;

    // ---- achievements ----
    Result ReadAchievement(const std::string& player, const std::string& id, int& steps, bool& unlocked);
    /// Raises the steps to at least STEPS (capped at TOTAL) and sets unlocked when they reach
    /// TOTAL or UNLOCK is true; never lowers either. One statement, so two installations add up.
    Result RaiseAchievement(const std::string& player, const std::string& id, int steps, int total, bool unlock,
                            std::int64_t nowMs);
    /// Adds STEPS (capped at TOTAL); unlocked when they reach TOTAL.
    Result AddAchievementSteps(const std::string& player, const std::string& id, int steps, int total,
                               std::int64_t nowMs);

    // ---- leaderboards ----
    /// Keeps the better of the stored and the new score.
    Result ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score,
                       std::int64_t nowMs);
    Result TopScores(const std::string& leaderboard, int limit, std::vector<ScoreRow>& out);
    Result PlayerScore(const std::string& leaderboard, const std::string& player, std::optional<ScoreRow>& out);
    Result CountPlayers(const std::string& leaderboard, int& out);

private:
    class Transaction;
    bool OpenFile(const std::string& path, std::string& why, bool& damaged);
    void Close();
    std::string LastError() const;
    /// The kept statement of SQL (text of static storage: the cache knows it by its address),
    /// prepared on first use; null when it cannot be prepared.
    sqlite3_stmt* Cached(const char* sql);
    /// Runs a kept statement without values (BEGIN, COMMIT); SQLITE_OK or the error code.
    int Run(const char* sql);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::vector<std::pair<const char*, sqlite3_stmt*>> cache_;
    bool batching_ = false;
};

}  // namespace engine::detail
