/*
 * Brings a PostgreSQL database to the newest table layout by running, in order, the numbered steps
 * it lacks. MigrateSchema first makes sure schema_version exists, then gives each step a
 * transaction that takes the lock, reads the version, runs the SQL and records the step. The SQL
 * also defines how a score maps to its histogram bucket: 1000 has magnitude 2 * 256 + 244 = 756
 * and so lands in bucket 16384 + 756 = 17140, together with 1001, while -1 lands in 16383.
 */
#include "Schema.h"

#include "Database.h"
#include "Log.h"

#include <iterator>
#include <stdexcept>

namespace services {
namespace {

// Versions must rise from one entry to the next: the highest recorded version is taken to mean
// that every lower step is applied, and the last entry is taken as the newest.
struct Step {
    int version;
    const char* what;
    const char* sql;
};

// Never edit a step that has shipped: add a new one.
constexpr Step kSteps[] = {
    {1, "players and their credentials", R"sql(
CREATE TABLE players(
  id text PRIMARY KEY,
  name text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now());
CREATE TABLE credentials(
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  salt bytea NOT NULL,
  hash bytea NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY(player_id, hash));
)sql"},
    {2, "link codes", R"sql(
CREATE TABLE link_codes(
  code_hash bytea PRIMARY KEY,
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires_at timestamptz NOT NULL,
  used_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT now());
CREATE INDEX link_codes_expiry ON link_codes(expires_at);
)sql"},
    {3, "saved games and their history", R"sql(
CREATE TABLE saves(
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name text NOT NULL,
  version bigint NOT NULL CHECK (version > 0),
  data bytea NOT NULL,
  description text NOT NULL DEFAULT '',
  played_ms bigint NOT NULL DEFAULT 0,
  modified_at timestamptz NOT NULL,
  writer text NOT NULL DEFAULT '',
  PRIMARY KEY(player_id, name));
CREATE TABLE save_history(
  player_id text NOT NULL,
  name text NOT NULL,
  version bigint NOT NULL,
  data bytea NOT NULL,
  description text NOT NULL,
  played_ms bigint NOT NULL,
  modified_at timestamptz NOT NULL,
  writer text NOT NULL,
  PRIMARY KEY(player_id, name, version),
  FOREIGN KEY(player_id, name) REFERENCES saves(player_id, name) ON DELETE CASCADE);
)sql"},
    {4, "achievements", R"sql(
CREATE TABLE achievements(
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  id text NOT NULL,
  steps integer NOT NULL DEFAULT 0 CHECK (steps >= 0),
  unlocked boolean NOT NULL DEFAULT false,
  updated_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY(player_id, id));
)sql"},
    {5, "leaderboards", R"sql(
CREATE TABLE scores(
  leaderboard text NOT NULL,
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  score bigint NOT NULL,
  reached_at timestamptz NOT NULL,
  PRIMARY KEY(leaderboard, player_id));
CREATE INDEX scores_rank ON scores(leaderboard, score DESC, reached_at, player_id);
-- A rank counts the players above: a histogram of each board's scores keeps that count small.
-- Buckets are 256 a power of two (scores below 256 each their own), ordered as the scores are;
-- negative scores mirror the positive ones below bucket 16384.
CREATE FUNCTION score_magnitude(x bigint) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN x < 256 THEN x::integer
    ELSE (57 - position('1' IN x::bit(64)::text)) * 256
         + ((x >> (56 - position('1' IN x::bit(64)::text))) & 255)::integer END $$;
CREATE FUNCTION score_bucket(s bigint) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN s >= 0 THEN 16384 + score_magnitude(s) ELSE 16383 - score_magnitude(-(s + 1)) END $$;
CREATE TABLE score_buckets(
  leaderboard text NOT NULL,
  bucket integer NOT NULL,
  players bigint NOT NULL,
  PRIMARY KEY(leaderboard, bucket));
CREATE INDEX scores_in_bucket ON scores(leaderboard, score_bucket(score), score);
)sql"},
    {6, "requests already answered, by their idempotency key", R"sql(
CREATE TABLE requests(
  player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  key text NOT NULL,
  fingerprint bytea NOT NULL,
  status integer NOT NULL,
  body text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY(player_id, key));
CREATE INDEX requests_age ON requests(created_at);
)sql"},
};

// The advisory lock the steps are applied under (any fixed number; "regolith" in ASCII).
constexpr const char* kLock = "SELECT pg_advisory_xact_lock(7450483944423974760)";

// An empty table reads as version 0, which lets step 1 run.
int CurrentVersion(PgConnection& conn) {
    PgResult r = conn.Exec("SELECT coalesce(max(version), 0) FROM schema_version");
    return static_cast<int>(r.Int(0, 0));
}

}  // namespace

int LatestSchemaVersion() { return std::prev(std::end(kSteps))->version; }

int MigrateSchema(PgConnection& conn) {
    {
        // The version table is made under the lock as well, because two sessions running CREATE
        // TABLE IF NOT EXISTS at the same moment can still collide in PostgreSQL.
        Transaction tx(conn);
        conn.Exec(kLock);
        conn.Exec(
            "CREATE TABLE IF NOT EXISTS schema_version(version integer PRIMARY KEY, description text NOT NULL, "
            "applied_at timestamptz NOT NULL DEFAULT now())");
        tx.Commit();
    }
    for (const Step& step : kSteps) {
        Transaction tx(conn);
        // A transaction-level advisory lock is released when its transaction ends, so each step
        // has to take it again.
        conn.Exec(kLock);
        // Read only once the lock is held: if another instance applied this step while this one
        // waited, the new version is seen here and the step is skipped.
        const int current = CurrentVersion(conn);
        // Tested on each pass and before any step's SQL, since a newer server may move the
        // database on between two of these transactions.
        if (current > LatestSchemaVersion()) {
            throw std::runtime_error("the database's schema is at version " + std::to_string(current) +
                                     ", newer than this server's " + std::to_string(LatestSchemaVersion()) +
                                     ": start a newer server");
        }
        // A database at version 4 passes through here for steps 1 to 4 and runs only 5 and 6.
        if (current >= step.version) continue;  // rolled back: nothing was changed
        conn.Exec(step.sql);
        // This row shares the step's transaction, so the recorded version and the tables change
        // together or not at all.
        conn.Run(Sql{"schema_step", "INSERT INTO schema_version(version, description) VALUES($1, $2)"},
                 {Param::Int(step.version), Param::Text(step.what)});
        tx.Commit();
        // Logged after the commit, so a step that rolled back is not announced as applied.
        Log::Info("schema_step", {{"version", step.version}, {"description", step.what}});
    }
    // Reads the version once more after the loop, which catches a newer server that migrated the
    // database after the last pass.
    Transaction tx(conn);
    const int version = CurrentVersion(conn);
    tx.Commit();
    if (version > LatestSchemaVersion()) {
        throw std::runtime_error("the database's schema is at version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(LatestSchemaVersion()) +
                                 ": start a newer server");
    }
    return version;
}

}  // namespace services
