// Achievements and leaderboards. The game's config names both; an id it does not name is 404.
// Achievement steps only ever rise, capped at the total; a leaderboard keeps each player's best
// score, and a score outside the board's bounds (one no game can reach) is refused and logged.
// Equal scores share a rank; the earlier one is listed first.
#include "Api.h"
#include "JsonBody.h"
#include "Log.h"

namespace services {
namespace {

// Gives rows just for achievements the player has touched; ListAchievements fills in the others
// from the config.
constexpr Sql kAchievements{"achievements", "SELECT id, steps, unlocked FROM achievements WHERE player_id = $1"};
// $3: the steps an unlock sets (the total of an incremental one, 0 for a standard one).
constexpr Sql kUnlock{"unlock",
                      "INSERT INTO achievements(player_id, id, steps, unlocked) VALUES($1, $2, $3::int, true) "
                      "ON CONFLICT(player_id, id) DO UPDATE SET steps = greatest(achievements.steps, excluded.steps), "
                      "unlocked = true, updated_at = now() RETURNING steps, unlocked"};
// $3: steps to add, $4: the total.
constexpr Sql kIncrement{"increment",
                         "INSERT INTO achievements(player_id, id, steps, unlocked) "
                         "VALUES($1, $2, least($3::int, $4::int), $3::int >= $4::int) "
                         "ON CONFLICT(player_id, id) DO UPDATE SET "
                         "steps = least(achievements.steps + $3::int, $4::int), "
                         "unlocked = achievements.unlocked OR achievements.steps + $3::int >= $4::int, "
                         "updated_at = now() RETURNING steps, unlocked"};
// $3: the steps reached at least, $4: the total.
constexpr Sql kRaise{"raise",
                     "INSERT INTO achievements(player_id, id, steps, unlocked) "
                     "VALUES($1, $2, least($3::int, $4::int), $3::int >= $4::int) "
                     "ON CONFLICT(player_id, id) DO UPDATE SET "
                     "steps = greatest(achievements.steps, least($3::int, $4::int)), "
                     "unlocked = achievements.unlocked OR $3::int >= $4::int, updated_at = now() "
                     "RETURNING steps, unlocked"};

// A score is kept with its board's histogram (score_buckets) in one transaction: the kept score
// row is locked first, then the buckets lowest first, so two reports never wait on each other in
// a circle. The time of a score is when it was first reached: an earlier equal score lists first.
constexpr Sql kLockScore{"lock_score", "SELECT score FROM scores WHERE leaderboard = $1 AND player_id = $2 FOR UPDATE"};
// The insert itself decides who was first: while there is no row, FOR UPDATE has nothing to lock,
// so two first scores can both get this far. The one that affects no row starts over in PostScore.
constexpr Sql kFirstScore{
    "first_score",
    "INSERT INTO scores(leaderboard, player_id, score, reached_at) VALUES($1, $2, $3::bigint, now()) "
    "ON CONFLICT(leaderboard, player_id) DO NOTHING"};
// Does not compare the scores itself. The caller must hold the row lock from kLockScore and have
// found the new score higher, or a best score could be overwritten by a lower one.
constexpr Sql kBetterScore{"better_score",
                           "UPDATE scores SET score = $3::bigint, reached_at = now() "
                           "WHERE leaderboard = $1 AND player_id = $2"};
// $3 is the change, +1 or -1, not a total. The first score to fall in a bucket creates its row,
// later ones add to it.
constexpr Sql kCountScore{"count_score",
                          "INSERT INTO score_buckets(leaderboard, bucket, players) "
                          "VALUES($1, score_bucket($2::bigint), $3::bigint) ON CONFLICT(leaderboard, bucket) "
                          "DO UPDATE SET players = score_buckets.players + excluded.players"};
// Lets the database decide, since score_bucket lives there: the server holds no second copy of the
// bucket borders.
constexpr Sql kSameBucket{"same_bucket", "SELECT score_bucket($1::bigint) = score_bucket($2::bigint)"};
// Ranks are worked out over the cut list alone, which is enough because nobody outside it has a
// higher score. Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4. The order is stated again outside
// because a join need not keep that of the subquery. $3 is the asking player and marks the "you"
// line.
constexpr Sql kTop{"top",
                   "SELECT p.name, t.score, rank() OVER (ORDER BY t.score DESC), t.player_id = $3 FROM "
                   "(SELECT player_id, score, reached_at FROM scores WHERE leaderboard = $1 "
                   "ORDER BY score DESC, reached_at, player_id LIMIT $2::int) t JOIN players p ON p.id = t.player_id "
                   "ORDER BY t.score DESC, t.reached_at, t.player_id"};
// No row means the player has no score on this board; Board then answers a null "mine".
constexpr Sql kMine{"mine",
                    "SELECT s.score, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                    "WHERE s.leaderboard = $1 AND s.player_id = $2"};
// The players above a score: those of the buckets above its bucket, and those above it in its own.
constexpr Sql kRank{"rank",
                    "SELECT (SELECT coalesce(sum(players), 0) FROM score_buckets WHERE leaderboard = $1 "
                    "AND bucket > score_bucket($2::bigint)) + (SELECT count(*) FROM scores WHERE leaderboard = $1 "
                    "AND score_bucket(score) = score_bucket($2::bigint) AND score > $2::bigint) + 1, "
                    "(SELECT coalesce(sum(players), 0) FROM score_buckets WHERE leaderboard = $1)"};
// Adds up the histogram instead of counting score rows. The sum of no rows is null, which coalesce
// turns into 0 for an empty board.
constexpr Sql kCount{"count_scores", "SELECT coalesce(sum(players), 0) FROM score_buckets WHERE leaderboard = $1"};

// The error texts in TopCount spell this number out, and its three-digit check fits it; change
// them together.
constexpr int kMaxTop = 100;

// A standard achievement gets no step fields, so the zeros passed for it never show.
nlohmann::json AchievementJson(const AchievementRule& rule, std::int64_t steps, bool unlocked) {
    nlohmann::json a = {{"id", rule.id}, {"incremental", rule.incremental}, {"unlocked", unlocked}};
    if (rule.incremental) {
        a["currentSteps"] = steps;
        a["totalSteps"] = rule.totalSteps;
    }
    return a;
}

// Needs a result with the columns steps, unlocked and at least one row. The three upserts qualify:
// insert or update, each returns the row as it now is.
Response AchievementAnswer(const AchievementRule& rule, const PgResult& r) {
    return Response::Json(200, AchievementJson(rule, r.Int(0, 0), r.Bool(0, 1)));
}

// Takes plain digits only, so "-1" and "+5" are refused at the sign, while "007" is 7. A top of 0
// is valid and asks for no list, just the player's own line.
int TopCount(const Request& req, int byDefault) {
    auto it = req.query.find("top");
    if (it == req.query.end()) return byDefault;
    const std::string& v = it->second;
    int n = 0;
    for (char c : v) {
        // The length is tested at the first character, before n grows, so n stays at 999 or less
        // and a very long number cannot overflow it.
        if (c < '0' || c > '9' || v.size() > 3) throw HttpError(400, "invalid_query", "top must be 0 to 100");
        n = n * 10 + (c - '0');
    }
    // An empty value never enters the loop and would otherwise pass as 0.
    if (v.empty() || n > kMaxTop) throw HttpError(400, "invalid_query", "top must be 0 to 100");
    return n;
}

}  // namespace

// ---------------------------------------------------------------- achievements

Response Api::ListAchievements(Call& call) {
    PgResult r = call.db.Run(kAchievements, {Param::Text(call.player)});
    nlohmann::json list = nlohmann::json::array();
    // Walks the config, not the rows. An achievement never touched is listed as locked with 0
    // steps, and a stored id the config no longer names is left out.
    for (const AchievementRule& rule : config_.achievements) {
        std::int64_t steps = 0;
        bool unlocked = false;
        for (int i = 0; i < r.Rows(); ++i) {
            if (r.Text(i, 0) == rule.id) {
                steps = r.Int(i, 1);
                unlocked = r.Bool(i, 2);
            }
        }
        list.push_back(AchievementJson(rule, steps, unlocked));
    }
    return Response::Json(200, {{"achievements", list}});
}

// May be repeated without harm: a second unlock finds unlocked true and steps no lower. An
// incremental achievement gets its full total, so it cannot show as unlocked at 3 of 10.
Response Api::Unlock(Call& call) {
    const AchievementRule& rule = FindAchievement(call.params[0]);
    Fields(ParseJsonObject(call.req.body)).Done();
    PgResult r = call.db.Run(
        kUnlock, {Param::Text(call.player), Param::Text(rule.id), Param::Int(rule.incremental ? rule.totalSteps : 0)});
    return AchievementAnswer(rule, r);
}

// Adds to what is stored, so the same request sent twice counts twice; Raise is the one that can
// be repeated. With 7 of 10 stored, adding 5 gives least(12, 10) = 10 and unlocks. The addition
// happens inside the upsert, so two installations counting at once lose no steps.
Response Api::Increment(Call& call) {
    const AchievementRule& rule = FindAchievement(call.params[0]);
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    const std::int64_t steps = fields.Int("steps", 1, 1000000);
    fields.Done();
    // Refused before the database is touched: a standard achievement has a total of 0, and any
    // step count would reach that and unlock it.
    if (!rule.incremental)
        throw HttpError(422, "not_incremental", "\"" + rule.id + "\" is unlocked, not counted in steps");
    PgResult r = call.db.Run(
        kIncrement, {Param::Text(call.player), Param::Text(rule.id), Param::Int(steps), Param::Int(rule.totalSteps)});
    return AchievementAnswer(rule, r);
}

// Sets a floor where Increment adds. With 7 of 10 stored, a raise to 4 leaves 7, and one to 12
// stores 10 and unlocks. Once unlocked it stays so, since the old flag is ORed in.
Response Api::Raise(Call& call) {
    const AchievementRule& rule = FindAchievement(call.params[0]);
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    // 0 is allowed here and unlocks nothing, because an incremental total is at least 1.
    const std::int64_t steps = fields.Int("steps", 0, 1000000);
    fields.Done();
    if (!rule.incremental)
        throw HttpError(422, "not_incremental", "\"" + rule.id + "\" is unlocked, not counted in steps");
    PgResult r = call.db.Run(
        kRaise, {Param::Text(call.player), Param::Text(rule.id), Param::Int(steps), Param::Int(rule.totalSteps)});
    return AchievementAnswer(rule, r);
}

// ---------------------------------------------------------------- leaderboards

nlohmann::json Api::Board(PgConnection& db, const LeaderboardRule& board, const std::string& player, int top) {
    nlohmann::json lines = nlohmann::json::array();
    // With 0 the query is skipped, and "top" stays an empty array.
    if (top > 0) {
        PgResult r = db.Run(kTop, {Param::Text(board.id), Param::Int(top), Param::Text(player)});
        for (int i = 0; i < r.Rows(); ++i)
            lines.push_back(
                {{"rank", r.Int(i, 2)}, {"name", r.Text(i, 0)}, {"score", r.Int(i, 1)}, {"you", r.Bool(i, 3)}});
    }
    PgResult mine = db.Run(kMine, {Param::Text(board.id), Param::Text(player)});
    // Stays null for a player without a score, so a client can tell "no score" from a score of 0.
    nlohmann::json me = nullptr;
    std::int64_t players = 0;
    if (mine.Rows() > 0) {
        // With 2 players in higher buckets and 1 higher score in the player's own bucket, the rank
        // is 2 + 1 + 1 = 4. Equal scores are not counted, which gives the shared ranks kTop shows.
        // It holds only while score_bucket never puts a higher score in a lower bucket.
        PgResult rank = db.Run(kRank, {Param::Text(board.id), Param::Int(mine.Int(0, 0))});
        me = {{"rank", rank.Int(0, 0)}, {"name", mine.Text(0, 1)}, {"score", mine.Int(0, 0)}};
        // The same query also returns the board's total, so kCount is needed just when the player
        // has no score.
        players = rank.Int(0, 1);
    } else {
        players = db.Run(kCount, {Param::Text(board.id)}).Int(0, 0);
    }
    return {{"leaderboard", board.id}, {"players", players}, {"top", lines}, {"mine", me}};
}

// Runs three queries for each configured board, or two when top is 0, so the cost grows with the
// config. Boards come in the config's order.
Response Api::ListLeaderboards(Call& call) {
    const int top = TopCount(call.req, 8);
    nlohmann::json boards = nlohmann::json::array();
    for (const LeaderboardRule& board : config_.leaderboards) boards.push_back(Board(call.db, board, call.player, top));
    return Response::Json(200, {{"leaderboards", boards}});
}

Response Api::GetLeaderboard(Call& call) {
    const LeaderboardRule& board = FindLeaderboard(call.params[0]);
    return Response::Json(200, Board(call.db, board, call.player, TopCount(call.req, 10)));
}

// The score is parsed over the full 64-bit range first, so one outside the board's bounds reaches
// the check below and is logged with its value. Both bounds themselves are allowed.
Response Api::PostScore(Call& call) {
    const LeaderboardRule& board = FindLeaderboard(call.params[0]);
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    const std::int64_t score = fields.Int("score", INT64_MIN, INT64_MAX);
    fields.Done();
    if (score < board.minScore || score > board.maxScore) {
        Log::Warning("score_refused", {{"id", call.req.id},
                                       {"player", call.player},
                                       {"leaderboard", board.id},
                                       {"score", score},
                                       {"minScore", board.minScore},
                                       {"maxScore", board.maxScore}});
        throw HttpError(422, "score_out_of_bounds",
                        "a score on \"" + board.id + "\" is from " + std::to_string(board.minScore) + " to " +
                            std::to_string(board.maxScore));
    }
    const Param id = Param::Text(board.id);
    const Param player = Param::Text(call.player);
    // Goes round again only when another first score won the insert. The lock taken here lasts
    // until the transaction ends, so the read, the update and the bucket counts have to run in one
    // transaction.
    for (;;) {
        PgResult kept = call.db.Run(kLockScore, {id, player});
        if (kept.Rows() == 0) {
            // A first score; another installation's first score may come between: look again.
            if (call.db.Run(kFirstScore, {id, player, Param::Int(score)}).Affected() == 0) continue;
            // Counted only after the insert took effect, so a player enters the histogram once per
            // board.
            call.db.Run(kCountScore, {id, Param::Int(score), Param::Int(1)});
            return Response::Json(200, {{"leaderboard", board.id}, {"score", score}, {"improved", true}});
        }
        const std::int64_t best = kept.Int(0, 0);
        // An equal score is no improvement: reached_at stays, and with it the player's place among
        // equals. The answer carries the kept best, not the score sent.
        if (score <= best)
            return Response::Json(200, {{"leaderboard", board.id}, {"score", best}, {"improved", false}});
        call.db.Run(kBetterScore, {id, player, Param::Int(score)});
        // Inside one bucket the -1 and +1 would cancel out, so the histogram is left alone.
        // Otherwise the player moves from one bucket to another and the total stays the same.
        if (!call.db.Run(kSameBucket, {Param::Int(best), Param::Int(score)}).Bool(0, 0)) {
            // best is below score here, so its bucket is the lower one. Taking it first keeps the
            // lock order the same for all reports.
            call.db.Run(kCountScore, {id, Param::Int(best), Param::Int(-1)});  // the lower bucket first
            call.db.Run(kCountScore, {id, Param::Int(score), Param::Int(1)});
        }
        return Response::Json(200, {{"leaderboard", board.id}, {"score", score}, {"improved", true}});
    }
}

}  // namespace services
