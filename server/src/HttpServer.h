#pragma once
// HTTP/1.1 over libmicrohttpd: a pool of threads, each polling its connections with epoll, that
// hand every whole request to one handler and send what it answers. Bodies past the limit are
// answered 413 without being kept. Each request writes one log line when it is done.
//
// Shutdown: BeginShutdown stops taking connections (the listening socket closes); requests in
// flight, and new ones on connections already open, are still served and told to close the
// connection; Stop, once WaitIdle saw none left, closes the rest.
#include "Http.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

struct MHD_Daemon;
struct MHD_Connection;

namespace services {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    int threads = 8;
    long long maxBody = 1 << 20;
};

class HttpServer {
public:
    using Handler = std::function<Response(const Request&)>;

    HttpServer(HttpServerOptions options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds and starts the threads; false with WHY when the address cannot be used.
    bool Start(std::string& why);
    /// The bound port (the chosen one when the options said 0).
    int Port() const { return port_; }

    void BeginShutdown();
    /// True once no request is in flight, false when TIMEOUT passed first.
    bool WaitIdle(std::chrono::milliseconds timeout);
    void Stop();
    int InFlight() const { return inFlight_.load(); }

    // The library's callbacks (through trampolines of its exact types).
    int OnRequest(struct MHD_Connection* connection, const char* url, const char* method, const char* upload,
                  size_t* uploadSize, void** state);
    void OnCompleted(void** state, bool completed);
    void* OnStart(const char* uri);

private:
    struct Exchange;
    int Answer(struct MHD_Connection* connection, Exchange& exchange, Response response);
    Request Assemble(struct MHD_Connection* connection, Exchange& exchange);
    Response TooLarge() const;

    HttpServerOptions options_;
    Handler handler_;
    MHD_Daemon* daemon_ = nullptr;
    int listenSocket_ = -1;
    int port_ = 0;
    std::atomic<int> inFlight_{0};
    std::atomic<bool> closing_{false};
};

}  // namespace services
