/*
 * Routes each HTTP request to its handler and turns failures into error answers. Handle wraps
 * Dispatch, which matches method and path against the route table; Run then applies the rate
 * limits, takes a database connection and signs the player in. Signed-in writes go on through
 * RunOnce, which puts the handler's changes and the kept answer into one transaction, so a
 * repeated request gets the first answer back. Handlers refuse by throwing HttpError or returning
 * an error status. Maintain runs apart from requests and clears out what has expired.
 */
#include "Api.h"

#include "Log.h"
#include "Secrets.h"

#include <chrono>

namespace services {
namespace {

constexpr auto kPoolWait = std::chrono::milliseconds(5000);
constexpr int kAttempts = 3;  // a write that meets a deadlock or a serialization failure runs again

constexpr Sql kCredentials{"credentials", "SELECT salt, hash FROM credentials WHERE player_id = $1"};
// The insert doubles as a lock: while another transaction holds the same key uncommitted,
// PostgreSQL makes this one wait. No row inserted then means the key is taken. Status 0 and the
// empty body are placeholders that kKeepAnswer overwrites before the commit, so other transactions
// do not see them.
constexpr Sql kClaimKey{"claim_key",
                        "INSERT INTO requests(player_id, key, fingerprint, status, body) VALUES($1, $2, $3, 0, '') "
                        "ON CONFLICT(player_id, key) DO NOTHING"};
constexpr Sql kPriorAnswer{"prior_answer",
                           "SELECT fingerprint, status, body FROM requests WHERE player_id = $1 AND key = $2"};
constexpr Sql kKeepAnswer{"keep_answer",
                          "UPDATE requests SET status = $3, body = $4 WHERE player_id = $1 AND key = $2"};
constexpr Sql kForgetAnswers{"forget_answers",
                             "DELETE FROM requests WHERE created_at < now() - make_interval(hours => $1::int)"};
constexpr Sql kForgetCodes{"forget_codes", "DELETE FROM link_codes WHERE expires_at < now() - interval '1 day'"};

[[noreturn]] void Unauthorized(const std::string& message) { throw HttpError(401, "unauthorized", message); }

// Accepts lower-case digits only, so an id has a single spelling: "ab" passes for length 2, "AB"
// does not.
bool IsHexId(std::string_view text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// An Idempotency-Key: 1 to 100 visible ASCII characters (a UUID, a counter, ...).
std::string IdempotencyKey(const Request& req) {
    auto key = req.Header("Idempotency-Key");
    if (!key) throw HttpError(400, "idempotency_key_missing", "a write needs an Idempotency-Key header");
    bool ok = !key->empty() && key->size() <= 100;
    // Starting above 0x20 rules out spaces and control characters. Bytes beyond ASCII fail whether
    // char is signed (negative, so too small) or unsigned (too large).
    for (char c : *key) ok = ok && c > 0x20 && c < 0x7F;
    if (!ok) throw HttpError(400, "idempotency_key_invalid", "an Idempotency-Key is 1 to 100 visible ASCII characters");
    return *key;
}

}  // namespace

// The configuration and the pool are kept by reference, so both must outlive this object.
Api::Api(const ServicesConfig& config, ConnectionPool& pool, ApiSettings settings)
    : config_(config),
      pool_(pool),
      settings_(settings),
      players_(settings.rate, settings.burst),
      addresses_(settings.addressRate, settings.addressBurst) {
    using A = Access;
    // The last column decides which steps Run takes. A signed-in route that changes data must be
    // SignedInWrite, because only that one gets the transaction and the Idempotency-Key;
    // CreatePlayer and Link have no signed-in player to claim a key for and so run without
    // RunOnce.
    routes_ = {
        {"GET", {"v1", "health"}, &Api::Health, A::Open},
        {"POST", {"v1", "players"}, &Api::CreatePlayer, A::Address},
        {"GET", {"v1", "players", "me"}, &Api::GetMe, A::SignedIn},
        {"PUT", {"v1", "players", "me"}, &Api::RenameMe, A::SignedInWrite},
        {"POST", {"v1", "link-codes"}, &Api::CreateLinkCode, A::SignedInWrite},
        {"POST", {"v1", "link"}, &Api::Link, A::Address},
        {"GET", {"v1", "saves"}, &Api::ListSaves, A::SignedIn},
        {"GET", {"v1", "saves", "{}"}, &Api::GetSave, A::SignedIn},
        {"PUT", {"v1", "saves", "{}"}, &Api::PutSave, A::SignedInWrite},
        {"GET", {"v1", "saves", "{}", "history"}, &Api::SaveHistory, A::SignedIn},
        {"GET", {"v1", "achievements"}, &Api::ListAchievements, A::SignedIn},
        {"POST", {"v1", "achievements", "{}", "unlock"}, &Api::Unlock, A::SignedInWrite},
        {"POST", {"v1", "achievements", "{}", "increment"}, &Api::Increment, A::SignedInWrite},
        {"POST", {"v1", "achievements", "{}", "raise"}, &Api::Raise, A::SignedInWrite},
        {"GET", {"v1", "leaderboards"}, &Api::ListLeaderboards, A::SignedIn},
        {"GET", {"v1", "leaderboards", "{}"}, &Api::GetLeaderboard, A::SignedIn},
        {"POST", {"v1", "leaderboards", "{}", "scores"}, &Api::PostScore, A::SignedInWrite},
    };
}

Response Api::Handle(const Request& req) {
    try {
        return Dispatch(req);
    } catch (const HttpError& e) {
        Response r = e.ToResponse();
        // HTTP asks a 401 to name the way to sign in.
        if (e.Status() == 401) r.headers.emplace_back("WWW-Authenticate", "Bearer");
        return r;
    } catch (const DbError& e) {
        // The details go to the log under the request's id, while the client gets only a general
        // message and the hint to retry after a second.
        Log::Error("database", {{"id", req.id}, {"message", e.what()}, {"sqlState", e.SqlState()}});
        Response r = Response::Error(503, "database_unavailable", "the database cannot answer now; try again");
        r.headers.emplace_back("Retry-After", "1");
        return r;
    }
}

// Finds the route for a request. GET /v1/saves/slot1 matches the pattern v1, saves, {} and passes
// "slot1" on as the only parameter. A path that matches under other methods only answers 405:
// DELETE on the same path gives "Allow: GET, PUT".
Response Api::Dispatch(const Request& req) {
    Request parsed = req;
    std::string why;
    if (!ParseTarget(req.target, parsed, why)) throw HttpError(400, "invalid_path", why);
    std::vector<const char*> allowed;
    for (const Route& route : routes_) {
        // Equal lengths are settled first, so the loop below can index both lists with the same i.
        if (route.pattern.size() != parsed.segments.size()) continue;
        std::vector<std::string> params;
        bool match = true;
        for (size_t i = 0; match && i < route.pattern.size(); ++i) {
            if (std::string_view(route.pattern[i]) == "{}") {
                params.push_back(parsed.segments[i]);
            } else {
                match = parsed.segments[i] == route.pattern[i];
            }
        }
        if (!match) continue;
        if (parsed.method == route.method) return Run(route, parsed, std::move(params));
        allowed.push_back(route.method);
    }
    if (allowed.empty()) throw HttpError(404, "not_found", "no such resource");
    std::string allow;
    for (const char* m : allowed) allow += (allow.empty() ? "" : ", ") + std::string(m);
    Response r = Response::Error(405, "method_not_allowed", parsed.method + " is not one of " + allow + " here");
    r.headers.emplace_back("Allow", allow);
    return r;
}

// The order of the checks matters. The address limit comes before a connection is taken, so
// refused requests do not occupy the pool. The player limit comes after the sign-in, so a request
// with a wrong secret cannot use up that player's allowance.
Response Api::Run(const Route& route, const Request& req, std::vector<std::string> params) {
    int retryAfter = 0;
    if (route.access == Access::Address && !addresses_.Allow(req.clientAddress, retryAfter)) {
        Response r = Response::Error(429, "rate_limited", "too many requests from this address; slow down");
        r.headers.emplace_back("Retry-After", std::to_string(retryAfter));
        return r;
    }
    // The lease lasts until this method returns; the Call below refers to its connection and must
    // not be kept longer.
    auto lease = pool_.Acquire(kPoolWait);
    Call call{req, std::move(params), *lease, {}};
    if (route.access == Access::SignedIn || route.access == Access::SignedInWrite) {
        call.player = SignIn(req, *lease);
        if (!players_.Allow(call.player, retryAfter)) {
            Response r = Response::Error(429, "rate_limited", "too many requests for this player; slow down");
            r.headers.emplace_back("Retry-After", std::to_string(retryAfter));
            r.log["player"] = call.player;
            return r;
        }
    }
    if (!req.body.empty()) {
        const std::string type = req.Header("Content-Type").value_or("");
        // Only the start is compared, so "application/json; charset=utf-8" passes too. A request
        // without a body needs no Content-Type.
        if (type.rfind("application/json", 0) != 0)
            throw HttpError(415, "unsupported_media_type", "a body must be sent as application/json");
    }
    Response r = route.access == Access::SignedInWrite ? RunOnce(call, route.handler) : (this->*route.handler)(call);
    if (!call.player.empty()) r.log["player"] = call.player;
    return r;
}

std::string Api::SignIn(const Request& req, PgConnection& db) {
    auto header = req.Header("Authorization");
    if (!header) Unauthorized("sign in: send Authorization: Bearer PLAYER:SECRET");
    constexpr std::string_view kBearer = "Bearer ";
    if (header->size() <= kBearer.size() || header->compare(0, kBearer.size(), kBearer) != 0)
        Unauthorized("the Authorization header must be Bearer PLAYER:SECRET");
    const std::string_view token = std::string_view(*header).substr(kBearer.size());
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos) Unauthorized("the token must be PLAYER:SECRET");
    const std::string player(token.substr(0, colon));
    const std::string_view secret = token.substr(colon + 1);
    // Checked before the query, so a malformed token costs no database work. A well-formed one has
    // 97 characters: 32 for the player, the colon and 64 for the secret.
    if (!IsHexId(player, 32) || !IsHexId(secret, 64)) Unauthorized("the token is not one this server gives");
    PgResult rows = db.Run(kCredentials, {Param::Text(player)});
    bool ok = false;
    // A player may have several credentials, one row each, and any of them may match. With ok on
    // the right of ||, each row is compared even after a match; the other way round the loop would
    // stop comparing early.
    for (int i = 0; i < rows.Rows(); ++i) ok = SameBytes(SecretHash(rows.Blob(i, 0), secret), rows.Blob(i, 1)) || ok;
    if (!ok) Unauthorized("the token is not valid");
    return player;
}

// The handler can run up to three times for one request, so its effects must stay within the
// transaction and it must leave the Call fit for another run.
Response Api::RunOnce(Call& call, Handler handler) {
    const std::string key = IdempotencyKey(call.req);
    // Ties the key to the exact request: the same key with another method, target or body is
    // refused with 422 instead of getting an answer that belongs to something else.
    const Bytes fingerprint = Sha256(call.req.method + "\n" + call.req.target + "\n" + call.req.body);
    for (int attempt = 1;; ++attempt) {
        // Attempts 1 to 3 run; the fourth pass throws. The throw stands outside the try block, so
        // it leaves the loop and Handle answers 503.
        if (attempt > kAttempts) throw DbError("the write kept meeting other writes; try again", "40001", false);
        try {
            Transaction tx(call.db);
            PgResult claim =
                call.db.Run(kClaimKey, {Param::Text(call.player), Param::Text(key), Param::Blob(fingerprint)});
            if (claim.Affected() == 0) {
                // Answered before (a request with the key that is still running was waited for).
                PgResult prior = call.db.Run(kPriorAnswer, {Param::Text(call.player), Param::Text(key)});
                if (prior.Rows() == 0) continue;  // forgotten meanwhile: claim it afresh
                if (!SameBytes(prior.Blob(0, 0), fingerprint))
                    throw HttpError(422, "idempotency_key_reused", "this Idempotency-Key was used for another request");
                Response r;
                r.status = static_cast<int>(prior.Int(0, 1));
                r.body = prior.Text(0, 2);
                r.headers.emplace_back("Idempotent-Replayed", "true");
                r.log["replayed"] = true;
                return r;
            }
            Response r = (this->*handler)(call);
            if (r.status >= 300) return r;  // refused: nothing kept, the key may be used again
            // Kept in the same transaction as the handler's changes, so either both last or
            // neither does. Only status and body are stored; a replay does not carry other headers
            // of the first answer.
            call.db.Run(kKeepAnswer,
                        {Param::Text(call.player), Param::Text(key), Param::Int(r.status), Param::Text(r.body)});
            tx.Commit();
            return r;
        } catch (const DbError& e) {
            // Only failures that another attempt may cure go round again. Other database errors,
            // and an HttpError from the handler, leave without a commit.
            if (!e.Retryable()) throw;
        }
    }
}

Response Api::Health(Call& call) {
    // An empty schema_version table yields 0 instead of null. Asking the database also means "ok"
    // is answered only once it has replied.
    PgResult r = call.db.Exec("SELECT coalesce(max(version), 0) FROM schema_version");
    return Response::Json(200, {{"status", "ok"}, {"schema", r.Int(0, 0)}});
}

// The rate limiters belong to this instance, the deleted rows to all of them; if two instances run
// this together, rows one has deleted are simply no longer there for the other.
void Api::Maintain() {
    players_.Prune();
    addresses_.Prune();
    auto lease = pool_.Acquire(kPoolWait);
    // Once its answer is forgotten, a key counts as new, and a request repeated with it is carried
    // out again.
    const std::int64_t answers = lease->Run(kForgetAnswers, {Param::Int(kIdempotencyHours)}).Affected();
    const std::int64_t codes = lease->Run(kForgetCodes).Affected();
    if (answers > 0 || codes > 0)
        Log::Info("maintenance", {{"answersForgotten", answers}, {"linkCodesForgotten", codes}});
}

// Throws a 404 instead of returning null, so handlers can use the rule without a check. The
// reference points to a rule of the configuration, not to a copy.
const AchievementRule& Api::FindAchievement(const std::string& id) const {
    const AchievementRule* rule = config_.FindAchievement(id);
    if (!rule) throw HttpError(404, "unknown_achievement", "the game has no achievement \"" + id + "\"");
    return *rule;
}

const LeaderboardRule& Api::FindLeaderboard(const std::string& id) const {
    const LeaderboardRule* rule = config_.FindLeaderboard(id);
    if (!rule) throw HttpError(404, "unknown_leaderboard", "the game has no leaderboard \"" + id + "\"");
    return *rule;
}

}  // namespace services
