/*
 * Runs server tests against real processes: a fixture takes a new database from one lazily started
 * PostgreSQL cluster, forks a server on it, reads the chosen port from the server's log and points
 * a libcurl client at that port. A reader thread per server turns the child's output into lines
 * under a mutex, and waiting callers wake through a condition variable. The cluster is shared by
 * the whole process, whereas each fixture test has its own database, server and client. Teardown
 * must end the server before dropping its database.
 */
#include "ServerTestKit.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace server_tests {
namespace {

// Trailing newlines and spaces are trimmed so the text can be extended with further connection
// options or put in a message. A missing file reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool CanConnect(const std::string& conninfo) {
    // The five-second limit keeps a leftover conninfo file, whose cluster no longer answers, from
    // stalling the first test for long.
    PGconn* c = PQconnectdb((conninfo + " connect_timeout=5").c_str());
    const bool ok = c && PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    return ok;
}

// Returns two hex digits per byte, so 8 bytes give 16 characters. The generator is shared, hence
// the mutex; mixing the pid into the seed helps separate test processes running at once.
std::string RandomHex(int bytes) {
    static std::mutex mutex;
    static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(getpid()));
    std::lock_guard lock(mutex);
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned>(random() & 0xFF));
        out += b;
    }
    return out;
}

// Everything from "dbname=" to the end is replaced, so that option must come last: "host=/tmp
// dbname=postgres" with name "test_1f" becomes "host=/tmp dbname=test_1f". DropDatabase relies on
// the same layout.
std::string WithDatabase(const std::string& conninfo, const std::string& name) {
    const size_t at = conninfo.find("dbname=");
    return conninfo.substr(0, at) + "dbname=" + name;
}

}  // namespace

// ---------------------------------------------------------------- the cluster

Postgres& Postgres::Get() {
    // Built on the first call, which may therefore take as long as starting a cluster, and
    // destroyed at normal process exit, where an own cluster is stopped.
    static Postgres cluster;
    return cluster;
}

// Tries three outcomes in order: a "skipped" marker ends the search with a reason, a conninfo file
// is used if it really connects, and otherwise a private cluster is started. On each failing path
// conninfo_ stays empty, which is what Available() tests.
Postgres::Postgres() {
    const std::string state = REGOLITH_POSTGRES_STATE;
    if (std::filesystem::exists(state + "/skipped")) {
        why_ = "PostgreSQL is not available: " + ReadFile(state + "/skipped");
        return;
    }
    if (std::filesystem::exists(state + "/conninfo")) {
        const std::string conninfo = ReadFile(state + "/conninfo");
        if (CanConnect(conninfo)) {
            conninfo_ = conninfo;
            return;
        }
    }
    // Run by hand, without ctest's fixture: a cluster of this process's own.
    ownState_ = state + "-" + std::to_string(getpid());
    const std::string command =
        "bash '" + std::string(REGOLITH_POSTGRES_SCRIPT) + "' start '" + ownState_ + "' >/dev/null 2>&1";
    // The exit status alone is not enough: a script that succeeds without leaving a conninfo file
    // also counts as unavailable, with its "skipped" text as the reason if there is one.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(ownState_ + "/conninfo")) {
        why_ = "PostgreSQL is not available: " + (std::filesystem::exists(ownState_ + "/skipped")
                                                      ? ReadFile(ownState_ + "/skipped")
                                                      : std::string("the fixture script failed"));
        return;
    }
    conninfo_ = ReadFile(ownState_ + "/conninfo");
}

// An empty ownState_ means the cluster belongs to someone else and is left running. It is set
// before the start script runs, so a failed start is followed by a stop too. The state directory
// is removed only after a successful stop.
Postgres::~Postgres() {
    if (ownState_.empty()) return;
    const std::string command =
        "bash '" + std::string(REGOLITH_POSTGRES_SCRIPT) + "' stop '" + ownState_ + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) std::filesystem::remove_all(ownState_);
}

std::string Postgres::NewDatabase() {
    const std::string name = "test_" + RandomHex(8);
    Query(conninfo_, "CREATE DATABASE " + name);
    return WithDatabase(conninfo_, name);
}

void Postgres::DropDatabase(const std::string& conninfo) {
    const size_t at = conninfo.find("dbname=");
    // The 7 is the length of "dbname=", leaving just the name. FORCE ends sessions still open on
    // the database, which would otherwise make the drop fail.
    Query(conninfo_, "DROP DATABASE IF EXISTS " + conninfo.substr(at + 7) + " WITH (FORCE)");
}

// Opens a connection for each call, so no session state or open transaction carries over between
// calls. Errors are recorded as non-fatal test failures and yield no rows, the same return value
// as a statement without results; if SQL holds several statements, only the last one's rows come
// back.
std::vector<std::vector<std::string>> Query(const std::string& conninfo, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (!c || PQstatus(c) != CONNECTION_OK) {
        ADD_FAILURE() << "cannot connect to " << conninfo << ": " << (c ? PQerrorMessage(c) : "");
        PQfinish(c);
        return rows;
    }
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    } else {
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::string> row;
            for (int j = 0; j < PQnfields(r); ++j) row.push_back(PQgetisnull(r, i, j) ? "<null>" : PQgetvalue(r, i, j));
            rows.push_back(std::move(row));
        }
    }
    PQclear(r);
    PQfinish(c);
    return rows;
}

// ---------------------------------------------------------------- the server process

ServerProcess::ServerProcess(std::string conninfo, std::vector<std::string> args)
    : conninfo_(std::move(conninfo)), args_(std::move(args)) {}

ServerProcess::~ServerProcess() { Kill(); }

::testing::AssertionResult ServerProcess::Start() {
    Launch();
    return WaitListening();
}

void ServerProcess::Launch() {
    // Ends any previous child and joins its reader first, since assigning to a joinable
    // std::thread terminates the program. Clearing the lines afterwards keeps WaitListening from
    // matching the earlier run's "listening" line.
    Kill();
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
        readerDone_ = false;
        exitStatus_ = -1;
    }
    int out[2];
    // Close-on-exec keeps other servers launched by this process from inheriting the write end,
    // which would hold back end-of-file after this server exits. The dup2 copies in the child do
    // not carry the flag, so its stdout and stderr survive execv.
    if (pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    std::vector<std::string> argv = {REGOLITH_SERVICES_EXECUTABLE,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--db",
                                     conninfo_,
                                     "--config",
                                     ConfigPath(),
                                     "--db-wait",
                                     "0"};
    // The extra arguments go last, after the fixed ones.
    argv.insert(argv.end(), args_.begin(), args_.end());
    // Built before the fork: the child of a threaded process may not allocate.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl; a changed parent pid
        // reveals one that died earlier.
        if (getppid() != parent) _exit(127);  // the parent died before the line above
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execv(raw[0], raw.data());
        _exit(127);
    }
    // The parent must give up its own write end, or the reader would never see end-of-file and
    // joining it would hang.
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] { ReadLines(fd); });
}

::testing::AssertionResult ServerProcess::WaitListening() {
    // The server was told to listen on port 0, so the system picks the port and this log line is
    // the only source for it. Url() is meaningful only after this succeeds.
    nlohmann::json listening;
    const bool up = WaitForLine(
        [&](const nlohmann::json& line) {
            if (line.value("event", "") != "listening") return false;
            listening = line;
            return true;
        },
        std::chrono::seconds(20));
    if (!up) return ::testing::AssertionFailure() << "the server did not start:\n" << LogText();
    port_ = listening["port"].get<int>();
    return ::testing::AssertionSuccess();
}

// Reads may split or merge lines, so the unfinished tail stays in pending: "ab\ncd" stores "ab"
// and keeps "cd" for the next read. The lock is taken after the blocking read, letting other
// threads inspect the log meanwhile. At end-of-file an unterminated tail is stored as a last line
// before readerDone_ is set.
void ServerProcess::ReadLines(int fd) {
    std::string pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t nl;
        std::lock_guard lock(mutex_);
        while ((nl = pending.find('\n')) != std::string::npos) {
            lines_.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    if (!pending.empty()) lines_.push_back(pending);
    readerDone_ = true;
    changed_.notify_all();
}

void ServerProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

void ServerProcess::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        WaitExit(std::chrono::seconds(30));
    }
    if (reader_.joinable()) reader_.join();
}

// Polls every 5 ms. Once the child is reaped, pid_ becomes -1 so that a reused pid is never
// signalled, and later calls return the stored status. Death by signal is reported as 128 plus its
// number, so SIGKILL (9) gives 137. Joining the reader makes the log complete before the status is
// returned.
int ServerProcess::WaitExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return exitStatus_;
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (reader_.joinable()) reader_.join();
            return exitStatus_;
        }
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ServerProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // This check may itself reap the child, so it stores the status for a later WaitExit. The
    // reader is left to be joined by Kill.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::vector<nlohmann::json> ServerProcess::Lines() {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    for (const auto& line : lines_) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        out.push_back(parsed.is_discarded() ? nlohmann::json{{"text", line}} : parsed);
    }
    return out;
}

// Each call scans from the first line, so a line logged before the call also matches. PRED runs
// with mutex_ held and must not call Lines() or LogText(), which lock it again. Lines that are not
// JSON are passed over.
bool ServerProcess::WaitForLine(const std::function<bool(const nlohmann::json&)>& pred,
                                std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    size_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        for (; seen < lines_.size(); ++seen) {
            auto parsed = nlohmann::json::parse(lines_[seen], nullptr, false);
            if (!parsed.is_discarded() && pred(parsed)) return true;
        }
        // Checked after the scan, so lines that arrived just before exit or the deadline are still
        // offered to PRED.
        if (readerDone_ || std::chrono::steady_clock::now() >= until) return false;
        changed_.wait_until(lock, until);
    }
}

std::string ServerProcess::LogText() {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& line : lines_) text += line + "\n";
    return text;
}

// ---------------------------------------------------------------- the HTTP client

namespace {

// libcurl may deliver a body in several pieces, hence the append. Returning any count other than
// the one received would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Called once per header line. "Content-Type: text/plain\r\n" is stored as "content-type" with
// value "text/plain"; the status line and the closing blank line have no colon and are passed
// over. A repeated header keeps its last value.
size_t CollectHeader(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient::HttpClient(std::string base) : base_(std::move(base)) {
    // The function-local static runs libcurl's global setup once, before the first handle is
    // created.
    static CurlGlobal global;
    curl_ = curl_easy_init();
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpAnswer HttpClient::Send(const std::string& method, const std::string& path, const std::string& body,
                            const std::vector<std::string>& headers) {
    CURL* c = static_cast<CURL*>(curl_);
    // Clears the options of the previous request but keeps the handle's open connections, so they
    // can be reused.
    curl_easy_reset(c);
    HttpAnswer answer;
    const std::string url = base_ + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Stops libcurl from collapsing "/../" and "/./", so the server receives the path exactly as
    // the test wrote it.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    if (!body.empty() || method == "POST" || method == "PUT") {
        // libcurl keeps this pointer without copying, so body must live until the transfer ends.
        // The explicit size allows zero bytes inside it. Setting it for an empty POST or PUT sends
        // a zero-length body; the verb still comes from CURLOPT_CUSTOMREQUEST.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_slist* list = nullptr;
    bool authorization = false;
    for (const auto& h : headers) {
        list = curl_slist_append(list, h.c_str());
        if (strncasecmp(h.c_str(), "Authorization:", 14) == 0) authorization = true;
    }
    if (!authorization && !token_.empty()) list = curl_slist_append(list, ("Authorization: Bearer " + token_).c_str());
    // An empty value removes the header, so larger bodies are sent without first waiting for a
    // "100 Continue".
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &answer.headers);
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(list);
    // On a transport failure status stays 0, though body and headers may hold whatever arrived
    // before it. An HTTP error such as 404 is not a failure here and is returned as a normal
    // answer.
    if (rc != CURLE_OK) {
        answer.error = curl_easy_strerror(rc);
        return answer;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.json = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.json.is_discarded()) answer.json = nullptr;
    return answer;
}

HttpAnswer HttpClient::Get(const std::string& path) { return Send("GET", path, "", {}); }

HttpAnswer HttpClient::Put(const std::string& path, const nlohmann::json& body, const std::string& key) {
    return Send("PUT", path, body.dump(),
                {"Content-Type: application/json", "Idempotency-Key: " + (key.empty() ? NewKey() : key)});
}

HttpAnswer HttpClient::Post(const std::string& path, const nlohmann::json& body, const std::string& key) {
    return Send("POST", path, body.dump(),
                {"Content-Type: application/json", "Idempotency-Key: " + (key.empty() ? NewKey() : key)});
}

// The counter makes keys differ within this process, and the random part separates them from those
// of other runs against the same database.
std::string NewKey() {
    static std::atomic<int> next{0};
    return "key-" + RandomHex(8) + "-" + std::to_string(next++);
}

std::string Escape(const std::string& text) {
    std::string out;
    // Iterating as unsigned char keeps bytes above 127 valid for isalnum and two digits wide. A
    // slash becomes "%2F", so it cannot split the path segment.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        }
    }
    return out;
}

// Sent without an Idempotency-Key, unlike Post. Any answer but 201 records a failure and returns a
// player with empty id and token.
TestPlayer MakePlayer(HttpClient& client, const std::string& name) {
    HttpAnswer a =
        client.Send("POST", "/v1/players", nlohmann::json{{"name", name}}.dump(), {"Content-Type: application/json"});
    EXPECT_EQ(a.status, 201) << a.body << a.error;
    if (a.status != 201) return {};
    return TestPlayer{a.json["player"], a.json["token"]};
}

std::string ConfigPath() { return REGOLITH_SERVICES_CONFIG; }

// ---------------------------------------------------------------- the fixture

void ServerTest::SetUp() {
    // The skip returns from SetUp at once, leaving db_ empty and server_ null; TearDown still runs
    // and copes with both.
    REQUIRE_POSTGRES();
    db_ = Postgres::Get().NewDatabase();
    server_ = std::make_unique<ServerProcess>(db_, ServerArgs());
    ASSERT_TRUE(server_->Start());
    client_ = std::make_unique<HttpClient>(server_->Url());
}

void ServerTest::TearDown() {
    // Destroying the server kills and reaps it, so it is gone before its database is dropped.
    server_.reset();
    if (!db_.empty()) Postgres::Get().DropDatabase(db_);
}

std::unique_ptr<HttpClient> ServerTest::NewPlayerClient(const std::string& name, TestPlayer* out) {
    auto client = std::make_unique<HttpClient>(server_->Url());
    TestPlayer p = MakePlayer(*client, name);
    // Set only now because the token comes from the creation request, which this client sends
    // unsigned. The fixture's client_ is not affected.
    client->SetToken(p.token);
    if (out) *out = p;
    return client;
}

}  // namespace server_tests
