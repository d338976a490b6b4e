// Bad requests: each answers its status with a clear error, and nothing it asked for is stored.
#include "ServerTestKit.h"

#include "Encoding.h"

#include <atomic>

namespace server_tests {
namespace {

using nlohmann::json;

std::string B64(const std::string& text) { return services::Base64Encode(services::Bytes(text.begin(), text.end())); }

constexpr const char* kBronze = "regolith.achievement.tank_killer_bronze";      // incremental, 10 steps
constexpr const char* kPlatinum = "regolith.achievement.tank_killer_platinum";  // incremental, 1000 steps
// Not incremental, so an increment on it is answered 422.
constexpr const char* kMapClassic = "regolith.achievement.mission_completed_on_map_classic";
// Its scores run from 0 to 100000000, both ends included, as the score test below relies on.
constexpr const char* kBoard = "regolith.leaderboard.map_classic";

// Each test starts with Ann signed in and her save "Regolith" at version 1. The refusal tests send
// their bad requests against that state, then check that it has not moved.
class ServerRefusalTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure()) return;
        phone_ = NewPlayerClient("Ann", &ann_);
        // Version 0 says that no save exists yet; the commit makes it version 1. Tests that want a
        // commit to get past the version check therefore send 1.
        ASSERT_EQ(phone_->Put("/v1/saves/Regolith", {{"version", 0}, {"data", B64("kept")}}).status, 200);
    }
    // The save is still what SetUp committed.
    void ExpectSaveUntouched() {
        HttpAnswer a = phone_->Get("/v1/saves/Regolith");
        EXPECT_EQ(a.json["version"], 1) << a.body;
        EXPECT_EQ(a.json["data"], B64("kept"));
        // One history row shows that no further commit was kept, even one that stored the same
        // data again.
        EXPECT_EQ(Query(db_, "SELECT count(*) FROM save_history WHERE player_id = '" + ann_.id + "'")[0][0], "1");
    }
    std::unique_ptr<HttpClient> phone_;
    TestPlayer ann_;
};

// A token is a 32-character player id, a colon and a 64-character secret, so substr(33) is the
// secret and substr(33, 63) the secret without its last character. Each case spoils one part of
// the header, and each is tried on a write and on a read.
TEST_F(ServerRefusalTest, NoTokenOrAWrongOneIs401) {
    const std::string otherSecret(64, 'a');
    const std::vector<std::string> cases = {
        "",                                                                             // no header at all
        "Authorization: Basic YW5uOnNlY3JldA==",                                        // another scheme
        "Authorization: Bearer",                                                        // no token
        "Authorization: Bearer " + ann_.id,                                             // no secret
        "Authorization: Bearer " + ann_.id + ":" + otherSecret,                         // a wrong secret
        "Authorization: Bearer " + ann_.id + ":" + ann_.token.substr(33, 63),           // a secret cut short
        "Authorization: Bearer " + std::string(32, 'b') + ":" + ann_.token.substr(33),  // another player's id
        "Authorization: Bearer " + ann_.token + "' OR '1'='1",
    };
    HttpClient anonymous(server_->Url());
    for (const std::string& header : cases) {
        // The commit is otherwise good: it names the current version and has a new key. Only the
        // authorization is left to refuse it, and a server that let it through would change the
        // save.
        std::vector<std::string> headers = {"Content-Type: application/json", "Idempotency-Key: " + NewKey()};
        if (!header.empty()) headers.push_back(header);
        HttpAnswer put =
            anonymous.Send("PUT", "/v1/saves/Regolith", json{{"version", 1}, {"data", B64("stolen")}}.dump(), headers);
        EXPECT_EQ(put.status, 401) << header << ": " << put.body;
        EXPECT_EQ(put.json["error"], "unauthorized") << header;
        EXPECT_EQ(put.headers["www-authenticate"], "Bearer");
        HttpAnswer get = anonymous.Send("GET", "/v1/achievements", "",
                                        header.empty() ? std::vector<std::string>{} : std::vector<std::string>{header});
        EXPECT_EQ(get.status, 401) << header;
    }
    ExpectSaveUntouched();
}

// Bob is answered 404, the same as for a save that does not exist, so the answer does not tell him
// that Ann has one by that name.
TEST_F(ServerRefusalTest, AnotherPlayersSaveIsNotFound) {
    auto bob = NewPlayerClient("Bob");
    HttpAnswer read = bob->Get("/v1/saves/Regolith");
    EXPECT_EQ(read.status, 404) << read.body;
    EXPECT_FALSE(read.json.contains("data"));
    EXPECT_EQ(bob->Get("/v1/saves/Regolith/history").status, 404);
    EXPECT_TRUE(bob->Get("/v1/saves").json["saves"].empty());
    // Bob's commit of that name makes his own save; Ann's stays hers.
    HttpAnswer own = bob->Put("/v1/saves/Regolith", {{"version", 0}, {"data", B64("bob's")}});
    EXPECT_EQ(own.status, 200) << own.body;
    ExpectSaveUntouched();
    // Bob's own save is at version 1 now, so a second commit on 0 is stale. The 409 carries the
    // current save, which must be his and not Ann's.
    HttpAnswer stale = bob->Put("/v1/saves/Regolith", {{"version", 0}, {"data", B64("again")}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.json["current"]["data"], B64("bob's"));
}

TEST_F(ServerRefusalTest, ABodyOverTheLimitIs413) {
    // 1,400,000 characters of data, well above the limit of 1 MiB (1,048,576 bytes).
    const std::string big = json{{"version", 1}, {"data", std::string(1400000, 'A')}}.dump();
    // Announced by Content-Length: refused before it is read.
    HttpAnswer sized = phone_->Send("PUT", "/v1/saves/Regolith", big,
                                    {"Content-Type: application/json", "Idempotency-Key: " + NewKey()});
    EXPECT_EQ(sized.status, 413) << sized.body << sized.error;
    EXPECT_EQ(sized.json["error"], "body_too_large");
    // Sent in chunks, with no length up front: refused once it passes the limit.
    HttpAnswer chunked =
        phone_->Send("PUT", "/v1/saves/Regolith", big,
                     {"Content-Type: application/json", "Idempotency-Key: " + NewKey(), "Transfer-Encoding: chunked"});
    EXPECT_EQ(chunked.status, 413) << chunked.body << chunked.error;
    // Both refused bodies named version 1, the current one, so either would have been stored if it
    // had been let through.
    ExpectSaveUntouched();
    // Just under the limit is taken.
    const std::string fits = json{{"version", 1}, {"data", B64(std::string(700000, 'x'))}}.dump();
    // 700,000 bytes become 933,336 characters of base64, which with the JSON around them stay
    // below 1,048,576. The check guards the test's own input: a body over the limit would prove
    // nothing here.
    ASSERT_LT(fits.size(), 1u << 20);
    EXPECT_EQ(phone_
                  ->Send("PUT", "/v1/saves/Regolith", fits,
                         {"Content-Type: application/json", "Idempotency-Key: " + NewKey()})
                  .status,
              200);
}

TEST_F(ServerRefusalTest, MalformedOrInvalidBodiesAre400WithTheReason) {
    struct Case {
        const char* body;
        const char* error;
        const char* says;  // part of the message
    };
    // Two errors are told apart. malformed_json is for text that cannot be taken as JSON at all,
    // which includes broken UTF-8, a lone surrogate and too deep nesting; invalid_body is for JSON
    // that parses but has a wrong, missing or unknown field. An escaped NUL is legal JSON, so it
    // falls under the second.
    const std::vector<Case> cases = {
        {"{", "malformed_json", "not valid JSON"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\"", "malformed_json", "not valid JSON"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\"} trailing", "malformed_json", "not valid JSON"},
        {"[1, 2]", "invalid_body", "JSON object"},
        {"\"text\"", "invalid_body", "JSON object"},
        {"{\"data\": \"a2VwdA==\"}", "invalid_body", "\"version\" is missing"},
        {"{\"version\": 1}", "invalid_body", "\"data\" is missing"},
        {"{\"version\": \"1\", \"data\": \"a2VwdA==\"}", "invalid_body", "\"version\" must be a whole number"},
        {"{\"version\": 1.5, \"data\": \"a2VwdA==\"}", "invalid_body", "\"version\" must be a whole number"},
        {"{\"version\": -1, \"data\": \"a2VwdA==\"}", "invalid_body", "\"version\" must be from 0"},
        {"{\"version\": 99999999999999999999, \"data\": \"a2VwdA==\"}", "invalid_body", "\"version\""},
        {"{\"version\": 1, \"data\": 5}", "invalid_body", "\"data\" must be a string"},
        {"{\"version\": 1, \"data\": \"not base64!\"}", "invalid_body", "base64"},
        {"{\"version\": 1, \"data\": \"a2VwdA\"}", "invalid_body", "base64"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"colour\": \"red\"}", "invalid_body", "unknown field \"colour\""},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"writer\": \"\"}", "invalid_body", "\"writer\" is empty"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"description\": \"\xC3\x28\"}", "malformed_json", "UTF-8"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"description\": \"nul \\u0000 inside\"}", "invalid_body", "NUL"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"description\": \"\\ud800\"}", "malformed_json", "surrogate"},
        {"{\"version\": 1, \"data\": \"a2VwdA==\", \"description\": [[[[[[[[[[1]]]]]]]]]]}", "malformed_json",
         "deeper"},
    };
    for (const Case& c : cases) {
        // A new key for each case, so no answer kept for an earlier request can stand in for this
        // one.
        HttpAnswer a = phone_->Send("PUT", "/v1/saves/Regolith", c.body,
                                    {"Content-Type: application/json", "Idempotency-Key: " + NewKey()});
        EXPECT_EQ(a.status, 400) << c.body << ": " << a.body;
        EXPECT_EQ(a.json["error"], c.error) << c.body << ": " << a.body;
        EXPECT_NE(a.json["message"].get<std::string>().find(c.says), std::string::npos) << c.body << ": " << a.body;
    }
    ExpectSaveUntouched();
    // The same checks hold on the other writes.
    const std::string inc = std::string("/v1/achievements/") + kBronze + "/increment";
    for (const char* body : {"{}", "{\"steps\": 0}", "{\"steps\": \"2\"}", "{\"steps\": 2, \"extra\": 1}"}) {
        HttpAnswer a =
            phone_->Send("POST", inc, body, {"Content-Type: application/json", "Idempotency-Key: " + NewKey()});
        EXPECT_EQ(a.status, 400) << body << ": " << a.body;
    }
    // No achievement row at all: a refused increment must not leave one behind with 0 steps
    // either.
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM achievements")[0][0], "0");
    // The version is current and the JSON well formed; it is the text/plain content type that gets
    // the 415.
    EXPECT_EQ(phone_
                  ->Send("PUT", "/v1/saves/Regolith", "{\"version\": 1, \"data\": \"\"}",
                         {"Content-Type: text/plain", "Idempotency-Key: " + NewKey()})
                  .status,
              415);
}

TEST_F(ServerRefusalTest, UnknownPathsMethodsIdsAndMissingKeysAreRefused) {
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        // Whether to send an Idempotency-Key. The reads go without one; a write without one must
        // be answered idempotency_key_missing.
        bool key;
        long status;
        const char* error;
    };
    // The statuses keep the mistakes apart: 404 for a path or id the server does not know, 405 for
    // a known path with the wrong method, 422 for an increment on an achievement that has no
    // steps, 400 for a bad query or a missing key.
    const std::vector<Case> cases = {
        {"GET", "/v1/nothing", "", false, 404, "not_found"},
        {"GET", "/v2/saves", "", false, 404, "not_found"},
        {"DELETE", "/v1/saves/Regolith", "", true, 405, "method_not_allowed"},
        {"POST", "/v1/achievements/nobody.knows/unlock", "{}", true, 404, "unknown_achievement"},
        {"POST", std::string("/v1/achievements/") + kMapClassic + "/increment", "{\"steps\":1}", true, 422,
         "not_incremental"},
        {"POST", "/v1/leaderboards/nobody.knows/scores", "{\"score\":1}", true, 404, "unknown_leaderboard"},
        {"GET", "/v1/leaderboards/nobody.knows", "", false, 404, "unknown_leaderboard"},
        {"GET", std::string("/v1/leaderboards/") + kBoard + "?top=101", "", false, 400, "invalid_query"},
        {"GET", std::string("/v1/leaderboards/") + kBoard + "?top=-1", "", false, 400, "invalid_query"},
        {"POST", std::string("/v1/leaderboards/") + kBoard + "/scores", "{\"score\":1}", false, 400,
         "idempotency_key_missing"},
        {"PUT", "/v1/saves/Regolith", "{\"version\":1,\"data\":\"\"}", false, 400, "idempotency_key_missing"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> headers = {"Content-Type: application/json"};
        if (c.key) headers.push_back("Idempotency-Key: " + NewKey());
        HttpAnswer a = phone_->Send(c.method, c.path, c.body, headers);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path << ": " << a.body;
        EXPECT_EQ(a.json["error"], c.error) << c.method << " " << c.path << ": " << a.body;
    }
    // Here the key is present but 101 characters long, which is refused as well.
    HttpAnswer invalidKey =
        phone_->Send("PUT", "/v1/saves/Regolith", "{\"version\":1,\"data\":\"\"}",
                     {"Content-Type: application/json", "Idempotency-Key: " + std::string(101, 'k')});
    EXPECT_EQ(invalidKey.status, 400);
    ExpectSaveUntouched();
    // Ann has sent no good score or achievement in this test, so both tables must still be empty.
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM scores")[0][0], "0");
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM achievements")[0][0], "0");
}

TEST_F(ServerRefusalTest, AScoreNoGameCanReachIs422AndLogged) {
    const std::string path = std::string("/v1/leaderboards/") + kBoard + "/scores";
    ASSERT_EQ(phone_->Post(path, {{"score", 4200}}).status, 200);
    // One above the upper bound, one below the lower, and the two ends of the 64-bit range. All
    // four are whole numbers that can be read, so the answer is 422 for the value and not 400 for
    // the body.
    for (std::int64_t impossible : {std::int64_t{100000001}, std::int64_t{-1}, INT64_MAX, INT64_MIN}) {
        HttpAnswer a = phone_->Post(path, {{"score", impossible}});
        EXPECT_EQ(a.status, 422) << impossible << ": " << a.body;
        EXPECT_EQ(a.json["error"], "score_out_of_bounds");
        // The log line reaches the test separately from the HTTP answer, so it is waited for.
        // Matching the score keeps the line of an earlier case from passing for this one.
        ASSERT_TRUE(server_->WaitForLine(
            [&](const json& l) { return l.value("event", "") == "score_refused" && l["score"] == impossible; },
            std::chrono::seconds(5)))
            << impossible;
    }
    EXPECT_EQ(phone_->Post(path, {{"score", 100000000}}).status, 200) << "the bound itself can be reached";
    // Two scores were accepted, 4200 and then 100000000, yet there is one row: the better score
    // took the place of the first, and none of the refused ones was stored.
    auto rows = Query(db_, "SELECT score FROM scores");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "100000000");
    const auto refused = server_->Lines();
    const auto line = std::find_if(refused.begin(), refused.end(),
                                   [](const json& l) { return l.value("event", "") == "score_refused"; });
    ASSERT_NE(line, refused.end());
    // The log names the player and the leaderboard, so a refusal can be traced to who sent it and
    // where.
    EXPECT_EQ((*line)["player"], ann_.id);
    EXPECT_EQ((*line)["leaderboard"], kBoard);
}

// Steps are followed through the whole test: 3 from the first request, 1 more makes 4, the burst
// adds 10 for 14, and the last request makes 15. A repeat that was applied again would upset each
// later number.
TEST_F(ServerRefusalTest, ARepeatedRequestIdIsAppliedOnce) {
    const std::string inc = std::string("/v1/achievements/") + kPlatinum + "/increment";
    HttpAnswer first = phone_->Post(inc, {{"steps", 3}}, "tank-hit-1");
    ASSERT_EQ(first.status, 200);
    HttpAnswer again = phone_->Post(inc, {{"steps", 3}}, "tank-hit-1");
    EXPECT_EQ(again.status, 200);
    // The repeat gets the first answer word for word, and a header marks it as replayed.
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(again.headers["idempotent-replayed"], "true");
    EXPECT_EQ(phone_->Post(inc, {{"steps", 1}}, "tank-hit-2").json["currentSteps"], 4);
    // The same key on another request is a client's mistake, not a retry.
    HttpAnswer misuse = phone_->Post(inc, {{"steps", 5}}, "tank-hit-1");
    // The key is known but the body differs (5 steps, not 3). Replaying the old answer would hide
    // that these 5 steps were never counted, so it is an error.
    EXPECT_EQ(misuse.status, 422) << misuse.body;
    EXPECT_EQ(misuse.json["error"], "idempotency_key_reused");

    // A score and a commit retried after a lost answer count once too.
    const std::string score = std::string("/v1/leaderboards/") + kBoard + "/scores";
    EXPECT_EQ(phone_->Post(score, {{"score", 70}}, "score-1").json["improved"], true);
    // If it were judged afresh, a score of 70 would meet the 70 already stored and improve
    // nothing.
    EXPECT_EQ(phone_->Post(score, {{"score", 70}}, "score-1").json["improved"], true) << "the first answer, replayed";
    // Based on version 1. The first copy moves the save to 2, so a second copy without the same
    // key would be a conflict.
    const json commit = {{"version", 1}, {"data", B64("second")}};
    HttpAnswer c1 = phone_->Put("/v1/saves/Regolith", commit, "commit-2");
    HttpAnswer c2 = phone_->Put("/v1/saves/Regolith", commit, "commit-2");
    EXPECT_EQ(c1.status, 200);
    EXPECT_EQ(c2.status, 200) << "a retried commit is not a stale one: " << c2.body;
    EXPECT_EQ(c2.body, c1.body);
    EXPECT_EQ(phone_->Get("/v1/saves/Regolith").json["version"], 2);

    // Many copies of one request at once, each on its own connection: applied once.
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // A client per thread keeps the eight requests from sharing one connection. They share
            // the player's token and the key, which make them copies of the same request.
            HttpClient c(server_->Url());
            c.SetToken(ann_.token);
            if (c.Post(inc, {{"steps", 10}}, "burst-key").status == 200) ++ok;
        });
    }
    for (auto& t : threads) t.join();
    // The seven copies that are not applied must get 200 too: from its answer a client cannot tell
    // which copy did the work.
    EXPECT_EQ(ok.load(), 8);
    EXPECT_EQ(Query(db_, "SELECT steps FROM achievements WHERE id = '" + std::string(kPlatinum) + "'")[0][0], "14");
    // A refused write keeps nothing under its key: the key still works for a good request.
    EXPECT_EQ(phone_->Post(inc, {{"steps", 0}}, "fix-me").status, 400);
    // The 400 above used this same key with another body. Had the key been kept, this request
    // would be answered as a misuse of it.
    EXPECT_EQ(phone_->Post(inc, {{"steps", 1}}, "fix-me").json["currentSteps"], 15);
}

TEST_F(ServerRefusalTest, NamesAreKeptAsLiteralTextAndBrokenOnesRefused) {
    // Text that means something to SQL, to a query's placeholders, to a URL path or to an escape
    // sequence, and names outside ASCII. Escape makes each fit for the path; the server must give
    // back the same characters.
    const std::vector<std::string> literal = {
        "it's",         "\"quoted\"", "Robert'); DROP TABLE saves; --",
        "x' OR '1'='1", "$1",         "back\\slash",
        "a/b",          "100% sure",  "Zażółć gęślą jaźń",
        "لعبة",         "🚀 moon",
    };
    for (const std::string& name : literal) {
        // Version 0 on each name also shows that no two of them fall together: a second commit to
        // the same save would be stale.
        HttpAnswer put = phone_->Put("/v1/saves/" + Escape(name), {{"version", 0}, {"data", B64(name)}});
        ASSERT_EQ(put.status, 200) << name << ": " << put.body;
        EXPECT_EQ(put.json["name"], name);
        HttpAnswer get = phone_->Get("/v1/saves/" + Escape(name));
        EXPECT_EQ(get.json["name"], name);
        EXPECT_EQ(get.json["data"], B64(name));
    }
    HttpAnswer list = phone_->Get("/v1/saves");
    ASSERT_EQ(list.status, 200) << "the saves table is still there";
    // The one extra is "Regolith" from SetUp: 11 names here make 12 saves.
    EXPECT_EQ(list.json["saves"].size(), literal.size() + 1);
    // The doubled quote is SQL's way to write one quote inside a literal, so this looks for the
    // name exactly as it was given.
    auto stored = Query(db_, "SELECT count(*) FROM saves WHERE name = 'Robert''); DROP TABLE saves; --'");
    EXPECT_EQ(stored[0][0], "1");

    // Bytes that are not UTF-8, and control characters, are no names.
    for (const char* broken : {"%C3%28", "%FF", "%ED%A0%80", "a%00b", "tab%09", "%E2%82"}) {
        // These are percent-encoded already and go in without Escape, which would encode the
        // percent signs again. They are a lead byte without its continuation, a byte UTF-8 never
        // uses, an encoded surrogate, a NUL, a tab, and a three-byte character cut short.
        HttpAnswer put = phone_->Put(std::string("/v1/saves/") + broken, {{"version", 0}, {"data", ""}});
        EXPECT_EQ(put.status, 400) << broken << ": " << put.body;
    }
    EXPECT_EQ(phone_->Put("/v1/saves/" + std::string(101, 'n'), {{"version", 0}, {"data", ""}}).status, 400);
    // Not a percent escape at all, since z is no hex digit, so the path itself is refused.
    EXPECT_EQ(phone_->Get("/v1/saves/%zz").status, 400);
    EXPECT_EQ(phone_->Get("/v1/saves").json["saves"].size(), literal.size() + 1);

    // Player names on the leaderboard come back as they were given.
    const std::string odd = "Ann'; DELETE FROM scores; -- \"the best\"";
    ASSERT_EQ(phone_->Put("/v1/players/me", {{"name", odd}}).status, 200);
    ASSERT_EQ(phone_->Post(std::string("/v1/leaderboards/") + kBoard + "/scores", {{"score", 5}}).status, 200);
    // Ann's is the only score on the board, so the first entry must be hers.
    EXPECT_EQ(phone_->Get(std::string("/v1/leaderboards/") + kBoard).json["top"][0]["name"], odd);
    HttpAnswer bad = phone_->Send("PUT", "/v1/players/me", "{\"name\": \"\xFF\xFE\"}",
                                  {"Content-Type: application/json", "Idempotency-Key: " + NewKey()});
    EXPECT_EQ(bad.status, 400);
    // The refused rename left the earlier name in place.
    EXPECT_EQ(phone_->Get("/v1/players/me").json["name"], odd);
}

// A server whose players may make 5 requests at once and 2 a second after that.
class ServerRateLimitTest : public ServerTest {
protected:
    // The two address options set a second limit, on sign-ups: 3 at once and 1 a second after
    // that.
    std::vector<std::string> ServerArgs() const override {
        return {"--rate", "2", "--burst", "5", "--address-rate", "1", "--address-burst", "3"};
    }
};

TEST_F(ServerRateLimitTest, ABurstPastTheLimitIs429AndIsNotApplied) {
    TestPlayer ann;
    auto phone = NewPlayerClient("Ann", &ann);
    const std::string inc = std::string("/v1/achievements/") + kPlatinum + "/increment";
    int accepted = 0;
    int limited = 0;
    // Sent one after another without a pause. The first five fit the burst; after that, only what
    // the refill of 2 a second brings is accepted.
    for (int i = 0; i < 15; ++i) {
        HttpAnswer a = phone->Post(inc, {{"steps", 1}});
        if (a.status == 200) ++accepted;
        if (a.status == 429) {
            ++limited;
            EXPECT_EQ(a.json["error"], "rate_limited");
            // Retry-After is a whole number of seconds. A 0 would send the client straight back
            // into the limit.
            EXPECT_GE(std::stoi(a.headers["retry-after"]), 1);
        }
    }
    EXPECT_GE(accepted, 5);
    // An upper bound and not an exact count, because tokens come back while the loop runs.
    // Accepting all 15 would take 10 refilled tokens, or 5 seconds at 2 a second.
    EXPECT_LT(accepted, 15);
    EXPECT_EQ(accepted + limited, 15);
    auto steps = Query(db_, "SELECT steps FROM achievements");
    ASSERT_EQ(steps.size(), 1u);
    // The stored steps must equal the number of 200 answers, so a 429 means that the request
    // changed nothing.
    EXPECT_EQ(steps[0][0], std::to_string(accepted)) << "a refused increment was counted";
    // Another player has a bucket of their own.
    auto bob = NewPlayerClient("Bob");
    EXPECT_EQ(bob->Get("/v1/achievements").status, 200);

    // Sign-ups are limited per address: three made above and here, then refused.
    HttpClient anonymous(server_->Url());
    HttpAnswer third = anonymous.Send("POST", "/v1/players", "{}", {"Content-Type: application/json"});
    // Refused only while the sign-ups come close together, as the address gets one back each
    // second. A slow step added earlier in this test could let the fourth one through.
    HttpAnswer fourth = anonymous.Send("POST", "/v1/players", "{}", {"Content-Type: application/json"});
    EXPECT_EQ(third.status, 201);
    EXPECT_EQ(fourth.status, 429);
}

}  // namespace
}  // namespace server_tests
