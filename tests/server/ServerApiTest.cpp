// The main path of every endpoint, spoken over HTTP to the server running on a fresh database.
#include "ServerTestKit.h"

#include "Encoding.h"

namespace server_tests {
namespace {

using nlohmann::json;

// Save data travels as base64 text inside the JSON bodies, so the tests encode both what they send
// and what they expect, and compare the encoded forms without decoding an answer.
std::string B64(const std::string& text) { return services::Base64Encode(services::Bytes(text.begin(), text.end())); }

constexpr const char* kBronze = "regolith.achievement.tank_killer_bronze";                    // incremental, 10 steps
constexpr const char* kMapClassic = "regolith.achievement.mission_completed_on_map_classic";  // standard
// The one board these tests report scores to; the check that the other boards have no players
// depends on that.
constexpr const char* kBoard = "regolith.leaderboard.map_classic";

// Adds nothing to its base: it gives these tests a suite name of their own while client_, server_
// and db_ come from ServerTest.
class ServerApiTest : public ServerTest {};

TEST_F(ServerApiTest, HealthAnswersWithTheSchemaVersion) {
    HttpAnswer a = client_->Get("/v1/health");
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.json["status"], "ok");
    // Pinned to the exact number, so a new schema version on the server has to be raised here too.
    EXPECT_EQ(a.json["schema"], 6);
}

TEST_F(ServerApiTest, ANewPlayerGetsAnIdAndATokenAndOnlyAHashOfTheSecretIsKept) {
    HttpAnswer a = client_->Send("POST", "/v1/players", R"({"name":"Ann"})", {"Content-Type: application/json"});
    ASSERT_EQ(a.status, 201) << a.body;
    const std::string player = a.json["player"];
    const std::string token = a.json["token"];
    EXPECT_EQ(a.json["name"], "Ann");
    // rfind with position 0 can only match at the very start, which makes this a "starts with"
    // test. A token is the player id, a colon and the secret: for player "ab" and token "ab:xyz"
    // the match is at 0 and substr(3) gives "xyz".
    ASSERT_EQ(token.rfind(player + ":", 0), 0u) << token;
    const std::string secret = token.substr(player.size() + 1);

    auto rows = Query(
        db_, "SELECT encode(salt, 'hex'), encode(hash, 'hex') FROM credentials WHERE player_id = '" + player + "'");
    ASSERT_EQ(rows.size(), 1u);
    // Hex writes two digits for a byte, hence 32 characters.
    EXPECT_EQ(rows[0][0].size(), 32u);  // 16 bytes of salt
    // position() gives 0 when the text is not found, so this counts the rows whose salt and hash,
    // joined as hex, contain the secret as the client received it.
    auto dump = Query(db_, "SELECT count(*) FROM credentials WHERE position('" + secret +
                               "' IN encode(salt, 'hex') || encode(hash, 'hex')) > 0");
    EXPECT_EQ(dump[0][0], "0") << "the secret itself is stored";

    // The player was created without a token; from here on the client identifies itself with the
    // one it was given.
    client_->SetToken(token);
    HttpAnswer me = client_->Get("/v1/players/me");
    ASSERT_EQ(me.status, 200) << me.body;
    EXPECT_EQ(me.json["player"], player);
    EXPECT_EQ(me.json["name"], "Ann");
    // Creating the player already counts as the first installation; linking a device raises the
    // number to 2.
    EXPECT_EQ(me.json["installations"], 1);

    HttpAnswer renamed = client_->Put("/v1/players/me", {{"name", "Ann B."}});
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    // Reads the name back with a new request, so a server that only echoed the new name without
    // storing it would fail.
    EXPECT_EQ(client_->Get("/v1/players/me").json["name"], "Ann B.");
}

TEST_F(ServerApiTest, ALinkCodeGivesASecondInstallationTheSamePlayerOnce) {
    TestPlayer ann;
    auto phone = NewPlayerClient("Ann", &ann);
    // Stored before the link, so that the tablet later has something to read that belongs to this
    // player. Version 0 says that no save exists yet.
    ASSERT_EQ(phone->Put("/v1/saves/Regolith", {{"version", 0}, {"data", B64("phone progress")}}).status, 200);

    HttpAnswer code = phone->Post("/v1/link-codes", json::object());
    ASSERT_EQ(code.status, 201) << code.body;
    EXPECT_EQ(code.json["expiresInSeconds"], 600);
    const std::string typed = code.json["code"];
    // Eight characters and the dash.
    ASSERT_EQ(typed.size(), 9u) << typed;  // XXXX-XXXX

    HttpClient tablet(server_->Url());
    // Typed in lower case and without the dash, as a person might.
    std::string loose;
    // A code such as "AB12-CD34" is sent as "ab12cd34"; the server has to bring both spellings to
    // the same code.
    for (char c : typed)
        if (c != '-') loose += static_cast<char>(std::tolower(c));
    // The tablet has no token yet: the code alone tells the server which player it joins.
    HttpAnswer linked =
        tablet.Send("POST", "/v1/link", json{{"code", loose}}.dump(), {"Content-Type: application/json"});
    ASSERT_EQ(linked.status, 200) << linked.body;
    EXPECT_EQ(linked.json["player"], ann.id);
    // Each installation gets a token of its own for the same player, which is why the credentials
    // table holds two rows at the end.
    EXPECT_NE(linked.json["token"], ann.token);
    tablet.SetToken(linked.json["token"]);
    HttpAnswer save = tablet.Get("/v1/saves/Regolith");
    ASSERT_EQ(save.status, 200);
    EXPECT_EQ(save.json["data"], B64("phone progress"));
    EXPECT_EQ(tablet.Get("/v1/players/me").json["installations"], 2);
    // Both installations stay signed in.
    EXPECT_EQ(phone->Get("/v1/players/me").status, 200);

    // The second use sends the code exactly as it was issued, so the 404 comes from the code being
    // spent and not from its spelling.
    HttpClient third(server_->Url());
    HttpAnswer again = third.Send("POST", "/v1/link", json{{"code", typed}}.dump(), {"Content-Type: application/json"});
    EXPECT_EQ(again.status, 404) << again.body;
    // The refused link must leave no credential behind: one row for the phone, one for the tablet.
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM credentials")[0][0], "2");
}

TEST_F(ServerApiTest, ALinkCodeExpiresAfterItsTime) {
    auto phone = NewPlayerClient("Ann");
    const std::string code = phone->Post("/v1/link-codes", json::object()).json["code"];
    // Subtracting the two columns gives the lifetime the server stored, whatever the clock says
    // now; round() drops fractions so that the text compares as "600".
    auto expiry = Query(db_, "SELECT round(extract(epoch FROM expires_at - created_at)) FROM link_codes");
    ASSERT_EQ(expiry.size(), 1u);
    EXPECT_EQ(expiry[0][0], "600");
    // Moves the end into the past instead of waiting ten minutes. No WHERE is needed, as the check
    // above found a single code in the table.
    Query(db_, "UPDATE link_codes SET expires_at = now() - interval '1 second'");
    HttpClient tablet(server_->Url());
    HttpAnswer late = tablet.Send("POST", "/v1/link", json{{"code", code}}.dump(), {"Content-Type: application/json"});
    EXPECT_EQ(late.status, 404) << late.body;
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM credentials")[0][0], "1");
}

TEST_F(ServerApiTest, SavesCommitByVersionAndAStaleCommitGetsTheWinner) {
    auto phone = NewPlayerClient("Ann");
    HttpAnswer none = phone->Get("/v1/saves/Regolith");
    EXPECT_EQ(none.status, 404);
    // Even the 404 carries a version: 0 is the number the first commit has to send.
    EXPECT_EQ(none.json["version"], 0);

    // A commit names the version it was based on, and an accepted one makes the next: 0 becomes 1
    // here, and 1 becomes 2 below.
    HttpAnswer first = phone->Put("/v1/saves/Regolith", {{"version", 0},
                                                         {"data", B64("{\"updated\":1}")},
                                                         {"description", "Level 1"},
                                                         {"playedTimeMs", 6000},
                                                         {"writer", "phone"}});
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json["version"], 1);
    EXPECT_EQ(first.json["writer"], "phone");
    HttpAnswer second = phone->Put("/v1/saves/Regolith", {{"version", 1}, {"data", B64("{\"updated\":2}")}});
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(second.json["version"], 2);
    EXPECT_EQ(second.json["description"], "Level 1") << "a commit without a description keeps the one stored";
    EXPECT_EQ(second.json["playedTimeMs"], 6000);

    // Another installation read version 1 and commits on it: refused, told version 2 and its data.
    HttpAnswer stale = phone->Put("/v1/saves/Regolith", {{"version", 1}, {"data", B64("{\"updated\":9}")}});
    ASSERT_EQ(stale.status, 409) << stale.body;
    EXPECT_EQ(stale.json["error"], "stale_version");
    EXPECT_EQ(stale.json["current"]["version"], 2);
    // The refused data has the higher "updated" value, 9 against 2, yet it loses: the version in
    // the request decides, not what the data says. The answer brings the stored data along, so a
    // client can merge without another read.
    EXPECT_EQ(stale.json["current"]["data"], B64("{\"updated\":2}"));

    HttpAnswer read = phone->Get("/v1/saves/Regolith");
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.json["version"], 2);
    EXPECT_EQ(read.json["data"], B64("{\"updated\":2}"));
    // A time given in seconds would be about a thousand times smaller, so this bound also catches
    // a wrong unit.
    EXPECT_GT(read.json["modifiedMs"].get<std::int64_t>(), 1600000000000);

    // Empty data is a valid save and is listed with 0 bytes. The checks below expect it ahead of
    // Regolith although it was created later.
    ASSERT_EQ(phone->Put("/v1/saves/Other", {{"version", 0}, {"data", ""}}).status, 200);
    HttpAnswer list = phone->Get("/v1/saves");
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.json["saves"].size(), 2u);
    EXPECT_EQ(list.json["saves"][0]["name"], "Other");
    EXPECT_EQ(list.json["saves"][0]["bytes"], 0);
    EXPECT_EQ(list.json["saves"][1]["name"], "Regolith");
    EXPECT_EQ(list.json["saves"][1]["version"], 2);
}

TEST_F(ServerApiTest, TheHistoryKeepsTheLastTwentyVersions) {
    auto phone = NewPlayerClient("Ann");
    for (int v = 0; v < 25; ++v) {
        // The data is named after the version the commit produces, not the one it is based on: v =
        // 0 stores "v1" as version 1, and v = 24 stores "v25" as version 25.
        HttpAnswer a = phone->Put("/v1/saves/Regolith", {{"version", v}, {"data", B64("v" + std::to_string(v + 1))}});
        ASSERT_EQ(a.status, 200) << a.body;
    }
    HttpAnswer h = phone->Get("/v1/saves/Regolith/history");
    ASSERT_EQ(h.status, 200) << h.body;
    ASSERT_EQ(h.json["versions"].size(), 20u);
    // Of 25 versions the first five are gone, so the oldest one kept is 6; the list runs from
    // oldest to newest.
    EXPECT_EQ(h.json["versions"][0]["version"], 6);
    EXPECT_EQ(h.json["versions"][0]["data"], B64("v6"));
    EXPECT_EQ(h.json["versions"][19]["version"], 25);
    EXPECT_EQ(h.json["versions"][19]["data"], B64("v25"));
    // A save that was never written is an error here, not an empty history.
    EXPECT_EQ(phone->Get("/v1/saves/Nothing/history").status, 404);
}

TEST_F(ServerApiTest, AchievementsUnlockAndCountStepsToTheirTotal) {
    auto phone = NewPlayerClient("Ann");
    HttpAnswer list = phone->Get("/v1/achievements");
    ASSERT_EQ(list.status, 200);
    // A new player sees the whole catalogue with no progress, so this count changes whenever an
    // achievement is added or removed.
    ASSERT_EQ(list.json["achievements"].size(), 22u);
    EXPECT_EQ(
        list.json["achievements"][0],
        (json{{"id", kBronze}, {"incremental", true}, {"unlocked", false}, {"currentSteps", 0}, {"totalSteps", 10}}));

    // Increment adds while raise sets a minimum. The steps go 0 + 4 = 4, then max(4, 3) = 4, then
    // max(4, 8) = 8, and finally 8 + 5 = 13, which is cut to 10 and unlocks the achievement
    // without an unlock call.
    HttpAnswer inc = phone->Post(std::string("/v1/achievements/") + kBronze + "/increment", {{"steps", 4}});
    ASSERT_EQ(inc.status, 200) << inc.body;
    EXPECT_EQ(inc.json["currentSteps"], 4);
    EXPECT_EQ(inc.json["unlocked"], false);
    HttpAnswer raised = phone->Post(std::string("/v1/achievements/") + kBronze + "/raise", {{"steps", 3}});
    EXPECT_EQ(raised.json["currentSteps"], 4) << "raising never lowers";
    raised = phone->Post(std::string("/v1/achievements/") + kBronze + "/raise", {{"steps", 8}});
    EXPECT_EQ(raised.json["currentSteps"], 8);
    inc = phone->Post(std::string("/v1/achievements/") + kBronze + "/increment", {{"steps", 5}});
    EXPECT_EQ(inc.json["currentSteps"], 10) << "capped at the total";
    EXPECT_EQ(inc.json["unlocked"], true);

    HttpAnswer unlocked = phone->Post(std::string("/v1/achievements/") + kMapClassic + "/unlock", json::object());
    ASSERT_EQ(unlocked.status, 200) << unlocked.body;
    // Comparing the whole object also proves that a standard achievement carries no step fields.
    EXPECT_EQ(unlocked.json, (json{{"id", kMapClassic}, {"incremental", false}, {"unlocked", true}}));

    list = phone->Get("/v1/achievements");
    int unlockedCount = 0;
    for (const auto& a : list.json["achievements"]) unlockedCount += a["unlocked"].get<bool>();
    // One unlocked by reaching its steps, the other directly.
    EXPECT_EQ(unlockedCount, 2);
    // Another player has none of them.
    auto other = NewPlayerClient("Bob");
    // Kept in a variable because the loop refers into its json; before C++23, looping straight
    // over the call's result would leave a reference into a destroyed temporary.
    const HttpAnswer others = other->Get("/v1/achievements");
    for (const auto& a : others.json["achievements"]) EXPECT_FALSE(a["unlocked"].get<bool>());
}

TEST_F(ServerApiTest, LeaderboardsKeepTheBestScoreAndRankEqualScoresTogether) {
    struct Entry {
        const char* name;
        std::vector<std::int64_t> scores;
    };
    // Expected ranks are Bob 1, Ann and Cy 2, Di 4: a tie shares a rank and the next one is
    // skipped. The clients are created in this order, so clients[0] is Ann and clients[3] is Di.
    const std::vector<Entry> entries = {
        {"Ann", {500, 1200, 900}},  // best 1200
        {"Bob", {1500}},
        {"Cy", {1200}},  // ties Ann, later
        {"Di", {100}},
    };
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (const Entry& e : entries) {
        clients.push_back(NewPlayerClient(e.name));
        for (std::int64_t s : e.scores) {
            HttpAnswer a = clients.back()->Post(std::string("/v1/leaderboards/") + kBoard + "/scores", {{"score", s}});
            ASSERT_EQ(a.status, 200) << a.body;
        }
    }
    HttpAnswer worse = clients[0]->Post(std::string("/v1/leaderboards/") + kBoard + "/scores", {{"score", 10}});
    // A worse score is no error: the answer gives the best score kept, not the 10 just sent.
    EXPECT_EQ(worse.json, (json{{"leaderboard", kBoard}, {"score", 1200}, {"improved", false}}));

    HttpAnswer board = clients[0]->Get(std::string("/v1/leaderboards/") + kBoard + "?top=3");
    ASSERT_EQ(board.status, 200) << board.body;
    // Counts everybody with a score, so it stays 4 although top=3 cuts Di from the list.
    EXPECT_EQ(board.json["players"], 4);
    const json top = board.json["top"];
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], (json{{"rank", 1}, {"name", "Bob"}, {"score", 1500}, {"you", false}}));
    EXPECT_EQ(top[1], (json{{"rank", 2}, {"name", "Ann"}, {"score", 1200}, {"you", true}}));
    EXPECT_EQ(top[2], (json{{"rank", 2}, {"name", "Cy"}, {"score", 1200}, {"you", false}}));
    EXPECT_EQ(board.json["mine"], (json{{"rank", 2}, {"name", "Ann"}, {"score", 1200}}));

    // With top=0 the list is empty, but the caller's own rank is still worked out.
    HttpAnswer di = clients[3]->Get(std::string("/v1/leaderboards/") + kBoard + "?top=0");
    EXPECT_TRUE(di.json["top"].empty());
    EXPECT_EQ(di.json["mine"]["rank"], 4);

    auto newcomer = NewPlayerClient("Ed");
    HttpAnswer all = newcomer->Get("/v1/leaderboards?top=1");
    ASSERT_EQ(all.status, 200);
    ASSERT_EQ(all.json["leaderboards"].size(), 18u);
    for (const auto& b : all.json["leaderboards"]) {
        // Ed has reported nothing, so his entry is null rather than a rank or a zero score.
        EXPECT_TRUE(b["mine"].is_null());
        if (b["leaderboard"] == kBoard) {
            EXPECT_EQ(b["top"][0]["name"], "Bob");
        } else {
            EXPECT_EQ(b["players"], 0);
        }
    }
}

// Ranks come from a histogram of each board's scores: they must agree with counting the players
// above, at every bucket's edges and for scores that move from one bucket to another.
TEST_F(ServerApiTest, ARankCountsEveryPlayerAboveOverTheWholeScoreRange) {
    // Each inner list is one player's reports in the order they are sent. The two players at 256,
    // and the last one tying with the lone 513, check that equal scores share a rank.
    const std::vector<std::vector<std::int64_t>> reports = {
        {0},        {1},   {255},   {256},   {256},      {257},       {511},
        {512},      {513}, {70000}, {70001}, {99999999}, {100000000}, {300, 600, 100000},  // climbs over buckets
        {300, 301},                                                                        // climbs inside one
        {513, 512},  // a worse score changes nothing
    };
    std::vector<std::unique_ptr<HttpClient>> clients;
    std::vector<std::int64_t> best;
    for (size_t i = 0; i < reports.size(); ++i) {
        clients.push_back(NewPlayerClient("P" + std::to_string(i)));
        for (std::int64_t score : reports[i])
            ASSERT_EQ(
                clients.back()->Post(std::string("/v1/leaderboards/") + kBoard + "/scores", {{"score", score}}).status,
                200);
        best.push_back(*std::max_element(reports[i].begin(), reports[i].end()));
    }
    // Ranks are read only after every report is in, since a later score can still push a player
    // down.
    for (size_t i = 0; i < clients.size(); ++i) {
        HttpAnswer a = clients[i]->Get(std::string("/v1/leaderboards/") + kBoard + "?top=0");
        ASSERT_EQ(a.status, 200) << a.body;
        // Strictly greater, so ties do not count against each other. For 256, five of the 16 bests
        // are not above it (0, 1, 255 and both 256s), which leaves 11 above and rank 12.
        const auto above = std::count_if(best.begin(), best.end(), [&](std::int64_t b) { return b > best[i]; });
        EXPECT_EQ(a.json["mine"]["score"], best[i]);
        EXPECT_EQ(a.json["mine"]["rank"], above + 1) << "score " << best[i];
        EXPECT_EQ(a.json["players"], static_cast<int>(best.size()));
    }
    auto histogram = Query(db_, "SELECT sum(players), min(players) FROM score_buckets");
    // A player must be counted once however often the score climbs: the one reporting 300, 600 and
    // 100000 has to leave the old bucket on entering the new, or the sum would exceed the number
    // of players.
    EXPECT_EQ(histogram[0][0], std::to_string(best.size()));
    EXPECT_GE(std::stoll(histogram[0][1]), 0);
    // Each bucket's count is its scores' count.
    auto mismatched =
        Query(db_,
              "SELECT b.bucket FROM score_buckets b LEFT JOIN (SELECT score_bucket(score) AS bucket, "
              "count(*) AS n FROM scores GROUP BY 1) s USING (bucket) WHERE b.players <> coalesce(s.n, 0)");
    // The left join keeps buckets that no score is in any more, and coalesce makes their count 0,
    // so an emptied bucket passes with 0 players. A bucket whose row is absent would not show up
    // here, but the sum above would then fall short.
    EXPECT_TRUE(mismatched.empty());
    // Buckets follow the scores' order.
    auto order =
        Query(db_, "SELECT bool_and(score_bucket(s) <= score_bucket(s + 1)) FROM generate_series(-70000, 70000) s");
    // Comparing each score with the next is enough to prove the order over the whole series,
    // including the step from negative to positive.
    EXPECT_EQ(order[0][0], "t");
    auto edges = Query(db_,
                       "SELECT score_bucket(255), score_bucket(256), score_bucket(511), score_bucket(512), "
                       "score_bucket(-1), score_bucket(9223372036854775807) < score_bucket(-9223372036854775808)");
    // Pins the mapping itself: 255 and 256 fall apart, as do 511 and 512, and -1 comes below them.
    // The final "f" says that the largest 64-bit score is not placed below the smallest. The table
    // stores these bucket numbers, so a changed mapping would no longer fit rows already written.
    EXPECT_EQ(edges[0], (std::vector<std::string>{"16639", "16640", "16895", "16896", "16383", "f"}));
}

TEST_F(ServerApiTest, EveryRequestWritesOneJsonLogLine) {
    auto phone = NewPlayerClient("Ann");
    // The id sent by the client comes back in the answer and marks the log line, which is how the
    // test finds its own request among the others. No save exists, so a request that ends in 404
    // is shown to be logged too.
    HttpAnswer a = phone->Send("GET", "/v1/saves/Regolith", "", {"X-Request-Id: trace-42"});
    EXPECT_EQ(a.headers["x-request-id"], "trace-42");
    // The line may arrive after the HTTP answer, hence the wait. value() with a default lets lines
    // without an id pass by instead of throwing.
    ASSERT_TRUE(
        server_->WaitForLine([](const json& l) { return l.value("id", "") == "trace-42"; }, std::chrono::seconds(5)));
    for (const json& line : server_->Lines()) {
        // Checked before the id filter, so it holds for each line the server has printed so far,
        // not just for the traced request.
        ASSERT_FALSE(line.contains("text")) << "not a JSON line: " << line;
        if (line.value("id", "") != "trace-42") continue;
        EXPECT_EQ(line["event"], "request");
        EXPECT_EQ(line["method"], "GET");
        EXPECT_EQ(line["path"], "/v1/saves/Regolith");
        EXPECT_EQ(line["status"], 404);
        EXPECT_TRUE(line.contains("ms"));
        EXPECT_TRUE(line.contains("time"));
        EXPECT_EQ(line["player"].get<std::string>().size(), 32u);
    }
}

}  // namespace
}  // namespace server_tests
