// The server's life: killed in the middle of commits it loses nothing it answered and counts
// nothing twice; SIGTERM lets the requests in flight finish; the schema is made and moved on in
// numbered steps, once.
#include "ServerTestKit.h"

#include "Encoding.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <random>

namespace server_tests {
namespace {

using nlohmann::json;

std::string B64(const std::string& text) { return services::Base64Encode(services::Bytes(text.begin(), text.end())); }

// The four 1000-step achievements the kill test counts on.
const std::vector<std::string> kCounted = {
    "regolith.achievement.tank_killer_platinum", "regolith.achievement.ufo_destroyer_platinum",
    "regolith.achievement.virus_killer_platinium", "regolith.achievement.bunny_hopper_platinum"};

// Each test gets a new database of its own, and the servers it starts share that database. This
// lets a test kill one server and look at what the next one finds.
class ServerLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_POSTGRES();
        db_ = Postgres::Get().NewDatabase();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped early, and then db_ is still empty and
        // there is nothing to drop.
        if (!db_.empty()) Postgres::Get().DropDatabase(db_);
    }
    std::string db_;
};

// One client of the kill test: its own save and its own counted achievement, what the server
// answered it, and the request it sent without being answered.
struct Lane {
    // Its last character goes into the request keys, so lanes need names that end in different
    // characters: "Slot 0" gives keys that start with "slot0-".
    std::string save;
    std::string achievement;
    // Also the version the next commit names as its base; 0 stands for a save that does not exist
    // yet.
    std::int64_t version = 0;                       // the last version answered
    std::map<std::int64_t, std::string> committed;  // version -> data, as answered
    int counted = 0;                                // increments answered
    // Grows with each request and is not reset between rounds, so a key is not used again for a
    // different request.
    int serial = 0;
    struct Request {
        bool commit = false;
        std::string key;
        std::string path;
        json body;
    };
    // Set when a request got no 200, and cleared once its retry is answered. It keeps the whole
    // request because the retry must repeat the same key and body.
    std::optional<Request> pending;

    // Builds the next request, with increments and commits taking turns. serial is raised while
    // the key is made and tested afterwards: the first call gives key "slot0-0" and, with serial
    // now 1, an increment; the second gives "slot0-1" and, with serial 2, a commit.
    Request Next() {
        Request r;
        r.key = "slot" + save.substr(save.size() - 1) + "-" + std::to_string(serial++);
        r.commit = serial % 2 == 0;
        r.path = r.commit ? "/v1/saves/" + Escape(save) : "/v1/achievements/" + achievement + "/increment";
        r.body = r.commit ? json{{"version", version}, {"data", B64(r.key)}} : json{{"steps", 1}};
        return r;
    }
    HttpAnswer Send(HttpClient& c, const Request& r) {
        return r.commit ? c.Put(r.path, r.body, r.key) : c.Post(r.path, r.body, r.key);
    }
    // Call it only for a 200 and once per request: it moves the lane's expectations on, and the
    // checks after each restart compare the database with them.
    void Answered(const Request& r, const HttpAnswer& a) {
        if (r.commit) {
            version = a.json["version"];
            committed[version] = r.body["data"];
        } else {
            ++counted;
        }
    }
};

// Four clients at once keep the server busy, so a kill lands inside requests at every stage: most
// die before their commit, and a few dozen of a run's hundreds after it but before the answer was
// sent (their retry is answered from the kept answer).
TEST_F(ServerLifecycleTest, KilledInTheMiddleOfCommitsItLosesNothingAnsweredAndCountsNothingTwice) {
    // A lane takes any status but 200 as the server's death, so a 429 from the rate limits would
    // end its loop early. Hence the 0 for both rates.
    ServerProcess server(db_, {"--rate", "0", "--address-rate", "0"});
    ASSERT_TRUE(server.Start());
    HttpClient client(server.Url());
    const TestPlayer ann = MakePlayer(client, "Ann");
    client.SetToken(ann.token);
    std::vector<Lane> lanes;
    for (size_t i = 0; i < kCounted.size(); ++i) {
        Lane lane;
        lane.save = "Slot " + std::to_string(i);
        lane.achievement = kCounted[i];
        lanes.push_back(std::move(lane));
    }
    // A fixed seed repeats the same series of delays from run to run, though where each kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    constexpr int kRounds = 100;

    for (int round = 0; round < kRounds; ++round) {
        // Each client commits and counts as fast as it can until the server dies under it.
        std::vector<std::thread> players;
        for (Lane& lane : lanes) {
            // Each thread works on its own lane and no other, and lanes does not grow while they
            // run, so the references stay valid and no lock is needed. The main thread touches the
            // lanes again only after the join.
            players.emplace_back([&lane, &server, &ann] {
                HttpClient c(server.Url());
                c.SetToken(ann.token);
                for (;;) {
                    const Lane::Request r = lane.Next();
                    HttpAnswer a = lane.Send(c, r);
                    if (a.status != 200) {
                        lane.pending = r;  // no answer: it may or may not have been applied
                        return;
                    }
                    lane.Answered(r, a);
                }
            });
        }
        // Between 0.5 and 12 ms, so that some kills come during the first requests and others
        // after many.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 12000)(random)));
        server.Kill();
        // The threads leave their loops only when a request fails, so the kill has to come before
        // the join.
        for (auto& t : players) t.join();

        // The new process opens the same database, so what it answers below comes from what the
        // killed one had stored.
        ASSERT_TRUE(server.Start()) << "round " << round;
        client.SetBase(server.Url());
        for (Lane& lane : lanes) {
            // Everything answered is there; what was in flight is there whole or not at all.
            HttpAnswer save = client.Get("/v1/saves/" + Escape(lane.save));
            // A 404 counts as version 0, the state of a lane with no commit yet. The fallback of
            // -1 equals neither lane.version nor lane.version + 1, so an answer without a version
            // fails the checks below.
            const std::int64_t stored = save.status == 404 ? 0 : save.json.value("version", std::int64_t{-1});
            ASSERT_TRUE(save.status == 200 || save.status == 404) << save.body;
            if (stored == lane.version) {
                if (stored > 0) {
                    EXPECT_EQ(save.json["data"], lane.committed[stored]) << lane.save << " round " << round;
                }
            } else {
                // At most one commit per lane can be unanswered, so the save may be one version
                // ahead and no more: with 7 answered and a commit on 7 in flight, the database may
                // hold 7 or 8.
                ASSERT_EQ(stored, lane.version + 1) << lane.save << " round " << round;
                ASSERT_TRUE(lane.pending && lane.pending->commit) << lane.save << " round " << round;
                EXPECT_EQ(save.json["data"], lane.pending->body["data"]) << lane.save << " round " << round;
            }
            // The client retries what it was not told, with the same key: it counts once.
            if (lane.pending) {
                // A commit that was applied before the kill names an old version by now, so only
                // the answer kept under its key makes this a 200 and not a conflict. An increment
                // is resent without knowing whether it was applied; a double count shows in the
                // totals at the end.
                HttpAnswer retry = lane.Send(client, *lane.pending);
                ASSERT_EQ(retry.status, 200) << lane.save << " round " << round << ": " << retry.body << retry.error;
                // Must come before the reset, since it reads the pending request.
                lane.Answered(*lane.pending, retry);
                lane.pending.reset();
            }
        }
    }

    HttpAnswer achievements = client.Get("/v1/achievements");
    for (Lane& lane : lanes) {
        for (const json& a : achievements.json["achievements"]) {
            if (a["id"] == lane.achievement) {
                // counted holds one for each increment answered, retries included. A lost
                // increment makes the stored steps smaller than that, a doubled one larger.
                EXPECT_EQ(a["currentSteps"], lane.counted) << lane.achievement;
            }
        }
        HttpAnswer history = client.Get("/v1/saves/" + Escape(lane.save) + "/history");
        ASSERT_EQ(history.status, 200);
        for (const json& v : history.json["versions"])
            EXPECT_EQ(v["data"], lane.committed[v["version"]]) << v["version"];
        // The history lists its versions in rising order, so the last entry must be the newest one
        // answered.
        EXPECT_EQ(history.json["versions"].back()["version"], lane.version);
        // Each round ends with one retry per lane, and the retries alone bring this sum to 100.
        // Going above it takes at least one request answered before a kill.
        EXPECT_GT(lane.version + lane.counted, kRounds) << "the client hardly got a request through";
        ASSERT_LT(lane.counted, 1000) << "the achievement reached its total: the count no longer shows doubles";
    }
}

// A raw connection, to send a request in two halves.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The -1 for a refused connection is also used as a result: the SIGTERM test reads it as proof
    // that the server has stopped listening.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error; without it SIGPIPE would end the whole test program.
void SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<size_t>(n);
    }
}

// Reads until the peer closes or an error comes, so it returns only if the server closes the
// connection after its answer.
std::string ReceiveAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

TEST_F(ServerLifecycleTest, SigtermLetsTheRequestInFlightFinishThenExits) {
    ServerProcess server(db_, {"--rate", "0"});
    ASSERT_TRUE(server.Start());
    HttpClient client(server.Url());
    const TestPlayer ann = MakePlayer(client, "Ann");

    const std::string body = json{{"version", 0}, {"data", B64("committed while stopping")}}.dump();
    // Content-Length announces the whole body while only its first 10 bytes are sent at first, so
    // the server has to keep waiting for the rest.
    const std::string head = "PUT /v1/saves/Regolith HTTP/1.1\r\nHost: test\r\nAuthorization: Bearer " + ann.token +
                             "\r\nIdempotency-Key: slow-1\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    const int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    SendAll(fd, head + body.substr(0, 10));
    // The request is in flight once its headers are in.
    ASSERT_TRUE(server.WaitForLine([](const json&) { return true; }, std::chrono::seconds(1)));
    // Time for the server to take in the headers before the signal; the wait above is content with
    // any log line.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Signal(SIGTERM);
    ASSERT_TRUE(
        server.WaitForLine([](const json& l) { return l.value("event", "") == "stopping"; }, std::chrono::seconds(5)));
    // The server gets time to exit wrongly before the checks that it still runs and refuses new
    // connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(server.Running()) << "it stopped with a request in flight";
    EXPECT_LT(Connect(server.Port()), 0) << "it still takes new connections while stopping";

    SendAll(fd, body.substr(10));
    const std::string answer = ReceiveAll(fd);
    close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0) << server.LogText();
    // convert_from turns the stored bytes back into text, to compare with what was encoded into
    // the body.
    auto rows = Query(db_, "SELECT version, convert_from(data, 'UTF8') FROM saves");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "committed while stopping");
    const auto lines = server.Lines();
    EXPECT_EQ(lines.back()["event"], "stopped");
}

TEST_F(ServerLifecycleTest, TheSchemaIsMadeInNumberedStepsOnceEvenByTwoServersAtOnce) {
    ServerProcess first(db_);
    ServerProcess second(db_);
    // Both are launched before either is waited for, so that their work on the empty database can
    // overlap.
    first.Launch();
    second.Launch();
    ASSERT_TRUE(first.WaitListening());
    ASSERT_TRUE(second.WaitListening());
    auto steps = Query(db_, "SELECT version FROM schema_version ORDER BY version");
    ASSERT_EQ(steps.size(), 6u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i][0], std::to_string(i + 1));
    int applied = 0;
    for (ServerProcess* s : {&first, &second})
        for (const json& l : s->Lines()) applied += l.value("event", "") == "schema_step";
    EXPECT_EQ(applied, 6) << "a step was applied twice";

    // A restart on the same database changes nothing and keeps what is stored.
    HttpClient client(first.Url());
    const TestPlayer ann = MakePlayer(client, "Ann");
    first.Kill();
    second.Kill();
    ServerProcess again(db_);
    ASSERT_TRUE(again.Start());
    // The third server finds all the steps recorded and must log none of its own.
    for (const json& l : again.Lines()) EXPECT_NE(l.value("event", ""), "schema_step");
    client.SetBase(again.Url());
    client.SetToken(ann.token);
    EXPECT_EQ(client.Get("/v1/players/me").json["name"], "Ann");
}

TEST_F(ServerLifecycleTest, ADatabaseOfANewerServerIsLeftAlone) {
    {
        // The inner scope makes the six steps and ends the first server's object before the newer
        // version is written.
        ServerProcess server(db_);
        ASSERT_TRUE(server.Start());
    }
    Query(db_, "INSERT INTO schema_version(version, description) VALUES (7, 'from a newer server')");
    ServerProcess old(db_);
    EXPECT_FALSE(old.Start());
    // Status 1 marks a start that failed on the database; the command-line test below expects 2
    // for bad options and configs.
    EXPECT_EQ(old.WaitExit(std::chrono::seconds(10)), 1);
    EXPECT_NE(old.LogText().find("newer than this server's 6"), std::string::npos) << old.LogText();
    // Six steps of its own and the one inserted here: the refused server neither added nor removed
    // a row.
    EXPECT_EQ(Query(db_, "SELECT count(*) FROM schema_version")[0][0], "7");
}

// Uses no fixture, since each of these starts has to fail before a database matters.
TEST(ServerCommandLineTest, ABadOptionOrConfigStopsTheStartWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::string broken = ::testing::TempDir() + "/broken-services-config.json";
    {
        std::ofstream out(broken);
        // Valid JSON with both bounds present, so only their order, 10 above 1, can be refused.
        out << R"({"version": 1, "leaderboards": {"board": {"minScore": 10, "maxScore": 1}}})";
    }
    const std::vector<Case> cases = {
        {{"--listen", "nowhere"}, 2, "bad value \"nowhere\" for --listen"},
        {{"--threads", "0"}, 2, "bad value \"0\" for --threads"},
        {{"--colour", "red"}, 2, "unknown option --colour"},
        {{"--config", "/no/such/file.json"}, 2, "cannot read the config /no/such/file.json"},
        {{"--config", broken}, 2, "leaderboards.board: minScore is above maxScore"},
    };
    for (const Case& c : cases) {
        std::string command = std::string(REGOLITH_SERVICES_EXECUTABLE);
        // The single quotes keep the shell from splitting an argument, so no argument in the table
        // may hold one itself.
        for (const auto& a : c.args) command += " '" + a + "'";
        // The options name a port with no database expected on it and no waiting time. 2>&1 brings
        // error output into the pipe along with the rest.
        command += " --db 'host=127.0.0.1 port=1' --db-wait 0 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
        // pclose returns a wait status, not the exit code, hence WEXITSTATUS. The pipe is read to
        // its end first, so the child cannot block on a full one.
        const int status = pclose(out);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << command << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << command << "\n" << text;
    }
}

}  // namespace
}  // namespace server_tests
