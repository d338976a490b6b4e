#pragma once
// PostgreSQL through libpq: a connection that prepares each statement once, a small pool of
// them, and transactions that roll back unless committed. Every value reaches SQL as a bound
// parameter of a prepared statement; no SQL is ever built from a request's text.
#include "Encoding.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace services {

/// A statement the database refused, or a connection that broke.
class DbError : public std::runtime_error {
public:
    DbError(const std::string& what, std::string sqlState, bool connectionLost)
        : std::runtime_error(what), sqlState_(std::move(sqlState)), connectionLost_(connectionLost) {}
    const std::string& SqlState() const { return sqlState_; }
    bool ConnectionLost() const { return connectionLost_; }
    /// A serialization failure or a deadlock: the same transaction may simply be run again.
    bool Retryable() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }

private:
    std::string sqlState_;
    bool connectionLost_;
};

/// A statement with a fixed name, prepared on a connection the first time it runs there.
struct Sql {
    const char* name;
    const char* text;
};

/// One bound value: text, or raw bytes for a bytea, or NULL.
struct Param {
    std::string value;
    bool null = false;
    bool binary = false;
    static Param Text(std::string v) { return Param{std::move(v), false, false}; }
    static Param Int(std::int64_t v) { return Param{std::to_string(v), false, false}; }
    static Param Bool(bool v) { return Param{v ? "true" : "false", false, false}; }
    static Param Blob(const Bytes& v) { return Param{std::string(v.begin(), v.end()), false, true}; }
    static Param Null() { return Param{{}, true, false}; }
    template <class T>
    static Param Maybe(const std::optional<T>& v) {
        if (!v) return Null();
        if constexpr (std::is_same_v<T, std::string>) {
            return Text(*v);
        } else {
            return Int(static_cast<std::int64_t>(*v));
        }
    }
};

/// The rows a statement answered (text format).
class PgResult {
public:
    explicit PgResult(PGresult* result);
    int Rows() const;
    bool Null(int row, int col) const;
    std::string Text(int row, int col) const;
    std::int64_t Int(int row, int col) const;
    bool Bool(int row, int col) const;
    /// A bytea column (the server's hex output).
    Bytes Blob(int row, int col) const;
    /// How many rows an INSERT, UPDATE or DELETE touched.
    std::int64_t Affected() const;

private:
    std::shared_ptr<PGresult> result_;
};

class PgConnection {
public:
    /// Connects with CONNINFO (libpq's "key=value ..." or a postgresql:// URI); null with WHY
    /// when the database cannot be reached.
    static std::unique_ptr<PgConnection> Open(const std::string& conninfo, std::string& why);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs a prepared statement; throws DbError when the database refuses it.
    PgResult Run(const Sql& sql, const std::vector<Param>& params = {});
    /// Runs SQL text without parameters (BEGIN, COMMIT, the schema's steps): may hold several
    /// statements.
    PgResult Exec(const char* sql);
    /// The connection still talks to the database.
    bool Healthy() const;

private:
    explicit PgConnection(PGconn* conn) : conn_(conn) {}
    PgResult Check(PGresult* result, const char* what);
    PGconn* conn_;
    std::unordered_set<std::string> prepared_;
};

/// At most SIZE connections, opened when first needed and reused; a broken one is closed when it
/// comes back and replaced by a new one on the next acquire.
class ConnectionPool {
public:
    ConnectionPool(std::string conninfo, int size);
    ~ConnectionPool();

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<PgConnection> conn) : pool_(&pool), conn_(std::move(conn)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        PgConnection& operator*() const { return *conn_; }
        PgConnection* operator->() const { return conn_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<PgConnection> conn_;
    };

    /// A connection for this thread's request; throws DbError when none is free within WAIT or
    /// the database cannot be reached.
    Lease Acquire(std::chrono::milliseconds wait);
    int Size() const { return size_; }

private:
    void Release(std::unique_ptr<PgConnection> conn);
    std::string conninfo_;
    int size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;  // idle and leased
};

/// BEGIN on construction; ROLLBACK on destruction unless Commit ran.
class Transaction {
public:
    explicit Transaction(PgConnection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    PgConnection& conn_;
    bool done_ = false;
};

}  // namespace services
