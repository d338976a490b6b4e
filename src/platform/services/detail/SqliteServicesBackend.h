#pragma once
// The game-services store in one SQLite file, shared by every installation that points at it.
// WAL journal, so readers never wait for a writer; no busy timeout: a write that finds the file
// held by another installation answers Busy at once and the services' worker asks again later,
// so nothing here ever sleeps on a lock. Every write is one transaction (or a savepoint of a
// batch's one); every value reaches SQL as a bound parameter. Commits are synchronous=NORMAL: a
// committed write survives a kill of the game (it is in the journal the system holds), though the
// last ones may be lost to a power cut. The statements are prepared once and kept, so a request
// costs its work and not the parsing of its SQL.
#include "platform/services/ServicesBackend.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

class SqliteServicesBackend : public ServicesBackend {
public:
    explicit SqliteServicesBackend(std::string path) : path_(std::move(path)) {}
    ~SqliteServicesBackend() override;
    SqliteServicesBackend(const SqliteServicesBackend&) = delete;
    SqliteServicesBackend& operator=(const SqliteServicesBackend&) = delete;

    /// Opens (or makes) the store. A file that is not a store, or a damaged one, is moved aside
    /// (with its journal files) and a new store made in its place; WHY then tells where it went.
    /// Failed, with WHY, when no store can be had there (a folder that cannot be written, a store
    /// of a newer game). A store already of this format is opened without writing to it, so one
    /// that another installation holds opens all the same.
    BackendStatus Open(std::string& why) override;
    std::string LastError() const override { return error_; }
    void BeginBatch() override;
    BackendStatus EndBatch() override;
    void Interrupt() override;

    BackendStatus SignIn(const std::string& player) override;

    BackendStatus OpenSave(const SaveKey& key, SaveOpening& out) override;
    BackendStatus TakeSave(const SaveKey& key, SavedVersion& out) override;
    BackendStatus NoteRead(const SaveKey& key, std::uint64_t version, const Bytes& data) override;
    BackendStatus CommitSave(const SaveKey& key, const Bytes& data, const SavedGameMetadataUpdate& update,
                             std::int64_t nowMs, SavedVersion& out) override;
    BackendStatus SaveHistory(const std::string& player, const std::string& name,
                              std::vector<SavedVersion>& out) override;

    BackendStatus ReadAchievements(const std::string& player, const std::vector<std::string>& ids,
                                   std::vector<AchievementProgress>& out) override;
    BackendStatus RaiseAchievement(const std::string& player, const std::string& id, int steps, int total, bool unlock,
                                   std::int64_t nowMs) override;
    BackendStatus AddAchievementSteps(const std::string& player, const std::string& id, int steps, int total,
                                      std::int64_t nowMs) override;

    BackendStatus ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score,
                              std::int64_t nowMs) override;
    BackendStatus LoadScores(const std::string& leaderboard, const std::string& player, int top,
                             LeaderboardScores& out) override;

private:
    class Transaction;
    struct BaseRow {
        std::uint64_t version = 0;
        Bytes data;
    };
    enum class Opened { Yes, No, Damaged, Busy };
    Opened OpenFile(std::string& why);
    void Close();
    // Turns an SQLite result code into a status, noting the error of a failure.
    BackendStatus Status(int rc);
    /// The kept statement of SQL (text of static storage: the cache knows it by its address),
    /// prepared on first use; null when it cannot be prepared.
    sqlite3_stmt* Cached(const char* sql);
    /// Runs a kept statement without values (BEGIN, COMMIT); SQLITE_OK or the error code.
    int Run(const char* sql);

    // The statements of the requests, run inside a caller's transaction (or alone for reads).
    BackendStatus ReadSave(const std::string& player, const std::string& name, std::optional<SavedVersion>& out);
    BackendStatus ReadBase(const SaveKey& key, std::optional<BaseRow>& out);
    BackendStatus PutBase(const SaveKey& key, std::uint64_t version, const Bytes& data);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::mutex handle_;  // Interrupt (any thread) against opening and closing db_
    std::vector<std::pair<const char*, sqlite3_stmt*>> cache_;
    bool batching_ = false;
    std::string error_;
};

}  // namespace engine::detail
