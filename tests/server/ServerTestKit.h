#pragma once
// What the server's tests share: the throw-away PostgreSQL (the ctest fixture's, or one this
// test program starts when run by hand), a fresh database a test, the server started as its own
// process against it, and an HTTP client (libcurl) that speaks to it.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server_tests {

/// The test cluster. Available() is false only when PostgreSQL cannot start here; Why() says why.
class Postgres {
public:
    static Postgres& Get();
    bool Available() const { return !conninfo_.empty(); }
    const std::string& Why() const { return why_; }
    /// A new empty database; its connection string.
    std::string NewDatabase();
    void DropDatabase(const std::string& conninfo);
    ~Postgres();

private:
    Postgres();
    std::string conninfo_;  // to the cluster's "postgres" database
    std::string why_;
    std::string ownState_;  // set when this process started the cluster itself
};

#define REQUIRE_POSTGRES()                                                                                       \
    do {                                                                                                         \
        if (!::server_tests::Postgres::Get().Available()) GTEST_SKIP() << ::server_tests::Postgres::Get().Why(); \
    } while (0)

/// SQL straight to a database, for what a test checks behind the server's back. Values are
/// returned as text; NULL as "<null>".
std::vector<std::vector<std::string>> Query(const std::string& conninfo, const std::string& sql);

/// The server as its own process, its log lines collected as they come. It dies with the thread
/// that started it (a test that crashes leaves no server behind).
class ServerProcess {
public:
    ServerProcess(std::string conninfo, std::vector<std::string> args = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Starts it on a free port and waits for its "listening" line; false (with the log in the
    /// failure message) when it exits or stays silent instead.
    ::testing::AssertionResult Start();
    /// Start in two halves, to start several servers at once: the process, then its "listening".
    void Launch();
    ::testing::AssertionResult WaitListening();
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    pid_t Pid() const { return pid_; }
    void Signal(int signal);
    /// SIGKILL and reap.
    void Kill();
    /// Waits for the process to end; its exit status, or -1 when it did not end within TIMEOUT.
    int WaitExit(std::chrono::milliseconds timeout);
    bool Running();
    /// Every log line so far, parsed (a line that is not JSON comes as {"text": ...}).
    std::vector<nlohmann::json> Lines();
    /// Waits for a log line PRED accepts.
    bool WaitForLine(const std::function<bool(const nlohmann::json&)>& pred, std::chrono::milliseconds timeout);
    std::string LogText();

private:
    void ReadLines(int fd);
    std::string conninfo_;
    std::vector<std::string> args_;
    pid_t pid_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool readerDone_ = false;
};

struct HttpAnswer {
    long status = 0;  ///< 0: no answer (ERROR says why)
    std::string body;
    nlohmann::json json;                         ///< the body parsed (null when it is not JSON)
    std::map<std::string, std::string> headers;  ///< lower-case names
    std::string error;
};

/// One keep-alive connection's worth of requests to a server.
class HttpClient {
public:
    explicit HttpClient(std::string base);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetBase(std::string base) { base_ = std::move(base); }
    /// Signs the following requests with TOKEN (empty: none).
    void SetToken(std::string token) { token_ = std::move(token); }

    HttpAnswer Get(const std::string& path);
    /// A write with a JSON BODY and an Idempotency-Key (a fresh one when KEY is empty).
    HttpAnswer Put(const std::string& path, const nlohmann::json& body, const std::string& key = "");
    HttpAnswer Post(const std::string& path, const nlohmann::json& body, const std::string& key = "");
    /// Anything: METHOD, PATH (escaped as given), a raw BODY, and HEADERS ("Name: value"); the
    /// token's Authorization is added unless a header names one.
    HttpAnswer Send(const std::string& method, const std::string& path, const std::string& body,
                    const std::vector<std::string>& headers);

private:
    std::string base_;
    std::string token_;
    void* curl_;
};

/// A key no other request of this run uses.
std::string NewKey();
/// Percent-escapes TEXT for a path segment (every byte but letters, digits and -._~).
std::string Escape(const std::string& text);

/// A player made through the API.
struct TestPlayer {
    std::string id;
    std::string token;
};
TestPlayer MakePlayer(HttpClient& client, const std::string& name = "Player");

/// The game's config (server/config.json of the source tree).
std::string ConfigPath();

/// A fresh database with a server started on it, and a client.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Arguments the server gets besides --listen, --db and --config (SetUp's server).
    virtual std::vector<std::string> ServerArgs() const { return {"--rate", "0", "--address-rate", "0"}; }
    /// A client signed in as a new player.
    std::unique_ptr<HttpClient> NewPlayerClient(const std::string& name, TestPlayer* out = nullptr);

    std::string db_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<HttpClient> client_;
};

}  // namespace server_tests
