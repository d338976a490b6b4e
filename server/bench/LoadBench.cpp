// Load bench of regolith-services (not a test: it prints figures). N simulated players, each
// with its own keep-alive connection, spread over the given server instances, play a mix of
// requests as fast as they are answered for a few seconds: save reads, commits (compare-and-set
// on the version they read), achievement increments, score reports and leaderboard reads. Then,
// with --rank-scores N, a leaderboard is filled with N scores straight in the database and the
// leaderboard read (top ten, the player's rank, the count) is timed for players at the top, the
// middle and the bottom.
//
//   regolith_services_bench --url http://127.0.0.1:P1,http://127.0.0.1:P2 --db CONNINFO
//                           [--players 64] [--seconds 5] [--rank-scores 1000000]
// server/bench/run.sh starts PostgreSQL and two instances and runs it.
#include <curl/curl.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A status of 0 means no complete answer came back (connection refused, timeout); callers compare
// against HTTP codes, so it falls into their failure branches.
struct Answer {
    long status = 0;
    std::string body;
};

// libcurl may hand over one body in several pieces, so each is appended. Returning anything but
// size * count would make libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One libcurl easy handle with an optional bearer token. The handle is what keeps the connection
// alive between requests, and it must not be used by two threads at once, so each simulated player
// has its own Client. Copying is deleted because two copies would both clean up the same handle.
class Client {
public:
    explicit Client(std::string base) : base_(std::move(base)), curl_(curl_easy_init()) {}
    ~Client() { curl_easy_cleanup(curl_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    void SetToken(const std::string& token) { auth_ = "Authorization: Bearer " + token; }

    // Sends one request and blocks until it is answered or 30 seconds have passed. An empty body
    // sends none, and an empty key leaves out the Idempotency-Key header, as reads and sign-ups
    // do.
    Answer Send(const char* method, const std::string& path, const std::string& body = "",
                const std::string& key = "") {
        Answer a;
        // The reset drops every option of the previous request, such as its body, but keeps the
        // open connection, so the figures do not include a new TCP handshake per request.
        curl_easy_reset(curl_);
        const std::string url = base_ + path;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // Setting POSTFIELDS below would make the request a POST; the explicit method keeps a PUT
        // a PUT.
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method);
        // Timeouts must not rely on signals here, since many threads run transfers at once.
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 30L);
        if (!body.empty()) {
            // libcurl keeps only the pointer to the body, which is why it has to stay alive until
            // curl_easy_perform returns.
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        }
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        // A header name with nothing after the colon removes that header. Otherwise libcurl may
        // announce larger bodies with Expect: 100-continue and wait for a go-ahead, which would
        // distort the timings.
        headers = curl_slist_append(headers, "Expect:");
        if (!auth_.empty()) headers = curl_slist_append(headers, auth_.c_str());
        const std::string idem = "Idempotency-Key: " + key;
        if (!key.empty()) headers = curl_slist_append(headers, idem.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &a.body);
        if (curl_easy_perform(curl_) == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &a.status);
        // The header list is not copied by CURLOPT_HTTPHEADER, so it is freed only after the
        // transfer is over.
        curl_slist_free_all(headers);
        return a;
    }

private:
    std::string base_;
    CURL* curl_;
    std::string auth_;
};

struct Options {
    std::vector<std::string> urls;
    std::string db;
    int players = 64;
    double seconds = 5;
    long long rankScores = 0;
};

// Row labels, indexed by the kind that Play picks; the order must match its switch and the length
// must match kKindCount.
const char* const kKinds[] = {"read save", "commit", "increment", "score", "leaderboard"};
constexpr int kKindCount = 5;

// Figures of one player, written by that player's thread alone, so they need no lock; RunMix adds
// them up once the threads have ended.
struct Stats {
    std::vector<double> ms[kKindCount];
    long long errors = 0;     // no answer, or an answer that is no part of the game's paths
    long long conflicts = 0;  // 409 on a commit: another installation won (expected now and then)
    long long limited = 0;    // 429
};

// Sorts its own copy and takes the element at index floor(p * n), capped at the last one. With 200
// samples, p = 0.5 gives index 100 and p = 0.99 gives index 198. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// Signs up a new player and returns its token. Any status but 201 ends the whole program, a 429
// included, so the server's limit per address must leave room for one sign-up per simulated
// player.
std::string Token(Client& c, const std::string& name) {
    Answer a = c.Send("POST", "/v1/players", json{{"name", name}}.dump());
    if (a.status != 201) {
        std::fprintf(stderr, "cannot make a player: %ld %s\n", a.status, a.body.c_str());
        std::exit(1);
    }
    return json::parse(a.body)["token"];
}

// One simulated player: mostly plays (increments), reads its save on start and now and then,
// commits on the version it read, reports a score at a game's end and looks at the board.
void Play(const std::string& url, int index, Clock::time_point until, Stats& stats) {
    Client c(url);
    // The sign-up happens after the deadline was set, so it uses up part of the playing time but
    // is not counted as a request.
    c.SetToken(Token(c, "Player " + std::to_string(index)));
    // The seed depends only on the index, so a player draws the same sequence of rolls in each run
    // while different players draw different ones; index 3 is seeded with 23758.
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    long long version = 0;
    long long serial = 0;
    const std::string data = std::string(2048, 'A');  // a save of a few kilobytes, base64
    // Together with serial this gives each write a key of its own, such as bench-7-0 and then
    // bench-7-1. A repeated key would make the server replay a kept answer, or refuse with 422,
    // instead of doing the work to be measured.
    const std::string key = "bench-" + std::to_string(index) + "-";
    while (Clock::now() < until) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        // Turns the roll into shares: 20% save reads, 20% commits, 40% increments, 10% scores and
        // 10% leaderboard reads. A roll of 39 is a commit, 40 an increment and 85 a score.
        const int kind = roll < 20 ? 0 : roll < 40 ? 1 : roll < 80 ? 2 : roll < 90 ? 3 : 4;
        const auto start = Clock::now();
        Answer a;
        switch (kind) {
            case 0:
                a = c.Send("GET", "/v1/saves/Regolith");
                if (a.status == 200) version = json::parse(a.body)["version"];
                if (a.status == 404) a.status = 200;  // a first read: no save yet
                break;
            case 1:
                a = c.Send("PUT", "/v1/saves/Regolith", json{{"version", version}, {"data", data}}.dump(),
                           key + std::to_string(serial++));
                if (a.status == 200) version = json::parse(a.body)["version"];
                // A conflict answer carries the save that won, so its version is taken over and
                // the next commit builds on it without another read. The status is then set to 200
                // so that the time counts among the commits.
                if (a.status == 409) {
                    ++stats.conflicts;
                    version = json::parse(a.body)["current"]["version"];
                    a.status = 200;
                }
                break;
            case 2:
                a = c.Send("POST", "/v1/achievements/regolith.achievement.tank_killer_platinum/increment",
                           R"({"steps":1})", key + std::to_string(serial++));
                break;
            case 3:
                a = c.Send("POST", "/v1/leaderboards/regolith.leaderboard.map_classic/scores",
                           json{{"score", std::uniform_int_distribution<int>(0, 200000)(random)}}.dump(),
                           key + std::to_string(serial++));
                break;
            default:
                a = c.Send("GET", "/v1/leaderboards/regolith.leaderboard.map_classic?top=10");
                break;
        }
        // The clock has run since before the switch, so the time also covers building the
        // request's JSON and, for saves and commits, parsing the answer.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Only served requests leave a time; rate-limited and failed ones are just counted, so
        // quick refusals cannot pull the percentiles down.
        if (a.status == 200 || a.status == 201) {
            stats.ms[kind].push_back(ms);
        } else if (a.status == 429) {
            ++stats.limited;
        } else {
            ++stats.errors;
        }
    }
}

void RunMix(const Options& o) {
    // Sized once before any thread starts, because the threads hold references to its elements and
    // growing it would move them.
    std::vector<Stats> stats(static_cast<size_t>(o.players));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto until = start + std::chrono::milliseconds(static_cast<long long>(o.seconds * 1000));
    // Players are dealt out to the instances in turn: with two URLs, players 0, 2, 4 go to the
    // first and 1, 3, 5 to the second.
    for (int i = 0; i < o.players; ++i)
        threads.emplace_back(Play, o.urls[static_cast<size_t>(i) % o.urls.size()], i, until, std::ref(stats[i]));
    // The figures may be read only after the joins, when no thread writes to them any more.
    for (auto& t : threads) t.join();
    // Measured after the last join, so it includes the sign-ups and the requests still running at
    // the deadline. The rates below divide by this real time, not by the seconds asked for.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    Stats all;
    for (const Stats& s : stats) {
        for (int k = 0; k < kKindCount; ++k) all.ms[k].insert(all.ms[k].end(), s.ms[k].begin(), s.ms[k].end());
        all.errors += s.errors;
        all.conflicts += s.conflicts;
        all.limited += s.limited;
    }
    // Percentiles of the kinds cannot be combined into one for the whole mix, so the raw times are
    // pooled and ranked anew.
    std::vector<double> every;
    for (int k = 0; k < kKindCount; ++k) every.insert(every.end(), all.ms[k].begin(), all.ms[k].end());
    std::printf("mix: %d players on %zu instance(s) for %.1f s\n", o.players, o.urls.size(), elapsed);
    std::printf("  %-12s %9s %9s %9s %9s\n", "request", "count", "per s", "p50 ms", "p99 ms");
    for (int k = 0; k < kKindCount; ++k) {
        std::printf("  %-12s %9zu %9.0f %9.2f %9.2f\n", kKinds[k], all.ms[k].size(),
                    static_cast<double>(all.ms[k].size()) / elapsed, Percentile(all.ms[k], 0.5),
                    Percentile(all.ms[k], 0.99));
    }
    std::printf("  %-12s %9zu %9.0f %9.2f %9.2f\n", "all", every.size(), static_cast<double>(every.size()) / elapsed,
                Percentile(every, 0.5), Percentile(every, 0.99));
    std::printf("  errors %lld, rate-limited %lld, commit conflicts (409, answered) %lld\n", all.errors, all.limited,
                all.conflicts);
}

// Runs one statement outside any explicit transaction, which VACUUM requires. A failure prints the
// statement and ends the program.
void Exec(PGconn* db, const char* sql) {
    PGresult* r = PQexec(db, sql);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, PQresultErrorMessage(r));
        std::exit(1);
    }
    PQclear(r);
}

// A leaderboard of N scores, and the board read by a player at the top, the middle and the bottom.
void RunRank(const Options& o) {
    const char* board = "regolith.leaderboard.tank";
    Client c(o.urls[0]);
    struct Probe {
        const char* where;
        long long score;
        std::string token;
    };
    // The filled scores lie between 1 and 8388608, so 9999999 beats them all and 1 is beaten or
    // tied by each. About 40% of an even spread lies above 5000000, which puts the middle probe
    // near rank 404000 of a million.
    std::vector<Probe> probes = {{"top", 9999999, ""}, {"middle", 5000000, ""}, {"bottom", 1, ""}};
    for (Probe& p : probes) {
        p.token = Token(c, std::string("Probe ") + p.where);
        // One client serves all three probes, so its token has to be switched before each one's
        // requests, here and again in the timing loop.
        c.SetToken(p.token);
        // The probes' scores go through the API, so the server does its own bookkeeping for them.
        // The histogram statement below counts only ids starting with "bench", which a signed-up
        // player's hexadecimal id cannot, so they are not added twice.
        Answer a = c.Send("POST", std::string("/v1/leaderboards/") + board + "/scores", json{{"score", p.score}}.dump(),
                          std::string("probe-") + p.where);
        if (a.status != 200) {
            std::fprintf(stderr, "cannot report a score: %ld %s\n", a.status, a.body.c_str());
            std::exit(1);
        }
    }
    PGconn* db = PQconnectdb(o.db.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        std::fprintf(stderr, "cannot connect to %s: %s\n", o.db.c_str(), PQerrorMessage(db));
        std::exit(1);
    }
    const auto fillStart = Clock::now();
    const std::string n = std::to_string(o.rankScores);
    Exec(db, ("INSERT INTO players(id, name) SELECT 'bench' || i, 'Bench ' || i FROM generate_series(1, " + n +
              ") i ON CONFLICT DO NOTHING")
                 .c_str());
    // hashint4 scatters the scores in a repeatable way. It may be negative, but the mask keeps the
    // low 23 bits, 0 to 8388607, and adding 1 gives scores from 1 to 8388608.
    Exec(db, ("INSERT INTO scores(leaderboard, player_id, score, reached_at) SELECT '" + std::string(board) +
              "', 'bench' || i, (hashint4(i)::bigint & 8388607) + 1, now() FROM generate_series(1, " + n +
              ") i ON CONFLICT DO NOTHING")
                 .c_str());
    // The board's histogram, as the server keeps it when scores come one by one.
    Exec(db, ("INSERT INTO score_buckets(leaderboard, bucket, players) SELECT leaderboard, score_bucket(score), "
              "count(*) FROM scores WHERE leaderboard = '" +
              std::string(board) +
              "' AND player_id LIKE 'bench%' GROUP BY 1, 2 ON CONFLICT(leaderboard, bucket) "
              "DO UPDATE SET players = score_buckets.players + excluded.players")
                 .c_str());
    // After a bulk load the planner's statistics are stale; refreshing them, and the visibility
    // information, keeps the timed reads from suffering under plans made for a nearly empty table.
    Exec(db, "VACUUM ANALYZE scores");
    Exec(db, "VACUUM ANALYZE score_buckets");
    Exec(db, "VACUUM ANALYZE players");
    PQfinish(db);
    std::printf("rank: %s scores put on one board in %.1f s\n", n.c_str(),
                std::chrono::duration<double>(Clock::now() - fillStart).count());
    std::printf("  %-8s %10s %9s %9s %9s\n", "player", "rank", "p50 ms", "p99 ms", "max ms");
    for (Probe& p : probes) {
        c.SetToken(p.token);
        std::vector<double> ms;
        long long rank = 0;
        for (int i = 0; i < 60; ++i) {
            const auto start = Clock::now();
            Answer a = c.Send("GET", std::string("/v1/leaderboards/") + board + "?top=10");
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (a.status != 200) {
                std::fprintf(stderr, "leaderboard read failed: %ld %s\n", a.status, a.body.c_str());
                std::exit(1);
            }
            // Parsed after the time was taken, so unlike in the mix only the request itself is
            // measured. The rank of the last read is the one printed.
            rank = json::parse(a.body)["mine"]["rank"];
        }
        // Leaves 50 of the 60 times. Percentile then picks index 25 for p50 and index 49 for p99,
        // which is the largest, so the p99 and max columns show the same value.
        ms.erase(ms.begin(), ms.begin() + 10);  // the first reads warm the caches
        std::printf("  %-8s %10lld %9.2f %9.2f %9.2f\n", p.where, rank, Percentile(ms, 0.5), Percentile(ms, 0.99),
                    *std::max_element(ms.begin(), ms.end()));
    }
}

// Reads options as pairs of name and value. The program's name plus whole pairs makes argc odd, so
// an even argc means a value is missing and is refused, as are an unknown option and a missing
// --url.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const std::string v = argv[i + 1];
        if (a == "--url") {
            size_t start = 0;
            // Splits at the commas: for "A,B" the first round adds A and moves start past the
            // comma, the second finds no comma, adds B and stops.
            while (start <= v.size()) {
                const size_t comma = v.find(',', start);
                o.urls.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (a == "--db") {
            o.db = v;
        } else if (a == "--players") {
            // Text that is no number reads as 0 and is raised to 1, so at least one player runs.
            o.players = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--seconds") {
            o.seconds = std::atof(v.c_str());
        } else if (a == "--rank-scores") {
            o.rankScores = std::atoll(v.c_str());
        } else {
            return false;
        }
    }
    return !o.urls.empty() && (argc % 2 == 1);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: regolith_services_bench --url URL[,URL...] [--db CONNINFO] [--players N] [--seconds S] "
                     "[--rank-scores N]\n");
        return 2;
    }
    // Has to come before RunMix starts its threads, as libcurl's global set-up is not safe to run
    // from several threads in every build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::printf("machine: %u cores\n", std::thread::hardware_concurrency());
    RunMix(o);
    // Runs after the mix has ended, so the bulk fill does not slow the mix's figures.
    if (o.rankScores > 0) {
        if (o.db.empty()) {
            std::fprintf(stderr, "--rank-scores needs --db\n");
            return 2;
        }
        RunRank(o);
    }
    curl_global_cleanup();
    return 0;
}
