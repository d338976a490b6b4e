// Players, their tokens and link codes.
//
// A player is made with one credential: a random 256-bit secret of which the server keeps a
// salted hash. The token PLAYER:SECRET signs every request. A signed-in installation asks for a
// link code; another installation trades the code for a credential of its own for the same
// player (a code works once, for kLinkCodeSeconds).
#include "Api.h"
#include "JsonBody.h"
#include "Secrets.h"

namespace services {
namespace {

// The id comes from CreatePlayer, not from the database, so the same value can go into the
// credential and the answer without being read back.
constexpr Sql kInsertPlayer{"insert_player", "INSERT INTO players(id, name) VALUES($1, $2)"};
// Takes the salt and the hash as bytes. The secret itself is not a parameter, so it cannot be read
// back from this table.
constexpr Sql kInsertCredential{"insert_credential",
                                "INSERT INTO credentials(player_id, salt, hash) VALUES($1, $2::bytea, $3::bytea)"};
// One row when the player exists, none when not. The count is a subquery, so a player without
// credentials still gives a row, with 0.
constexpr Sql kPlayer{
    "player", "SELECT name, (SELECT count(*) FROM credentials WHERE player_id = $1) FROM players WHERE id = $1"};
constexpr Sql kRename{"rename", "UPDATE players SET name = $2 WHERE id = $1"};
// A code hash that is already in the table inserts nothing, and CreateLinkCode sees that as zero
// affected rows. The expiry is reckoned by the database clock, the same clock kUseCode compares
// with.
constexpr Sql kInsertCode{"insert_code",
                          "INSERT INTO link_codes(code_hash, player_id, expires_at) "
                          "VALUES($1::bytea, $2, now() + make_interval(secs => $3::int)) ON CONFLICT DO NOTHING"};
// Tests and marks the code in one statement. Of two installations sending the same code at once,
// the second waits for the first one's row lock, then finds used_at set and gets no row.
constexpr Sql kUseCode{"use_code",
                       "UPDATE link_codes SET used_at = now() WHERE code_hash = $1::bytea AND used_at IS NULL "
                       "AND expires_at > now() RETURNING player_id"};
constexpr Sql kCountCredentials{"count_credentials", "SELECT count(*) FROM credentials WHERE player_id = $1"};

// Link codes are read and typed by a person: no 0/O, 1/I/L or U.
constexpr std::string_view kCodeLetters = "ABCDEFGHJKMNPQRSTVWXYZ23456789";
// 30 characters in 8 places give 30^8, about 656 thousand million codes. The "eight letters and
// digits" message in Link and the split after four in CreateLinkCode go with this number.
constexpr size_t kCodeLength = 8;

std::string NewCode() {
    std::string code;
    const Bytes random = RandomBytes(kCodeLength);
    // 256 is 8 * 30 + 16, so the first 16 characters (A to S) each come from 9 byte values and the
    // other 14 from 8.
    for (std::uint8_t b : random) code += kCodeLetters[b % kCodeLetters.size()];  // 256 % 30: a bias of <1 in 8
    return code;
}

// "abcd-efgh", "ABCD EFGH" and "ABCDEFGH" are one code; nullopt for text that is no code.
std::optional<std::string> NormalCode(const std::string& typed) {
    // Separators are skipped wherever they stand, so their place does not matter. A character
    // outside kCodeLetters, such as 0 or O, makes the whole text invalid; it is not mapped to a
    // look-alike.
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        // The case is raised before the lookup because kCodeLetters holds capitals only.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kCodeLetters.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
    }
    // Counted after the separators are gone: "abcd-efgh" is 9 characters typed and 8 kept.
    if (code.size() != kCodeLength) return std::nullopt;
    return code;
}

// Unsalted, unlike a credential's hash, because the row is looked up by the hash alone: the same
// code must give the same bytes in CreateLinkCode and in Link. Changing the prefix would make
// codes already handed out unknown.
Bytes CodeHash(const std::string& code) { return Sha256("link-code:" + code); }

// Reads through the given connection, so inside a transaction it also sees that transaction's own
// uncommitted rows. Link relies on this.
nlohmann::json PlayerJson(PgConnection& db, const std::string& player) {
    PgResult r = db.Run(kPlayer, {Param::Text(player)});
    if (r.Rows() == 0) throw HttpError(404, "not_found", "no such player");
    return {{"player", player}, {"name", r.Text(0, 0)}, {"installations", r.Int(0, 1)}};
}

}  // namespace

// Adds a credential beside those the player has; none is replaced. The returned token is the one
// place the plain secret goes, so a caller that loses it cannot get it again. Callers run this
// inside their transaction and hand the token out after the commit.
std::string Api::NewCredential(PgConnection& db, const std::string& player) {
    const std::string secret = RandomHex(32);
    const Bytes salt = RandomBytes(16);
    db.Run(kInsertCredential, {Param::Text(player), Param::Blob(salt), Param::Blob(SecretHash(salt, secret))});
    return player + ":" + secret;
}

Response Api::CreatePlayer(Call& call) {
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    // An absent name becomes "Player". Names are not identities here: the random id tells players
    // apart.
    const std::string name = fields.OptionalName("name", kPlayerNameBytes).value_or("Player");
    fields.Done();
    const std::string player = RandomHex(16);
    // Player and credential are committed together. A player without a credential could not sign
    // any request.
    Transaction tx(call.db);
    call.db.Run(kInsertPlayer, {Param::Text(player), Param::Text(name)});
    const std::string token = NewCredential(call.db, player);
    tx.Commit();
    Response r = Response::Json(201, {{"player", player}, {"name", name}, {"token", token}});
    r.log["player"] = player;
    return r;
}

Response Api::GetMe(Call& call) { return Response::Json(200, PlayerJson(call.db, call.player)); }

// Unlike CreatePlayer, a name must be given. The answer is read back from the table, so if the
// update matched no row PlayerJson answers 404.
Response Api::RenameMe(Call& call) {
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    const std::string name = fields.Name("name", kPlayerNameBytes);
    fields.Done();
    call.db.Run(kRename, {Param::Text(call.player), Param::Text(name)});
    return Response::Json(200, PlayerJson(call.db, call.player));
}

Response Api::CreateLinkCode(Call& call) {
    Fields(ParseJsonObject(call.req.body)).Done();
    // Ends at the first code whose hash is not yet in the table. Used or expired rows still there
    // count as taken too.
    for (;;) {
        const std::string code = NewCode();
        PgResult r = call.db.Run(kInsertCode, {Param::Blob(CodeHash(code)), Param::Text(call.player),
                                               Param::Int(settings_.linkCodeSeconds)});
        if (r.Affected() == 0) continue;  // that code is taken: draw another
        return Response::Json(
            201, {{"code", code.substr(0, 4) + "-" + code.substr(4)}, {"expiresInSeconds", settings_.linkCodeSeconds}});
    }
}

Response Api::Link(Call& call) {
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    // 64 leaves room for separators; the real length is checked by NormalCode.
    const std::string typed = fields.String("code", 64);
    fields.Done();
    const auto code = NormalCode(typed);
    if (!code) throw HttpError(400, "invalid_body", "\"code\" is not a link code (eight letters and digits)");
    // Marking the code, the credential count and the new credential share one transaction. When
    // the limit check throws, Commit is not reached, so the code's use is not committed either.
    Transaction tx(call.db);
    PgResult used = call.db.Run(kUseCode, {Param::Blob(CodeHash(*code))});
    if (used.Rows() == 0) throw HttpError(404, "unknown_code", "the link code is unknown, used or expired");
    const std::string player = used.Text(0, 0);
    if (call.db.Run(kCountCredentials, {Param::Text(player)}).Int(0, 0) >= kMaxCredentials)
        throw HttpError(409, "too_many_installations",
                        "this player is signed in on " + std::to_string(kMaxCredentials) + " installations already");
    const std::string token = NewCredential(call.db, player);
    // Read after NewCredential and before the commit, so "installations" already counts the one
    // being linked.
    nlohmann::json answer = PlayerJson(call.db, player);
    tx.Commit();
    answer["token"] = token;
    Response r = Response::Json(200, answer);
    r.log["player"] = player;
    return r;
}

}  // namespace services
