/*
 * Runs SQL through libpq and turns its failures into DbError. A caller leases a connection from
 * the pool, may open a Transaction on it, and sends statements with Run or Exec; both hand libpq's
 * result to Check, which either wraps it in a PgResult or throws. When the lease ends, Release
 * keeps the connection for reuse or drops it, by its health. The pool's mutex guards idle_ and
 * open_, while a connection has no lock of its own and serves the one holder of its lease.
 */
#include "Database.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace services {

// ---------------------------------------------------------------- results

PgResult::PgResult(PGresult* result) : result_(result, PQclear) {}

int PgResult::Rows() const { return PQntuples(result_.get()); }

bool PgResult::Null(int row, int col) const { return PQgetisnull(result_.get(), row, col) != 0; }

// libpq gives an empty string for a NULL cell, so only Null tells NULL from empty text.
std::string PgResult::Text(int row, int col) const {
    return std::string(PQgetvalue(result_.get(), row, col), static_cast<size_t>(PQgetlength(result_.get(), row, col)));
}

// A NULL cell reads as 0, and parsing stops at the first character that is not a digit.
std::int64_t PgResult::Int(int row, int col) const {
    return std::strtoll(PQgetvalue(result_.get(), row, col), nullptr, 10);
}

// PostgreSQL prints a boolean as "t" or "f"; a NULL cell is empty text and so reads as false.
bool PgResult::Bool(int row, int col) const { return PQgetvalue(result_.get(), row, col)[0] == 't'; }

Bytes PgResult::Blob(int row, int col) const {
    std::string_view text(PQgetvalue(result_.get(), row, col),
                          static_cast<size_t>(PQgetlength(result_.get(), row, col)));
    // bytea_output is 'hex' (the default since PostgreSQL 9.0): "\x" then two digits a byte.
    if (text.size() >= 2 && text[0] == '\\' && text[1] == 'x') {
        // For example "\x4869" gives the bytes 0x48 and 0x69, and "\x" alone gives no bytes. A
        // NULL cell lacks the prefix and ends in the throw below.
        if (auto bytes = HexDecode(text.substr(2))) return *bytes;
    }
    throw DbError("a bytea column came back in an unknown form", "", false);
}

std::int64_t PgResult::Affected() const { return std::strtoll(PQcmdTuples(result_.get()), nullptr, 10); }

// ---------------------------------------------------------------- connections

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& conninfo, std::string& why) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        why = conn ? PQerrorMessage(conn) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        if (conn) PQfinish(conn);
        return nullptr;
    }
    auto out = std::unique_ptr<PgConnection>(new PgConnection(conn));
    // Times are kept and compared in UTC; the session's time zone only changes how they print.
    out->Exec("SET TIME ZONE 'UTC'");
    return out;
}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

// Takes over RESULT on both paths: a PgResult owns it on success, and it is cleared before the
// throw otherwise.
PgResult PgConnection::Check(PGresult* result, const char* what) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(result);
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    // This points into RESULT, so it is copied to a string before PQclear.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string sqlState = state ? state : "";
    if (result) PQclear(result);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw DbError(std::string(what) + ": " + message, sqlState, !Healthy());
}

// The cache goes by name alone: two Sql values sharing a name on one connection would both run the
// text prepared first.
PgResult PgConnection::Run(const Sql& sql, const std::vector<Param>& params) {
    const int n = static_cast<int>(params.size());
    if (!prepared_.contains(sql.name)) {
        Check(PQprepare(conn_, sql.name, sql.text, n, nullptr), sql.name);
        // Noted only after Check has passed, so a refused prepare is tried again on the next Run.
        prepared_.insert(sql.name);
    }
    std::vector<const char*> values(n);
    std::vector<int> lengths(n);
    std::vector<int> formats(n);
    for (int i = 0; i < n; ++i) {
        // These pointers borrow from params, which outlives the call. libpq ignores the length of
        // a text value and reads up to the terminating zero that data() provides; binary values
        // use the length.
        values[i] = params[i].null ? nullptr : params[i].value.data();
        lengths[i] = static_cast<int>(params[i].value.size());
        formats[i] = params[i].binary ? 1 : 0;
    }
    // The final 0 asks for text results, the form PgResult's readers parse.
    return Check(PQexecPrepared(conn_, sql.name, n, values.data(), lengths.data(), formats.data(), 0), sql.name);
}

PgResult PgConnection::Exec(const char* sql) { return Check(PQexec(conn_, sql), sql); }

// ---------------------------------------------------------------- the pool

ConnectionPool::ConnectionPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}

ConnectionPool::~ConnectionPool() = default;

// A lease that was moved from holds a null connection and gives nothing back. The pool must
// outlive its leases.
ConnectionPool::Lease::~Lease() {
    if (pool_ && conn_) pool_->Release(std::move(conn_));
}

ConnectionPool::Lease ConnectionPool::Acquire(std::chrono::milliseconds wait) {
    {
        std::unique_lock lock(mutex_);
        // With size_ 4, a caller goes on at once while a connection is idle or fewer than 4 are
        // open; otherwise it waits for Release to signal.
        const bool ready = freed_.wait_for(lock, wait, [this] { return !idle_.empty() || open_ < size_; });
        if (!ready) throw DbError("no database connection came free in time", "", false);
        if (!idle_.empty()) {
            auto conn = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(conn));
        }
        // The slot is counted before connecting, so other threads cannot pass size_ while the lock
        // is free.
        ++open_;  // this thread opens one, outside the lock
    }
    std::string why;
    auto conn = PgConnection::Open(conninfo_, why);
    if (!conn) {
        // The reserved slot is given back and a waiter woken, since it may now open one itself.
        std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
        throw DbError("cannot reach the database: " + why, "", true);
    }
    return Lease(*this, std::move(conn));
}

void ConnectionPool::Release(std::unique_ptr<PgConnection> conn) {
    std::lock_guard lock(mutex_);
    if (conn->Healthy()) {
        idle_.push_back(std::move(conn));
    } else {
        --open_;  // dropped: the next acquire opens a new one
    }
    // Signalled in both cases: a waiter can take the idle connection or use the freed slot.
    freed_.notify_one();
}

// ---------------------------------------------------------------- transactions

Transaction::Transaction(PgConnection& conn) : conn_(conn) { conn_.Exec("BEGIN"); }

Transaction::~Transaction() {
    if (done_ || !conn_.Healthy()) return;
    try {
        conn_.Exec("ROLLBACK");
    } catch (const DbError&) {
        // The connection broke meanwhile: the database rolls the transaction back itself.
    }
}

void Transaction::Commit() {
    // Set before COMMIT runs, so the destructor sends no ROLLBACK even when COMMIT throws.
    done_ = true;
    conn_.Exec("COMMIT");
}

}  // namespace services
