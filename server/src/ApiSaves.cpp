// Saved games: by name, per player, with a version that every commit raises by one. A commit
// names the version it was read at; when another installation committed since, it is refused
// with 409 and the version that won, so the client can merge and try again. The last
// kHistoryVersions commits are kept.
#include "Api.h"
#include "JsonBody.h"

namespace services {
namespace {

// The version just committed is one of these, since PutSave copies it into the history as well.
constexpr int kHistoryVersions = 20;

// The order is a contract with SaveJson, which reads these columns by index 0 to 5: move one and
// the other must follow. The time is turned from seconds into whole milliseconds, so 1.5 s after
// the epoch reads 1500.
#define SAVE_COLUMNS "version, data, description, played_ms, (extract(epoch FROM modified_at) * 1000)::bigint, writer"

constexpr Sql kGetSave{"get_save", "SELECT " SAVE_COLUMNS " FROM saves WHERE player_id = $1 AND name = $2"};
// Sends the size of the data, not the data, so a list stays small however large the saves are. Its
// column order is its own and is read by ListSaves, not by SaveJson.
constexpr Sql kListSaves{"list_saves",
                         "SELECT name, version, octet_length(data), (extract(epoch FROM modified_at) * 1000)::bigint, "
                         "writer FROM saves WHERE player_id = $1 ORDER BY name"};
// Inserts at version 1. When the name exists already, DO NOTHING also returns no row, which is how
// PutSave learns that the commit lost. Fields left out become an empty text or 0.
constexpr Sql kCreateSave{
    "create_save",
    "INSERT INTO saves(player_id, name, version, data, description, played_ms, modified_at, writer) "
    "VALUES($1, $2, 1, $3::bytea, coalesce($4::text, ''), coalesce($5::bigint, 0), now(), coalesce($6::text, '')) "
    "ON CONFLICT(player_id, name) DO NOTHING RETURNING " SAVE_COLUMNS};
// The version in the WHERE clause is the whole conflict check. With the save at 3, two commits
// naming 3 may arrive: the first makes it 4, the second then matches no row. Fields left out
// arrive as null and keep their stored value, unlike in kCreateSave.
constexpr Sql kUpdateSave{"update_save",
                          "UPDATE saves SET version = version + 1, data = $4::bytea, "
                          "description = coalesce($5::text, description), played_ms = coalesce($6::bigint, played_ms), "
                          "modified_at = now(), writer = coalesce($7::text, writer) "
                          "WHERE player_id = $1 AND name = $2 AND version = $3::bigint RETURNING " SAVE_COLUMNS};
// Copies the row as it stands in saves, so it has to run after the write whose version it is to
// keep.
constexpr Sql kKeepVersion{"keep_version",
                           "INSERT INTO save_history(player_id, name, version, data, description, played_ms, "
                           "modified_at, writer) SELECT player_id, name, version, data, description, played_ms, "
                           "modified_at, writer FROM saves WHERE player_id = $1 AND name = $2"};
constexpr Sql kTrimHistory{"trim_history",
                           "DELETE FROM save_history WHERE player_id = $1 AND name = $2 AND version <= $3::bigint"};
// Oldest first, so the last entry is the newest commit. It selects the same columns as a read of
// the save itself, which lets SaveJson serve both.
constexpr Sql kHistory{"history",
                       "SELECT " SAVE_COLUMNS " FROM save_history WHERE player_id = $1 AND name = $2 ORDER BY version"};

#undef SAVE_COLUMNS

// The caller must pass a row of SAVE_COLUMNS. The name is not among them and comes from the
// request. The data is bytes in the table and base64 in JSON, the same form PutSave takes.
nlohmann::json SaveJson(const std::string& name, const PgResult& r, int row) {
    return {{"name", name},
            {"version", r.Int(row, 0)},
            {"data", Base64Encode(r.Blob(row, 1))},
            {"description", r.Text(row, 2)},
            {"playedTimeMs", r.Int(row, 3)},
            {"modifiedMs", r.Int(row, 4)},
            {"writer", r.Text(row, 5)}};
}

// Returns a reference into params, not a copy, so it is good only as long as the call's params
// are. NameProblem gives an empty string for a valid name, else the end of the error sentence.
const std::string& SaveName(const std::vector<std::string>& params) {
    if (const std::string problem = NameProblem(params[0], kSaveNameBytes); !problem.empty())
        throw HttpError(400, "invalid_name", "the save name " + problem);
    return params[0];
}

}  // namespace

Response Api::ListSaves(Call& call) {
    PgResult r = call.db.Run(kListSaves, {Param::Text(call.player)});
    // Made an array explicitly, so a player with no saves gets [] and not null.
    nlohmann::json saves = nlohmann::json::array();
    for (int i = 0; i < r.Rows(); ++i) {
        saves.push_back({{"name", r.Text(i, 0)},
                         {"version", r.Int(i, 1)},
                         {"bytes", r.Int(i, 2)},
                         {"modifiedMs", r.Int(i, 3)},
                         {"writer", r.Text(i, 4)}});
    }
    return Response::Json(200, {{"saves", saves}});
}

Response Api::GetSave(Call& call) {
    const std::string& name = SaveName(call.params);
    PgResult r = call.db.Run(kGetSave, {Param::Text(call.player), Param::Text(name)});
    if (r.Rows() == 0) {
        // Version 0 is what a first commit names.
        Response none =
            Response::Json(404, {{"error", "no_save"}, {"message", "there is no save of that name"}, {"version", 0}});
        none.log["error"] = "no_save";
        return none;
    }
    return Response::Json(200, SaveJson(name, r, 0));
}

Response Api::PutSave(Call& call) {
    const std::string& name = SaveName(call.params);
    const nlohmann::json body = ParseJsonObject(call.req.body);
    Fields fields(body);
    // The top value is left out because a commit adds one to the version, and INT64_MAX + 1 would
    // not fit a bigint.
    const std::int64_t version = fields.Int("version", 0, INT64_MAX - 1);
    const std::string encoded = fields.String("data", SIZE_MAX);
    const auto description = fields.OptionalString("description", 1000);
    const auto playedTimeMs = fields.OptionalInt("playedTimeMs", 0, INT64_MAX);
    const auto writer = fields.OptionalName("writer", kSaveNameBytes);
    fields.Done();
    // Decoded before any statement runs, so bad base64 changes nothing.
    const auto data = Base64Decode(encoded);
    if (!data) throw HttpError(400, "invalid_body", "\"data\" is not standard base64 (with padding)");

    const Param player = Param::Text(call.player);
    const Param saveName = Param::Text(name);
    // The two statements number their parameters differently: the update has the version as $3,
    // which moves data and the optional fields up by one.
    PgResult written =
        version == 0
            ? call.db.Run(kCreateSave, {player, saveName, Param::Blob(*data), Param::Maybe(description),
                                        Param::Maybe(playedTimeMs), Param::Maybe(writer)})
            : call.db.Run(kUpdateSave, {player, saveName, Param::Int(version), Param::Blob(*data),
                                        Param::Maybe(description), Param::Maybe(playedTimeMs), Param::Maybe(writer)});
    if (written.Rows() == 0) {
        // Another commit came first (or the save the client knew is gone): answer what is stored.
        PgResult current = call.db.Run(kGetSave, {player, saveName});
        // If the save is gone, version 0 is answered. A client that naming 5 hit this can send 0
        // next and so create the save anew.
        nlohmann::json stored = current.Rows() > 0 ? SaveJson(name, current, 0)
                                                   : nlohmann::json{{"name", name}, {"version", 0}, {"data", ""}};
        Response r = Response::Json(
            409, {{"error", "stale_version"},
                  {"message", "the save is at version " + std::to_string(stored["version"].get<std::int64_t>()) +
                                  ", not " + std::to_string(version)},
                  {"current", stored}});
        r.log["error"] = "stale_version";
        return r;
    }
    // The version this commit made: 1 for a new save, else the named version plus one.
    const std::int64_t now = written.Int(0, 0);
    call.db.Run(kKeepVersion, {player, saveName});
    // Deletes up to and including this version. At version 25 that is 5, leaving 6 to 25, twenty
    // in all; at version 3 it is -17 and nothing goes.
    call.db.Run(kTrimHistory, {player, saveName, Param::Int(now - kHistoryVersions)});
    return Response::Json(200, SaveJson(name, written, 0));
}

Response Api::SaveHistory(Call& call) {
    const std::string& name = SaveName(call.params);
    PgResult r = call.db.Run(kHistory, {Param::Text(call.player), Param::Text(name)});
    // A commit puts its version into the history too, so an empty history is answered like a
    // missing save.
    if (r.Rows() == 0) throw HttpError(404, "no_save", "there is no save of that name");
    nlohmann::json versions = nlohmann::json::array();
    for (int i = 0; i < r.Rows(); ++i) versions.push_back(SaveJson(name, r, i));
    return Response::Json(200, {{"name", name}, {"versions", versions}});
}

}  // namespace services
