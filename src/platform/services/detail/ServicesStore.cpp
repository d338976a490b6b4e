/*
 * Keeps players, saved games, achievements and scores in one SQLite database. Open has OpenFile
 * check the file and make its tables, and may move a damaged file aside and try once more. After
 * that a request borrows its kept SQL through Cached, binds its values, steps it and turns the
 * SQLite code into a Result with FromCode. Writes run inside a Transaction, which is a real
 * transaction on its own or a savepoint between BeginBatch and EndBatch. The connection, the
 * statement cache and the batching flag are shared by the requests, so one store serves one caller
 * at a time.
 */
#include "platform/services/detail/ServicesStore.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace engine::detail {
namespace {

// Written to the file's user_version at each successful open; a new file reads 0 there. OpenFile
// refuses a file whose number is higher than this one.
constexpr int kSchemaVersion = 1;

// The primary keys are what the ON CONFLICT clauses of the requests name, so a key and its clause
// must change together. IF NOT EXISTS leaves a table that is already there untouched. A column
// added here and to the probes of OpenFile, without converting existing tables first, would make
// older stores count as damaged and be moved aside.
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

using Result = ServicesStore::Result;

// Compares primary codes only, which holds because OpenFile switches extended result codes off.
// Whatever is neither success nor a lock held by someone else becomes Failed.
Result FromCode(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return Result::Ok;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return Result::Busy;
    return Result::Failed;
}

// One prepared statement; values are bound by position (1-based) and never pasted into the SQL.
// A statement of the store's requests is borrowed from its cache (prepared once, kept for the
// store's life) and reset when the borrow ends; the one-off statements of opening a store are
// prepared for themselves.
class Statement {
public:
    // An owned statement is finalized with this object, so it suits SQL that is built at run time
    // or run once and must stay out of the cache.
    Statement(sqlite3* db, const char* sql) : owned_(true) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // A null here means Cached could not prepare the SQL. The binds then have no effect and Step
    // answers SQLITE_ERROR, so a request needs no null check of its own and ends as Failed.
    explicit Statement(sqlite3_stmt* cached) : stmt_(cached), rc_(cached ? SQLITE_OK : SQLITE_ERROR) {}
    ~Statement() {
        if (owned_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_) {
            // A SELECT that stopped at its first row is still running and holds its read
            // transaction until this reset; the next borrower could not bind to it either.
            // Clearing the bindings frees the copies of the last values, which may be whole saved
            // games.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK && stmt_; }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the argument may go
        // away before Step. An empty string binds as '' and not as NULL, which the NOT NULL
        // columns need.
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
        // SQLite reports success with a null statement for SQL that holds no command; that case is
        // turned into an error here.
        if (!Prepared()) return rc_ == SQLITE_OK ? SQLITE_ERROR : rc_;
        return sqlite3_step(stmt_);
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const {
        // The text is fetched before its length: sqlite3_column_text may convert the value, and
        // sqlite3_column_bytes then counts the converted bytes. NULL reads as an empty string.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::vector<std::uint8_t> Blob(int col) const {
        // SQLite hands back a null pointer for a zero-length blob, so an empty save and a NULL
        // both read as an empty vector.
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
// Each write of a batch uses the same savepoint name. This works because a savepoint is released
// before the next write opens its own, and SQLite resolves a name to the innermost one.
constexpr const char* kSavepoint = "SAVEPOINT request";
constexpr const char* kRelease = "RELEASE request";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO request";

}  // namespace

// BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy timeout), so a
// read-modify-write inside cannot be overtaken by another installation. Rolled back unless
// committed. Inside a batch the first write begins the batch's transaction, and each write is a
// savepoint of it: a failed write is undone alone, and the batch commits them all at its end.
class ServicesStore::Transaction {
public:
    // Whether this is a savepoint is fixed here and kept for the object's life, so its end matches
    // its beginning. Callers must check Begun before writing: after a failed begin the destructor
    // has nothing to undo.
    explicit Transaction(ServicesStore& store) : store_(store), nested_(store.batching_) {
        // A nonzero autocommit means that no transaction is open, so this is the first write of
        // the batch. Later writes find the transaction open and add only their savepoint.
        if (nested_ && sqlite3_get_autocommit(store.db_) != 0) {
            rc_ = store.Run(kBegin);
            if (rc_ != SQLITE_OK) return;
        }
        rc_ = store.Run(nested_ ? kSavepoint : kBegin);
    }
    ~Transaction() {
        // This is what lets a request return early on an error. The requests declare the
        // Transaction before their Statement, so the statement is reset first and the rollback
        // runs after it.
        if (rc_ == SQLITE_OK && !done_) Undo();
    }
    bool Begun() const { return rc_ == SQLITE_OK; }
    int BeginCode() const { return rc_; }
    int Commit() {
        // Set before the command runs, because a failure calls Undo right here and the destructor
        // must not undo a second time.
        done_ = true;
        int rc = store_.Run(nested_ ? kRelease : kCommit);
        // A COMMIT refused as busy leaves the transaction open, and without the rollback the next
        // BEGIN on this connection would fail.
        if (rc != SQLITE_OK) Undo();
        return rc;
    }

private:
    void Undo() {
        if (!nested_) {
            store_.Run(kRollback);
        } else if (sqlite3_get_autocommit(store_.db_) == 0) {  // else the failure ended the batch
            // ROLLBACK TO takes back the changes but keeps the savepoint open; the RELEASE after
            // it removes the savepoint, so that the next write starts at the batch's own level.
            store_.Run(kRollbackToSavepoint);
            store_.Run(kRelease);
        }
    }
    ServicesStore& store_;
    bool nested_;
    int rc_;
    bool done_ = false;
};

namespace {

// Reads columns by position: version, data, description, played time, modified time, writer. Each
// SELECT that feeds it must keep this order. The statement must be standing on a row.
ServicesStore::SaveRow ReadSaveRow(const Statement& s) {
    ServicesStore::SaveRow row;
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
    std::string moved = MoveAside(path);
    if (moved.empty()) return moved;
    // SQLite finds these files by the database's name plus a suffix, so they must take the new
    // name too. Left behind, they would lie beside the new store made at the old path. The
    // connection has to be closed before this runs, which OpenFile does when it reports damage.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (FileExists(side)) std::rename(side.c_str(), (moved + suffix).c_str());
    }
    return moved;
}

}  // namespace

ServicesStore::~ServicesStore() { Close(); }

void ServicesStore::Close() {
    // A batch still open is committed here, not dropped, and its result is not reported. A caller
    // who needs to know must call EndBatch first.
    if (db_) EndBatch();
    // The kept statements belong to this connection, so they are finalized and forgotten before it
    // closes; a later Open prepares them anew.
    for (const auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    cache_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs no SQL and takes no lock. The write lock comes with the first write and is then held until
// EndBatch, so other installations wait through the rest of the batch, up to their busy timeout.
// With no open store batching stays off.
void ServicesStore::BeginBatch() { batching_ = db_ != nullptr; }

Result ServicesStore::EndBatch() {
    batching_ = false;
    if (!db_ || sqlite3_get_autocommit(db_) != 0) return Result::Ok;  // nothing written
    // The flag is already off, but the transaction is still open, so COMMIT is run directly and
    // not through a Transaction, which would try to begin another one.
    const int rc = Run(kCommit);
    if (rc != SQLITE_OK) Run(kRollback);
    return FromCode(rc);
}

sqlite3_stmt* ServicesStore::Cached(const char* sql) {
    // Addresses are compared, not characters. SQL built in a temporary string must not come here:
    // its address could later hold other text and bring back the wrong statement. One statement
    // also serves one borrower at a time, so a request must not call another that uses the same
    // SQL while its own borrow lasts.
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

int ServicesStore::Run(const char* sql) {
    Statement s(Cached(sql));
    // Takes the code from the connection, because a null statement has lost it. A lock met while
    // preparing can thus still be told as Busy by the caller.
    if (!s.Prepared()) return sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db_);
    int rc = s.Step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string ServicesStore::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no store"; }

bool ServicesStore::Open(const std::string& path, std::string& why) {
    Close();
    path_ = path;
    bool damaged = false;
    if (OpenFile(path, why, damaged)) return true;
    // Only damage leads to a replacement. A file that cannot be opened, is locked or belongs to a
    // newer game leaves the flag false and stays where it is. A store in memory has no file to
    // move.
    if (!damaged || path == ":memory:") return false;
    // Copied because the second OpenFile clears WHY before it starts.
    const std::string reason = why;
    const std::string moved = MoveStoreAside(path);
    if (moved.empty()) {
        why = reason + "; it could not be moved aside, so it is left as it is";
        return false;
    }
    if (!OpenFile(path, why, damaged)) return false;
    // Success with a filled WHY is how the caller learns that an older store was replaced; a plain
    // success leaves WHY empty.
    why = "the store " + path + " was damaged (" + reason + "); it was moved to " + moved + " and a new one made";
    return true;
}

bool ServicesStore::OpenFile(const std::string& path, std::string& why, bool& damaged) {
    damaged = false;
    why.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. The message is read from it
        // first, and Close then frees it.
        why = "cannot open " + path + ": " + LastError();
        Close();
        return false;
    }
    // Keeps codes such as SQLITE_BUSY_SNAPSHOT folded into SQLITE_BUSY, which FromCode and the
    // damage test below compare against.
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The message is taken before Close, since it belongs to the connection. Close may run while a
    // local Statement is alive: sqlite3_close_v2 puts off the real closing until that statement is
    // finalized. Only the three codes that speak of the file's content count as damage, so a busy
    // or full disk does not get a good store moved.
    auto fail = [&](int code, const std::string& what) {
        why = what + ": " + LastError();
        damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
        Close();
        return false;
    };
    // The journal mode answers a row; on a file that is not a database this is where it shows.
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.Step();
        // Any row is accepted, whatever mode it names; a store in memory, for example, answers
        // "memory" because it cannot use WAL.
        if (rc != SQLITE_ROW) return fail(wal.Prepared() ? rc : sqlite3_errcode(db_), "cannot read " + path);
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(check.Prepared() ? rc : sqlite3_errcode(db_), "cannot check " + path);
        // A sound file gives the single row "ok"; otherwise the first row describes the first
        // problem and goes into WHY.
        if (check.Text(0) != "ok") {
            why = "the check of " + path + " found: " + check.Text(0);
            damaged = true;
            Close();
            return false;
        }
    }
    Exec(db_, "PRAGMA synchronous=NORMAL");
    int version = 0;
    {
        Statement uv(db_, "PRAGMA user_version");
        if (uv.Step() == SQLITE_ROW) version = static_cast<int>(uv.Int(0));
    }
    // Checked before anything of the schema is written, and the damage flag stays false, so Open
    // neither changes nor moves the file.
    if (version > kSchemaVersion) {
        why = path + " is a store of a newer game (format " + std::to_string(version) + "); it is left as it is";
        Close();
        return false;
    }
    {
        // The tables and the version number are committed together, so another installation
        // opening the file at the same moment sees both or neither. On an existing store this
        // changes no table.
        Transaction t(*this);
        if (!t.Begun()) return fail(t.BeginCode(), "cannot write " + path);
        rc = Exec(db_, kSchema);
        if (rc != SQLITE_OK) return fail(rc, "cannot make the tables of " + path);
        rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        if (rc != SQLITE_OK) return fail(rc, "cannot write " + path);
        rc = t.Commit();
        if (rc != SQLITE_OK) return fail(rc, "cannot write " + path);
    }
    // Tables of the right names but another shape (a file of another program) are damage too.
    for (const char* probe :
         {"SELECT version, data, description, played_ms, modified_ms, writer FROM saved_games LIMIT 0",
          "SELECT version, data FROM saved_game_bases LIMIT 0",
          "SELECT version, data, writer, modified_ms FROM saved_game_history LIMIT 0",
          "SELECT steps, unlocked, updated_ms FROM achievements LIMIT 0",
          "SELECT score, updated_ms FROM scores LIMIT 0", "SELECT name, created_ms FROM players LIMIT 0"}) {
        // The probe is prepared and not stepped: preparing already fails when a table or column is
        // missing, and no row is read.
        Statement s(db_, probe);
        if (!s.Prepared()) {
            why = path + " holds tables of another shape: " + LastError();
            damaged = true;
            Close();
            return false;
        }
    }
    return true;
}

Result ServicesStore::EnsurePlayer(const std::string& player) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    // A player who already exists is ignored and still ends in SQLITE_DONE, so repeated calls are
    // harmless and return Ok.
    Statement s(Cached("INSERT OR IGNORE INTO players(name, created_ms) VALUES(?1, 0)"));
    s.Bind(1, player);
    int rc = s.Step();
    if (rc != SQLITE_DONE) return FromCode(rc);
    return FromCode(t.Commit());
}

// ---------------------------------------------------------------- saved games

Result ServicesStore::ReadSave(const std::string& player, const std::string& name, std::optional<SaveRow>& out) {
    // A missing save is not an error: the result is Ok and OUT stays empty. Callers must look at
    // both, since OUT is empty after a failure too.
    out.reset();
    if (!db_) return Result::Failed;
    Statement s(
        Cached("SELECT version, data, description, played_ms, modified_ms, writer FROM saved_games "
               "WHERE player = ?1 AND name = ?2"));
    s.Bind(1, player).Bind(2, name);
    int rc = s.Step();
    if (rc == SQLITE_ROW) out = ReadSaveRow(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Result::Ok : FromCode(rc);
}

Result ServicesStore::ReadBase(const std::string& player, const std::string& name, const std::string& installation,
                               std::optional<BaseRow>& out) {
    out.reset();
    if (!db_) return Result::Failed;
    Statement s(
        Cached("SELECT version, data FROM saved_game_bases WHERE player = ?1 AND name = ?2 AND installation = ?3"));
    s.Bind(1, player).Bind(2, name).Bind(3, installation);
    int rc = s.Step();
    if (rc == SQLITE_ROW) out = BaseRow{static_cast<std::uint64_t>(s.Int(0)), s.Blob(1)};
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Result::Ok : FromCode(rc);
}

Result ServicesStore::WriteBase(const std::string& player, const std::string& name, const std::string& installation,
                                std::uint64_t version, const std::vector<std::uint8_t>& data) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    // Replaces the installation's row whatever version it held; versions are not compared, so a
    // lower one is stored as well.
    Statement s(Cached(
        "INSERT INTO saved_game_bases(player, name, installation, version, data) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(player, name, installation) DO UPDATE SET version = excluded.version, data = excluded.data"));
    s.Bind(1, player).Bind(2, name).Bind(3, installation).Bind(4, static_cast<std::int64_t>(version)).Bind(5, data);
    int rc = s.Step();
    if (rc != SQLITE_DONE) return FromCode(rc);
    return FromCode(t.Commit());
}

Result ServicesStore::Commit(const std::string& player, const std::string& name, const std::string& installation,
                             const std::vector<std::uint8_t>& data, const std::optional<std::string>& description,
                             const std::optional<std::int64_t>& playedTimeMs, std::int64_t nowMs, SaveRow& out) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    std::optional<SaveRow> current;
    // The read happens under the write lock that the Transaction took, so no other installation
    // can commit between it and the writes below. That keeps version numbers free of gaps and
    // repeats.
    if (Result r = ReadSave(player, name, current); r != Result::Ok) return r;
    // A save not stored yet starts from version 0 and so becomes version 1. The installation's
    // base is not compared with the stored version: the commit replaces whatever is there, so a
    // conflict has to be looked for beforehand.
    SaveRow row = current.value_or(SaveRow());
    row.version += 1;
    row.data = data;
    // An absent description or played time keeps the stored value; an empty description that is
    // present does overwrite it.
    if (description) row.description = *description;
    if (playedTimeMs) row.playedTimeMs = *playedTimeMs;
    row.modifiedMs = nowMs;
    row.writer = installation;
    const auto version = static_cast<std::int64_t>(row.version);
    {
        Statement s(
            Cached("INSERT INTO saved_games(player, name, version, data, description, played_ms, modified_ms, writer) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(player, name) DO UPDATE SET "
                   "version = excluded.version, data = excluded.data, description = excluded.description, "
                   "played_ms = excluded.played_ms, modified_ms = excluded.modified_ms, writer = excluded.writer"));
        s.Bind(1, player).Bind(2, name).Bind(3, version).Bind(4, row.data).Bind(5, row.description);
        s.Bind(6, row.playedTimeMs).Bind(7, row.modifiedMs).Bind(8, row.writer);
        if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    }
    {
        // REPLACE lets a history row already lying under this version be overwritten instead of
        // failing the whole commit.
        Statement s(
            Cached("INSERT OR REPLACE INTO saved_game_history(player, name, version, data, writer, modified_ms) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
        s.Bind(1, player).Bind(2, name).Bind(3, version).Bind(4, row.data).Bind(5, row.writer).Bind(6, nowMs);
        if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    }
    {
        Statement s(Cached("DELETE FROM saved_game_history WHERE player = ?1 AND name = ?2 AND version <= ?3"));
        // With kHistory at 50, committing version 51 deletes versions up to 1 and leaves 2 to 51,
        // which is 50 rows. At version 10 the limit is -40 and nothing is deleted.
        s.Bind(1, player).Bind(2, name).Bind(3, version - kHistory);
        if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    }
    {
        // The base is written here and not through WriteBase, whose own Transaction would run a
        // second BEGIN inside this one and fail outside a batch.
        Statement s(
            Cached("INSERT INTO saved_game_bases(player, name, installation, version, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                   "ON CONFLICT(player, name, installation) DO UPDATE SET version = excluded.version, "
                   "data = excluded.data"));
        s.Bind(1, player).Bind(2, name).Bind(3, installation).Bind(4, version).Bind(5, row.data);
        if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    }
    if (int rc = t.Commit(); rc != SQLITE_OK) return FromCode(rc);
    // OUT is touched only after the commit has succeeded. Inside a batch that means the savepoint
    // was released; the write becomes lasting with EndBatch.
    out = std::move(row);
    return Result::Ok;
}

Result ServicesStore::History(const std::string& player, const std::string& name, std::vector<SaveRow>& out) {
    out.clear();
    if (!db_) return Result::Failed;
    // The history has no description or played time, so '' and 0 fill those two places and keep
    // the column positions that ReadSaveRow expects.
    Statement s(
        Cached("SELECT version, data, '', 0, modified_ms, writer FROM saved_game_history "
               "WHERE player = ?1 AND name = ?2 ORDER BY version"));
    s.Bind(1, player).Bind(2, name);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back(ReadSaveRow(s));
    // The loop ends with SQLITE_DONE, which is Ok, or with an error. After an error OUT may hold
    // the rows read so far, so the result must be checked first.
    return FromCode(rc);
}

// ---------------------------------------------------------------- achievements

Result ServicesStore::ReadAchievement(const std::string& player, const std::string& id, int& steps, bool& unlocked) {
    // A row not found leaves 0 steps and locked with Ok, the same answer as for an achievement not
    // begun.
    steps = 0;
    unlocked = false;
    if (!db_) return Result::Failed;
    Statement s(Cached("SELECT steps, unlocked FROM achievements WHERE player = ?1 AND id = ?2"));
    s.Bind(1, player).Bind(2, id);
    int rc = s.Step();
    if (rc == SQLITE_ROW) {
        steps = static_cast<int>(s.Int(0));
        unlocked = s.Int(1) != 0;
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Result::Ok : FromCode(rc);
}

Result ServicesStore::RaiseAchievement(const std::string& player, const std::string& id, int steps, int total,
                                       bool unlock, std::int64_t nowMs) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    // With 5 steps stored and a total of 10, raising to 3 keeps 5, and raising to 12 stores 10 and
    // unlocks. With UNLOCK true and 3 steps on a new row, the row holds 3 steps and is unlocked:
    // the flag does not fill up the steps.
    Statement s(
        Cached("INSERT INTO achievements(player, id, steps, unlocked, updated_ms) "
               "VALUES(?1, ?2, min(?3, ?4), (?5 OR min(?3, ?4) >= ?4), ?6) "
               "ON CONFLICT(player, id) DO UPDATE SET steps = max(steps, excluded.steps), "
               "unlocked = (unlocked OR excluded.unlocked), updated_ms = excluded.updated_ms"));
    s.Bind(1, player).Bind(2, id).Bind(3, steps).Bind(4, total).Bind(5, unlock ? 1 : 0).Bind(6, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    return FromCode(t.Commit());
}

Result ServicesStore::AddAchievementSteps(const std::string& player, const std::string& id, int steps, int total,
                                          std::int64_t nowMs) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    // The right-hand sides in SET see the row as it was before the update, so both use the old
    // steps. With 8 stored, 5 added and a total of 10, steps become min(13, 10) = 10 and 13 >= 10
    // unlocks. Adding inside the statement means no count read earlier can overwrite another
    // installation's steps.
    Statement s(
        Cached("INSERT INTO achievements(player, id, steps, unlocked, updated_ms) "
               "VALUES(?1, ?2, min(?3, ?4), min(?3, ?4) >= ?4, ?5) "
               "ON CONFLICT(player, id) DO UPDATE SET steps = min(steps + ?3, ?4), "
               "unlocked = (unlocked OR steps + ?3 >= ?4), updated_ms = excluded.updated_ms"));
    s.Bind(1, player).Bind(2, id).Bind(3, steps).Bind(4, total).Bind(5, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    return FromCode(t.Commit());
}

// ---------------------------------------------------------------- leaderboards

Result ServicesStore::ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score,
                                  std::int64_t nowMs) {
    if (!db_) return Result::Failed;
    Transaction t(*this);
    if (!t.Begun()) return FromCode(t.BeginCode());
    // The time of a score is when it was first reached, so an earlier equal score ranks first.
    Statement s(
        Cached("INSERT INTO scores(leaderboard, player, score, updated_ms) VALUES(?1, ?2, ?3, ?4) "
               "ON CONFLICT(leaderboard, player) DO UPDATE SET "
               "updated_ms = CASE WHEN excluded.score > score THEN excluded.updated_ms ELSE updated_ms END, "
               "score = max(score, excluded.score)"));
    s.Bind(1, leaderboard).Bind(2, player).Bind(3, score).Bind(4, nowMs);
    if (int rc = s.Step(); rc != SQLITE_DONE) return FromCode(rc);
    return FromCode(t.Commit());
}

Result ServicesStore::TopScores(const std::string& leaderboard, int limit, std::vector<ScoreRow>& out) {
    out.clear();
    if (!db_) return Result::Failed;
    // The rank is one more than the number of strictly better scores on the whole leaderboard: 90,
    // 80, 80, 70 rank 1, 2, 2, 4. Equal scores share a rank, while the time and then the name
    // settle their order in the list. SQLite takes a negative LIMIT as no limit.
    Statement s(
        Cached("SELECT player, score, (SELECT COUNT(*) FROM scores b WHERE b.leaderboard = a.leaderboard "
               "AND b.score > a.score) + 1 FROM scores a WHERE leaderboard = ?1 "
               "ORDER BY score DESC, updated_ms ASC, player ASC LIMIT ?2"));
    s.Bind(1, leaderboard).Bind(2, limit);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back(ScoreRow{s.Text(0), s.Int(1), static_cast<int>(s.Int(2))});
    return FromCode(rc);
}

Result ServicesStore::PlayerScore(const std::string& leaderboard, const std::string& player,
                                  std::optional<ScoreRow>& out) {
    out.reset();
    if (!db_) return Result::Failed;
    // The rank is counted as in TopScores, so the two agree, and a player below the list's limit
    // still gets the true rank. A player without a score gives Ok with OUT empty.
    Statement s(
        Cached("SELECT player, score, (SELECT COUNT(*) FROM scores b WHERE b.leaderboard = a.leaderboard "
               "AND b.score > a.score) + 1 FROM scores a WHERE leaderboard = ?1 AND player = ?2"));
    s.Bind(1, leaderboard).Bind(2, player);
    int rc = s.Step();
    if (rc == SQLITE_ROW) out = ScoreRow{s.Text(0), s.Int(1), static_cast<int>(s.Int(2))};
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Result::Ok : FromCode(rc);
}

Result ServicesStore::CountPlayers(const std::string& leaderboard, int& out) {
    out = 0;
    if (!db_) return Result::Failed;
    Statement s(Cached("SELECT COUNT(*) FROM scores WHERE leaderboard = ?1"));
    s.Bind(1, leaderboard);
    int rc = s.Step();
    // COUNT gives one row even for an unknown leaderboard, so that case is Ok with 0.
    if (rc == SQLITE_ROW) out = static_cast<int>(s.Int(0));
    return rc == SQLITE_ROW ? Result::Ok : FromCode(rc);
}

}  // namespace engine::detail
