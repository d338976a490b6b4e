#pragma once
// The services' HTTP API (/v1/...): players and their sign-in tokens, link codes, saved games
// with versions and history, achievements and leaderboards. Everything a request changes is in
// PostgreSQL before it is answered, and nothing another instance would need is kept here: any
// number of instances can serve the same database. Only the rate limits' buckets are per
// instance.
//
// Index: the router and the steps every request takes (Api.cpp), then the handlers by area:
// players and link codes (ApiPlayers.cpp), saved games (ApiSaves.cpp), achievements and
// leaderboards (ApiScores.cpp).
#include "Config.h"
#include "Database.h"
#include "Http.h"
#include "RateLimiter.h"

#include <string>
#include <vector>

namespace services {

struct ApiSettings {
    double rate = 20;  ///< requests a second per player (0: no limit)
    double burst = 100;
    double addressRate = 2;  ///< sign-ups and links a second per client address (0: no limit)
    double addressBurst = 20;
    int linkCodeSeconds = 600;
};

class Api {
public:
    Api(const ServicesConfig& config, ConnectionPool& pool, ApiSettings settings);

    /// Answers one request (never throws: a failure of the database answers 503).
    Response Handle(const Request& req);
    /// Forgets what has expired: answered requests older than a day, old link codes, idle rate
    /// buckets. Any instance may run it at any time.
    void Maintain();

    /// How long the answer to a write stays kept under its Idempotency-Key.
    static constexpr int kIdempotencyHours = 24;
    /// How many installations may hold credentials of one player.
    static constexpr int kMaxCredentials = 20;

private:
    /// One request on its way through a handler.
    struct Call {
        const Request& req;
        std::vector<std::string> params;  ///< the {…} segments of the route, decoded
        PgConnection& db;
        std::string player;  ///< the signed-in player's id (routes that need one)
    };
    using Handler = Response (Api::*)(Call&);
    enum class Access {
        Open,           ///< anyone (health)
        Address,        ///< anyone, limited per client address (sign-up, link)
        SignedIn,       ///< a player's token; a read
        SignedInWrite,  ///< a player's token and an Idempotency-Key; applied once per key
    };
    struct Route {
        const char* method;
        std::vector<const char*> pattern;  ///< literal segments, or "{}" for a parameter
        Handler handler;
        Access access;
    };

    Response Dispatch(const Request& req);
    Response Run(const Route& route, const Request& req, std::vector<std::string> params);
    /// The player a request's "Authorization: Bearer PLAYER:SECRET" signs in; throws 401.
    std::string SignIn(const Request& req, PgConnection& db);
    /// Runs HANDLER's write in one transaction with the claim of the request's Idempotency-Key;
    /// a key seen before answers what it answered then, without running the handler again.
    Response RunOnce(Call& call, Handler handler);

    // players and link codes
    Response Health(Call& call);
    Response CreatePlayer(Call& call);
    Response GetMe(Call& call);
    Response RenameMe(Call& call);
    Response CreateLinkCode(Call& call);
    Response Link(Call& call);
    /// A new credential for PLAYER in the current transaction: the token to hand out.
    std::string NewCredential(PgConnection& db, const std::string& player);
    // saved games
    Response ListSaves(Call& call);
    Response GetSave(Call& call);
    Response PutSave(Call& call);
    Response SaveHistory(Call& call);
    // achievements
    Response ListAchievements(Call& call);
    Response Unlock(Call& call);
    Response Increment(Call& call);
    Response Raise(Call& call);
    // leaderboards
    Response ListLeaderboards(Call& call);
    Response GetLeaderboard(Call& call);
    Response PostScore(Call& call);
    nlohmann::json Board(PgConnection& db, const LeaderboardRule& board, const std::string& player, int top);

    const AchievementRule& FindAchievement(const std::string& id) const;
    const LeaderboardRule& FindLeaderboard(const std::string& id) const;

    const ServicesConfig& config_;
    ConnectionPool& pool_;
    ApiSettings settings_;
    RateLimiter players_;
    RateLimiter addresses_;
    std::vector<Route> routes_;
};

/// Save names, player names and other names: at most this many bytes.
constexpr size_t kSaveNameBytes = 100;
constexpr size_t kPlayerNameBytes = 64;

}  // namespace services
