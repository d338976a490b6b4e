/*
 * Keeps players, saved games, achievements and scores in one SQLite file that several
 * installations may open. Opening checks the file, makes the tables where the format number is too
 * low, and starts a new store in place of a damaged one. Each write request runs in a Transaction,
 * does its reading inside it and is undone unless it commits; result codes become a BackendStatus,
 * with the text kept in error_. The statement cache, the batch flag and the error text have no
 * lock, so requests belong on one thread; the handle alone is guarded, for Interrupt.
 */
#include "platform/services/detail/SqliteServicesBackend.h"

#include "platform/io/FileIO.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace engine::detail {
namespace {

// A file numbered above this is refused, and one below it has kSchema run over it. As the tables
// are made with IF NOT EXISTS, existing ones stay as they are, so raising the number alone does
// not change their columns.
constexpr int kSchemaVersion = 1;

// The upserts below name these primary keys as their conflict targets. The keys give one current
// save per player and name, one base for each installation, and one score per player on a
// leaderboard.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  name TEXT PRIMARY KEY,
  created_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS saved_games(
  player TEXT NOT NULL, name TEXT NOT NULL,
  version INTEGER NOT NULL, data BLOB NOT NULL,
  description TEXT NOT NULL DEFAULT '', played_ms INTEGER NOT NULL DEFAULT 0,
  modified_ms INTEGER NOT NULL DEFAULT 0, writer TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(player, name));
CREATE TABLE IF NOT EXISTS saved_game_bases(
  player TEXT NOT NULL, name TEXT NOT NULL, installation TEXT NOT NULL,
  version INTEGER NOT NULL, data BLOB NOT NULL,
  PRIMARY KEY(player, name, installation));
CREATE TABLE IF NOT EXISTS saved_game_history(
  player TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL,
  data BLOB NOT NULL, writer TEXT NOT NULL, modified_ms INTEGER NOT NULL,
  PRIMARY KEY(player, name, version));
CREATE TABLE IF NOT EXISTS achievements(
  player TEXT NOT NULL, id TEXT NOT NULL,
  steps INTEGER NOT NULL DEFAULT 0, unlocked INTEGER NOT NULL DEFAULT 0,
  updated_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS scores(
  leaderboard TEXT NOT NULL, player TEXT NOT NULL,
  score INTEGER NOT NULL, updated_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(leaderboard, player));
)sql";

bool IsBusy(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// One prepared statement; values are bound by position (1-based) and never pasted into the SQL.
// A statement of the store's requests is borrowed from its cache (prepared once, kept for the
// store's life) and reset when the borrow ends; the one-off statements of opening a store are
// prepared for themselves.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : owned_(true) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // A null statement, which Cached returns when preparing failed, is marked as an error here, so
    // Step answers SQLITE_ERROR without running anything.
    explicit Statement(sqlite3_stmt* cached) : stmt_(cached), rc_(cached ? SQLITE_OK : SQLITE_ERROR) {}
    ~Statement() {
        if (owned_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_) {
            // Reset ends the read of a SELECT that stopped at its first row, as ReadSave's does;
            // otherwise it would stay open while the statement sits in the cache. Reset keeps the
            // bound values, so they are cleared apart, which frees the copies of save data.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK && stmt_; }
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, int v) { return Bind(i, static_cast<std::int64_t>(v)); }
    Statement& Bind(int i, const std::vector<std::uint8_t>& v) {
        // A zero-length blob still binds as a blob (not NULL) so NOT NULL holds.
        static const std::uint8_t kNone = 0;
        sqlite3_bind_blob(stmt_, i, v.empty() ? &kNone : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (!Prepared()) return rc_ == SQLITE_OK ? SQLITE_ERROR : rc_;
        return sqlite3_step(stmt_);
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const {
        // The text is fetched before its length, as fetching may convert the value and change its
        // size. The pointer lasts only until the next step or reset, so the bytes are copied.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::vector<std::uint8_t> Blob(int col) const {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
        const int n = sqlite3_column_bytes(stmt_, col);
        return p && n > 0 ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
    bool owned_ = false;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kSavepoint = "SAVEPOINT request";
constexpr const char* kRelease = "RELEASE request";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO request";

}  // namespace

// BEGIN IMMEDIATE takes the write lock at once, or answers SQLITE_BUSY at once when another
// installation holds it, so a read-modify-write inside cannot be overtaken by another
// installation. Rolled back unless committed. Inside a batch the first write begins the batch's
// transaction, and each write is a savepoint of it: a failed write is undone alone, and the batch
// commits them all at its end.
class SqliteServicesBackend::Transaction {
public:
    explicit Transaction(SqliteServicesBackend& store) : store_(store), nested_(store.batching_) {
        // Autocommit is on while no transaction is open. The first write of a batch thus runs
        // BEGIN and then SAVEPOINT; a second one finds autocommit off and runs SAVEPOINT alone.
        // When BEGIN fails nothing was opened, and the destructor undoes nothing.
        if (nested_ && sqlite3_get_autocommit(store.db_) != 0) {
            rc_ = store.Run(kBegin);
            if (rc_ != SQLITE_OK) return;
        }
        rc_ = store.Run(nested_ ? kSavepoint : kBegin);
    }
    ~Transaction() {
        if (rc_ == SQLITE_OK && !done_) Undo();
    }
    bool Begun() const { return rc_ == SQLITE_OK; }
    int BeginCode() const { return rc_; }
    int Commit() {
        // Set first, so the destructor does not undo again what a failed commit undoes here. A
        // COMMIT answered with SQLITE_BUSY leaves the transaction open, so it has to be rolled
        // back explicitly.
        done_ = true;
        int rc = store_.Run(nested_ ? kRelease : kCommit);
        if (rc != SQLITE_OK) Undo();
        return rc;
    }

private:
    void Undo() {
        if (!nested_) {
            store_.Run(kRollback);
        } else if (sqlite3_get_autocommit(store_.db_) == 0) {  // else the failure ended the batch
            // ROLLBACK TO takes back the changes but leaves the savepoint standing; RELEASE
            // removes it, so the next write starts at the batch's own level.
            store_.Run(kRollbackToSavepoint);
            store_.Run(kRelease);
        }
    }
    SqliteServicesBackend& store_;
    bool nested_;
    int rc_;
    bool done_ = false;
};

namespace {

SavedVersion ReadSaveRow(const Statement& s) {
    // Column order is the contract: a SELECT whose rows come here must list version, data,
    // description, played_ms, modified_ms and writer, in that order.
    SavedVersion row;
    row.version = static_cast<std::uint64_t>(s.Int(0));
    row.data = s.Blob(1);
    row.description = s.Text(2);
    row.playedTimeMs = s.Int(3);
    row.modifiedMs = s.Int(4);
    row.writer = s.Text(5);
    return row;
}

// Moves PATH and its journal files aside together, so the damaged store stays readable as it was.
std::string MoveStoreAside(const std::string& path) {
    // The store must be closed by now, as OpenFile leaves it when it answers Damaged. SQLite finds
    // side files by the database's name plus a suffix, so they must follow the new name. Left
    // behind, they would lie beside the new store made at PATH and seem to belong to it.
    std::string moved = MoveAside(path);
    if (moved.empty()) return moved;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (FileExists(side)) std::rename(side.c_str(), (moved + suffix).c_str());
    }
    return moved;
}

}  // namespace

SqliteServicesBackend::~SqliteServicesBackend() { Close(); }

void SqliteServicesBackend::Close() {
    if (db_) SqliteServicesBackend::EndBatch();  // not a subclass's: Close runs from the destructor too
    for (const auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    cache_.clear();
    std::lock_guard<std::mutex> lock(handle_);
    // The v2 close accepts statements that are still alive and frees the connection when the last
    // is finalized. OpenFile needs this: its fail closes the store while a Statement of its own is
    // in scope.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteServicesBackend::Interrupt() {
    // Interrupt may come from another thread than the requests. The lock keeps Close from freeing
    // the handle during the call; after Close, db_ is null and nothing happens.
    std::lock_guard<std::mutex> lock(handle_);
    if (db_) sqlite3_interrupt(db_);
}

BackendStatus SqliteServicesBackend::Status(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return BackendStatus::Ok;
    if (IsBusy(rc)) {
        error_ = "the store " + path_ + " is held by another installation";
        return BackendStatus::Busy;
    }
    error_ = db_ ? std::string(sqlite3_errmsg(db_)) : std::string("the store is not open");
    // A rollback run between the failure and this call replaces the handle's last error. If its
    // code is no longer RC, the message belongs to something else, so the general text for RC is
    // taken.
    if (db_ && sqlite3_errcode(db_) != rc) error_ = sqlite3_errstr(rc);
    return BackendStatus::Failed;
}

void SqliteServicesBackend::BeginBatch() { batching_ = db_ != nullptr; }

BackendStatus SqliteServicesBackend::EndBatch() {
    batching_ = false;
    if (!db_ || sqlite3_get_autocommit(db_) != 0) return BackendStatus::Ok;  // nothing written
    const int rc = Run(kCommit);
    // The status is taken before the rollback, which would replace the error message.
    const BackendStatus status = Status(rc);
    if (rc != SQLITE_OK) Run(kRollback);
    return status;
}

// Requests with the same text share one statement, so a borrow has to end before the next one of
// that text begins; a second would disturb the rows of the first.
sqlite3_stmt* SqliteServicesBackend::Cached(const char* sql) {
    for (const auto& [text, stmt] : cache_)
        if (text == sql) return stmt;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        return nullptr;  // not kept: the next request tries again
    }
    cache_.emplace_back(sql, stmt);
    return stmt;
}

int SqliteServicesBackend::Run(const char* sql) {
    Statement s(Cached(sql));
    if (!s.Prepared()) return sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db_);
    int rc = s.Step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Tries the file once, and again only after a damaged one has been moved away; busy and newer
// stores stay where they are. With Ok, WHY is empty after a plain opening and tells of the
// replaced store otherwise, so it is worth reading then too. On failure WHY and error_ hold the
// same text.
BackendStatus SqliteServicesBackend::Open(std::string& why) {
    Close();
    why.clear();
    const Opened first = OpenFile(why);
    if (first == Opened::Yes) return BackendStatus::Ok;
    error_ = why;
    if (first == Opened::Busy) return BackendStatus::Busy;
    if (first == Opened::No || path_ == ":memory:") return BackendStatus::Failed;
    const std::string reason = why;
    const std::string moved = MoveStoreAside(path_);
    if (moved.empty()) {
        why = error_ = reason + "; it could not be moved aside, so it is left as it is";
        return BackendStatus::Failed;
    }
    const Opened again = OpenFile(why);
    if (again != Opened::Yes) {
        error_ = why;
        return again == Opened::Busy ? BackendStatus::Busy : BackendStatus::Failed;
    }
    why = "the store " + path_ + " was damaged (" + reason + "); it was moved to " + moved + " and a new one made";
    return BackendStatus::Ok;
}

SqliteServicesBackend::Opened SqliteServicesBackend::OpenFile(std::string& why) {
    why.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    {
        std::lock_guard<std::mutex> lock(handle_);
        db_ = db;
    }
    if (rc != SQLITE_OK) {
        why = "cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        Close();
        return Opened::No;
    }
    // Codes stay at their basic values, since IsBusy and the checks below compare with those:
    // SQLITE_BUSY_SNAPSHOT, 517, arrives as SQLITE_BUSY, 5.
    sqlite3_extended_result_codes(db_, 0);
    // No waiting inside SQLite: a held store answers SQLITE_BUSY now, and the worker asks again.
    sqlite3_busy_timeout(db_, 0);
    // Takes the message before Close, as the handle is gone afterwards. The sorting decides what
    // Open does next: Damaged lets the file be moved away, so a code such as a full disk must stay
    // No.
    auto fail = [&](int code, const std::string& what) {
        why = what + ": " + sqlite3_errmsg(db_);
        const Opened result = IsBusy(code) ? Opened::Busy
                              : code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT
                                  ? Opened::Damaged
                                  : Opened::No;
        Close();
        return result;
    };
    // The journal mode answers a row; on a file that is not a database this is where it shows.
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.Step();
        if (rc != SQLITE_ROW) return fail(wal.Prepared() ? rc : sqlite3_errcode(db_), "cannot read " + path_);
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(check.Prepared() ? rc : sqlite3_errcode(db_), "cannot check " + path_);
        if (check.Text(0) != "ok") {
            why = "the check of " + path_ + " found: " + check.Text(0);
            Close();
            return Opened::Damaged;
        }
    }
    // In WAL mode NORMAL syncs at checkpoints instead of at every commit, which makes commits
    // cheap; a power cut may undo the newest ones, but the file stays consistent. The setting
    // belongs to the connection, so it is made at each opening.
    Exec(db_, "PRAGMA synchronous=NORMAL");
    int version = 0;
    {
        Statement uv(db_, "PRAGMA user_version");
        rc = uv.Step();
        if (rc == SQLITE_ROW)
            version = static_cast<int>(uv.Int(0));
        else if (IsBusy(rc))
            return fail(rc, "cannot read " + path_);
    }
    // Answered as No and not as Damaged, so Open does not move away a file that a newer game still
    // uses: with kSchemaVersion 1, a file numbered 2 ends here and keeps its place.
    if (version > kSchemaVersion) {
        why = path_ + " is a store of a newer game (format " + std::to_string(version) + "); it is left as it is";
        Close();
        return Opened::No;
    }
    if (version < kSchemaVersion) {
        // A new file (or one of the first games, before the format had a number): the tables are
        // made. A store of this format is not written to on opening.
        Transaction t(*this);
        if (!t.Begun()) return fail(t.BeginCode(), "cannot write " + path_);
        rc = Exec(db_, kSchema);
        if (rc != SQLITE_OK) return fail(rc, "cannot make the tables of " + path_);
        rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        if (rc != SQLITE_OK) return fail(rc, "cannot write " + path_);
        rc = t.Commit();
        if (rc != SQLITE_OK) return fail(rc, "cannot write " + path_);
    }
    // Tables of the right names but another shape (a file of another program) are damage too.
    for (const char* probe :
         {"SELECT version, data, description, played_ms, modified_ms, writer FROM saved_games LIMIT 0",
          "SELECT version, data FROM saved_game_bases LIMIT 0",
          "SELECT version, data, writer, modified_ms FROM saved_game_history LIMIT 0",
          "SELECT steps, unlocked, updated_ms FROM achievements LIMIT 0",
          "SELECT score, updated_ms FROM scores LIMIT 0", "SELECT name, created_ms FROM players LIMIT 0"}) {
        // Preparing is enough and nothing is stepped: SQLite resolves table and column names at
        // that point, so a missing one already fails here.
        Statement s(db_, probe);
        if (!s.Prepared()) {
            const int code = sqlite3_errcode(db_);
            if (IsBusy(code)) return fail(code, "cannot read " + path_);
            why = path_ + " holds tables of another shape: " + sqlite3_errmsg(db_);
            Close();
            return Opened::Damaged;
        }
    }
    return Opened::Yes;
}

BackendStatus SqliteServicesBackend::SignIn(const std::string& player) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    Statement s(Cached("INSERT OR IGNORE INTO players(name, created_ms) VALUES(?1, 0)"));
    s.Bind(1, player);
    int rc = s.Step();
    if (rc != SQLITE_DONE) return Status(rc);
    return Status(t.Commit());
}

// ---------------------------------------------------------------- saved games

BackendStatus SqliteServicesBackend::ReadSave(const std::string& player, const std::string& name,
                                              std::optional<SavedVersion>& out) {
    // A missing row is no error: the answer is Ok with OUT empty. The callers here check db_ and
    // begin the transaction first.
    out.reset();
    Statement s(
        Cached("SELECT version, data, description, played_ms, modified_ms, writer FROM saved_games "
               "WHERE player = ?1 AND name = ?2"));
    s.Bind(1, player).Bind(2, name);
    int rc = s.Step();
    if (rc == SQLITE_ROW) out = ReadSaveRow(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? BackendStatus::Ok : Status(rc);
}

// The base is the version this installation last opened, took, noted or committed, kept with its
// data so that a conflict can show it beside the current save.
BackendStatus SqliteServicesBackend::ReadBase(const SaveKey& key, std::optional<BaseRow>& out) {
    out.reset();
    Statement s(
        Cached("SELECT version, data FROM saved_game_bases WHERE player = ?1 AND name = ?2 AND installation = ?3"));
    s.Bind(1, key.player).Bind(2, key.name).Bind(3, key.installation);
    int rc = s.Step();
    if (rc == SQLITE_ROW) out = BaseRow{static_cast<std::uint64_t>(s.Int(0)), s.Blob(1)};
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? BackendStatus::Ok : Status(rc);
}

BackendStatus SqliteServicesBackend::PutBase(const SaveKey& key, std::uint64_t version, const Bytes& data) {
    Statement s(Cached(
        "INSERT INTO saved_game_bases(player, name, installation, version, data) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(player, name, installation) DO UPDATE SET version = excluded.version, data = excluded.data"));
    s.Bind(1, key.player).Bind(2, key.name).Bind(3, key.installation);
    s.Bind(4, static_cast<std::int64_t>(version)).Bind(5, data);
    int rc = s.Step();
    return rc == SQLITE_DONE ? BackendStatus::Ok : Status(rc);
}

BackendStatus SqliteServicesBackend::OpenSave(const SaveKey& key, SaveOpening& out) {
    out = SaveOpening();
    if (!db_) return Status(SQLITE_MISUSE);
    // One transaction: the comparison with this installation's version and the note of the new
    // one cannot be split by another installation's commit.
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    std::optional<SavedVersion> stored;
    std::optional<BaseRow> base;
    if (auto r = ReadSave(key.player, key.name, stored); r != BackendStatus::Ok) return r;
    if (auto r = ReadBase(key, base); r != BackendStatus::Ok) return r;
    if (stored) out.current = *stored;
    // It is a conflict when another installation wrote a later version than the one noted here:
    // with base 3 and version 5 written elsewhere, OUT holds 5 as current and 3 as conflictBase.
    // Without a base, as at a first opening, the stored version is simply taken over. The base
    // stays at 3, so the next OpenSave answers the same until TakeSave, NoteRead or CommitSave
    // moves it.
    if (stored && base && stored->version > base->version && stored->writer != key.installation) {
        SavedVersion had;
        had.version = base->version;
        had.data = std::move(base->data);
        had.writer = key.installation;
        out.conflictBase = std::move(had);
        return BackendStatus::Ok;  // nothing written: the transaction is rolled back
    }
    if (auto r = PutBase(key, out.current.version, out.current.data); r != BackendStatus::Ok) return r;
    return Status(t.Commit());
}

BackendStatus SqliteServicesBackend::TakeSave(const SaveKey& key, SavedVersion& out) {
    out = SavedVersion();
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    std::optional<SavedVersion> stored;
    if (auto r = ReadSave(key.player, key.name, stored); r != BackendStatus::Ok) return r;
    if (stored) out = *stored;
    // Noted without any comparison, which settles a conflict in favour of the store: the next
    // OpenSave finds version and base equal, unless another commit came between.
    if (auto r = PutBase(key, out.version, out.data); r != BackendStatus::Ok) return r;
    return Status(t.Commit());
}

// The version comes from the caller and is not compared with the store. If 5 is noted while
// another installation has committed 6, the next OpenSave still finds the conflict.
BackendStatus SqliteServicesBackend::NoteRead(const SaveKey& key, std::uint64_t version, const Bytes& data) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    if (auto r = PutBase(key, version, data); r != BackendStatus::Ok) return r;
    return Status(t.Commit());
}

BackendStatus SqliteServicesBackend::CommitSave(const SaveKey& key, const Bytes& data,
                                                const SavedGameMetadataUpdate& update, std::int64_t nowMs,
                                                SavedVersion& out) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    std::optional<SavedVersion> current;
    if (auto r = ReadSave(key.player, key.name, current); r != BackendStatus::Ok) return r;
    // A commit goes over whatever is stored, without a check for conflict. The version is read
    // inside the transaction and raised by one, so 4 becomes 5 and no other installation can take
    // the same number. Description and playing time stay as stored unless the update brings new
    // ones.
    SavedVersion row = current.value_or(SavedVersion());
    row.version += 1;
    row.data = data;
    if (update.description) row.description = *update.description;
    if (update.playedTimeMs) row.playedTimeMs = *update.playedTimeMs;
    row.modifiedMs = nowMs;
    row.writer = key.installation;
    const auto version = static_cast<std::int64_t>(row.version);
    {
        Statement s(
            Cached("INSERT INTO saved_games(player, name, version, data, description, played_ms, modified_ms, writer) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(player, name) DO UPDATE SET "
                   "version = excluded.version, data = excluded.data, description = excluded.description, "
                   "played_ms = excluded.played_ms, modified_ms = excluded.modified_ms, writer = excluded.writer"));
        s.Bind(1, key.player).Bind(2, key.name).Bind(3, version).Bind(4, row.data).Bind(5, row.description);
        s.Bind(6, row.playedTimeMs).Bind(7, row.modifiedMs).Bind(8, row.writer);
        if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    }
    {
        Statement s(
            Cached("INSERT OR REPLACE INTO saved_game_history(player, name, version, data, writer, modified_ms) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
        s.Bind(1, key.player).Bind(2, key.name).Bind(3, version).Bind(4, row.data).Bind(5, row.writer);
        s.Bind(6, nowMs);
        if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    }
    {
        Statement s(Cached("DELETE FROM saved_game_history WHERE player = ?1 AND name = ?2 AND version <= ?3"));
        // Keeps the newest kHistory versions, this one included. If kHistory were 5, committing
        // version 12 would delete up to 7 and keep 8 to 12.
        s.Bind(1, key.player).Bind(2, key.name).Bind(3, version - kHistory);
        if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    }
    // The new version becomes the base as well, so this installation's own commit is no conflict
    // at its next opening.
    if (auto r = PutBase(key, row.version, row.data); r != BackendStatus::Ok) return r;
    if (int rc = t.Commit(); rc != SQLITE_OK) return Status(rc);
    // OUT is filled only after the commit, so a failed or busy try leaves it as it was.
    out = std::move(row);
    return BackendStatus::Ok;
}

BackendStatus SqliteServicesBackend::SaveHistory(const std::string& player, const std::string& name,
                                                 std::vector<SavedVersion>& out) {
    out.clear();
    if (!db_) return Status(SQLITE_MISUSE);
    // The history keeps no description or playing time; an empty text and 0 fill their columns so
    // that ReadSaveRow fits. The oldest version comes first.
    Statement s(
        Cached("SELECT version, data, '', 0, modified_ms, writer FROM saved_game_history "
               "WHERE player = ?1 AND name = ?2 ORDER BY version"));
    s.Bind(1, player).Bind(2, name);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back(ReadSaveRow(s));
    return Status(rc);
}

// ---------------------------------------------------------------- achievements

BackendStatus SqliteServicesBackend::ReadAchievements(const std::string& player, const std::vector<std::string>& ids,
                                                      std::vector<AchievementProgress>& out) {
    out.clear();
    if (!db_) return Status(SQLITE_MISUSE);
    for (const auto& id : ids) {
        // OUT gets one entry per id in the order asked, a default one where no row exists, so
        // entries match ids by position. The borrow ends with each turn, which resets the
        // statement for the next id.
        Statement s(Cached("SELECT steps, unlocked FROM achievements WHERE player = ?1 AND id = ?2"));
        s.Bind(1, player).Bind(2, id);
        AchievementProgress p;
        int rc = s.Step();
        if (rc == SQLITE_ROW) {
            p.steps = static_cast<int>(s.Int(0));
            p.unlocked = s.Int(1) != 0;
        } else if (rc != SQLITE_DONE) {
            out.clear();
            return Status(rc);
        }
        out.push_back(p);
    }
    return BackendStatus::Ok;
}

BackendStatus SqliteServicesBackend::RaiseAchievement(const std::string& player, const std::string& id, int steps,
                                                      int total, bool unlock, std::int64_t nowMs) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    // Sets a level and never lowers it, so repeating the call does no harm. With a total of 10,
    // steps 12 are stored as 10 and unlock; a later 4 leaves max(10, 4) = 10 and the unlock
    // stands. With UNLOCK set, steps of 3 are stored as 3 and the achievement is unlocked all the
    // same.
    Statement s(
        Cached("INSERT INTO achievements(player, id, steps, unlocked, updated_ms) "
               "VALUES(?1, ?2, min(?3, ?4), (?5 OR min(?3, ?4) >= ?4), ?6) "
               "ON CONFLICT(player, id) DO UPDATE SET steps = max(steps, excluded.steps), "
               "unlocked = (unlocked OR excluded.unlocked), updated_ms = excluded.updated_ms"));
    s.Bind(1, player).Bind(2, id).Bind(3, steps).Bind(4, total).Bind(5, unlock ? 1 : 0).Bind(6, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    return Status(t.Commit());
}

BackendStatus SqliteServicesBackend::AddAchievementSteps(const std::string& player, const std::string& id, int steps,
                                                         int total, std::int64_t nowMs) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    // Adds to what is stored, so each successful call counts. With 7 stored, 5 added and a total
    // of 10, steps become min(12, 10) = 10, and 12 >= 10 unlocks. Both expressions see the old
    // steps, 7, as SQLite works out the right-hand sides before it assigns any column.
    Statement s(
        Cached("INSERT INTO achievements(player, id, steps, unlocked, updated_ms) "
               "VALUES(?1, ?2, min(?3, ?4), min(?3, ?4) >= ?4, ?5) "
               "ON CONFLICT(player, id) DO UPDATE SET steps = min(steps + ?3, ?4), "
               "unlocked = (unlocked OR steps + ?3 >= ?4), updated_ms = excluded.updated_ms"));
    s.Bind(1, player).Bind(2, id).Bind(3, steps).Bind(4, total).Bind(5, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    return Status(t.Commit());
}

// ---------------------------------------------------------------- leaderboards

BackendStatus SqliteServicesBackend::ReportScore(const std::string& leaderboard, const std::string& player,
                                                 std::int64_t score, std::int64_t nowMs) {
    if (!db_) return Status(SQLITE_MISUSE);
    Transaction t(*this);
    if (!t.Begun()) return Status(t.BeginCode());
    // Keeps the best score and the time it was first reached. With 500 stored at time 10, another
    // 500 at time 20 changes nothing, while 600 at time 30 replaces both. The time matters because
    // LoadScores puts the earlier of two equal scores first.
    Statement s(
        Cached("INSERT INTO scores(leaderboard, player, score, updated_ms) VALUES(?1, ?2, ?3, ?4) "
               "ON CONFLICT(leaderboard, player) DO UPDATE SET "
               "updated_ms = CASE WHEN excluded.score > score THEN excluded.updated_ms ELSE updated_ms END, "
               "score = max(score, excluded.score)"));
    s.Bind(1, leaderboard).Bind(2, player).Bind(3, score).Bind(4, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return Status(rc);
    return Status(t.Commit());
}

BackendStatus SqliteServicesBackend::LoadScores(const std::string& leaderboard, const std::string& player, int top,
                                                LeaderboardScores& out) {
    out = LeaderboardScores();
    out.id = leaderboard;
    if (!db_) return Status(SQLITE_MISUSE);
    int rc;
    {
        // The rank is one more than the number of higher scores, so equal scores share it: 90, 80,
        // 80 and 70 rank 1, 2, 2 and 4. Time and then name only settle the order within a tie,
        // which also decides who still fits under the limit.
        Statement s(
            Cached("SELECT player, score, (SELECT COUNT(*) FROM scores b WHERE b.leaderboard = a.leaderboard "
                   "AND b.score > a.score) + 1 FROM scores a WHERE leaderboard = ?1 "
                   "ORDER BY score DESC, updated_ms ASC, player ASC LIMIT ?2"));
        s.Bind(1, leaderboard).Bind(2, top);
        while ((rc = s.Step()) == SQLITE_ROW)
            out.top.push_back(LeaderboardScore{static_cast<int>(s.Int(2)), s.Text(0), s.Int(1)});
        if (rc != SQLITE_DONE) return Status(rc);
    }
    {
        Statement s(
            Cached("SELECT player, score, (SELECT COUNT(*) FROM scores b WHERE b.leaderboard = a.leaderboard "
                   "AND b.score > a.score) + 1 FROM scores a WHERE leaderboard = ?1 AND player = ?2"));
        s.Bind(1, leaderboard).Bind(2, player);
        rc = s.Step();
        if (rc == SQLITE_ROW)
            out.mine = LeaderboardScore{static_cast<int>(s.Int(2)), s.Text(0), s.Int(1)};
        else if (rc != SQLITE_DONE)
            return Status(rc);
    }
    {
        // A count gives a row even for a leaderboard without scores, so any other result is a
        // failure.
        Statement s(Cached("SELECT COUNT(*) FROM scores WHERE leaderboard = ?1"));
        s.Bind(1, leaderboard);
        rc = s.Step();
        if (rc != SQLITE_ROW) return Status(rc);
        out.players = static_cast<int>(s.Int(0));
    }
    return BackendStatus::Ok;
}

}  // namespace engine::detail
