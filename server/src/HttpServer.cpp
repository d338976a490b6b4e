/*
 * Serves HTTP through libmicrohttpd and passes each whole request to one handler. For a request
 * the library calls OnStart, which allocates its Exchange, then OnRequest for the headers, for
 * each piece of the body and once more at the body's end, where the handler runs; OnCompleted then
 * logs the request and frees the Exchange. The library's threads share inFlight_ and closing_ with
 * the thread that shuts down. An orderly shutdown calls BeginShutdown, then WaitIdle, then Stop.
 */
#include "HttpServer.h"

#include "Log.h"
#include "Secrets.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace services {

// What one request gathers between the library's calls: its start, its body, and what it answered.
struct HttpServer::Exchange {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Grows to at most maxBody bytes, and Assemble moves it into the Request.
    std::string body;
    bool started = false;  // the headers are in
    bool tooLarge = false;
    // Keeps OnRequest from queuing a second answer.
    bool answered = false;
    // Stays 0 in the log line when the request ends before Answer is reached.
    int status = 0;
    // Counts dropped bytes too, so it can exceed what was kept in body.
    size_t bytesIn = 0;
    size_t bytesOut = 0;
    std::string method;
    std::string target;
    std::string id;
    std::string clientAddress;
    // Fields taken over from the response's log for the request's line.
    nlohmann::json log = nlohmann::json::object();
};

namespace {

// The path is decoded segment by segment by the API (ParseTarget), not by the library.
size_t KeepEscapes(void*, struct MHD_Connection*, char* text) { return std::strlen(text); }

void LibraryLog(void*, const char* format, va_list args) {
    char text[512];
    // A message longer than 511 characters is cut to fit.
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    Log::Warning("http_library", {{"message", line}});
}

MHD_Result CollectHeader(void* cls, enum MHD_ValueKind, const char* key, const char* value) {
    auto& headers = *static_cast<std::map<std::string, std::string, CaseInsensitiveLess>*>(cls);
    // A repeated header keeps its last value, whatever the case of its name.
    headers[key] = value ? value : "";
    return MHD_YES;
}

// Gives the numeric address without the port, or empty text when the library has none or the
// family is neither IPv4 nor IPv6.
std::string ClientAddress(struct MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "";
    char text[INET6_ADDRSTRLEN] = "";
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    } else if (a->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
    }
    return text;
}

// A client's request id is used when it is short, visible ASCII; otherwise one is made.
std::string RequestId(struct MHD_Connection* connection) {
    const char* given = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Request-Id");
    if (given) {
        const size_t n = std::strlen(given);
        bool ok = n > 0 && n <= 64;
        // Spaces, line breaks and bytes past ASCII fail, which matters because the id is sent back
        // as a header value.
        for (size_t i = 0; ok && i < n; ++i) ok = given[i] > 0x20 && given[i] < 0x7F;
        if (ok) return given;
    }
    return RandomHex(8);
}

// The library takes plain functions and a pointer, so these trampolines turn that pointer, given
// as this in Start, back into the server.
MHD_Result RequestTrampoline(void* self, struct MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* upload, size_t* uploadSize, void** state) {
    return static_cast<MHD_Result>(
        static_cast<HttpServer*>(self)->OnRequest(connection, url, method, upload, uploadSize, state));
}

// Called with the request line's target as sent (path and query, escapes and all) before
// anything else of a request: what it answers is the request's state from then on.
void* StartTrampoline(void* self, const char* uri, struct MHD_Connection*) {
    return static_cast<HttpServer*>(self)->OnStart(uri);
}

void CompletedTrampoline(void* self, struct MHD_Connection*, void** state, enum MHD_RequestTerminationCode why) {
    // A timeout, a broken connection or a daemon shutdown all count as not completed.
    static_cast<HttpServer*>(self)->OnCompleted(state, why == MHD_REQUEST_TERMINATED_COMPLETED_OK);
}

}  // namespace

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : options_(std::move(options)), handler_(std::move(handler)) {}

// Stopping first means no library thread can call back into a destroyed server.
HttpServer::~HttpServer() { Stop(); }

// Resolves the host, listens on the first address found, and returns with the library's threads
// already serving.
bool HttpServer::Start(std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options_.port);
    if (int rc = getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
        why = "cannot resolve the address " + options_.host + ": " + gai_strerror(rc);
        return false;
    }
    sockaddr_storage address{};
    // Copied because freeaddrinfo releases the original; the daemon needs the address only while
    // it starts.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    const bool v6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);

    // The library runs its own polling threads on epoll. MHD_USE_ITC gives them a channel to be
    // woken by, which BeginShutdown's quiesce relies on.
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    // The flag must match the family of the address passed below.
    if (v6) flags |= MHD_USE_IPv6;
    // The options are variadic and end at MHD_OPTION_END, so the casts to unsigned int give the
    // exact type the library reads. With more than one pool thread the handler runs concurrently
    // and must allow for it; a slow handler also holds up the other connections of its thread.
    // Idle connections close after 60 seconds.
    daemon_ =
        MHD_start_daemon(flags, 0, nullptr, nullptr, &RequestTrampoline, this, MHD_OPTION_EXTERNAL_LOGGER, &LibraryLog,
                         nullptr, MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
                         MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned int>(options_.threads),
                         MHD_OPTION_NOTIFY_COMPLETED, &CompletedTrampoline, this, MHD_OPTION_CONNECTION_TIMEOUT,
                         static_cast<unsigned int>(60), MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned int>(4000),
                         MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned int>(1024), MHD_OPTION_UNESCAPE_CALLBACK,
                         &KeepEscapes, nullptr, MHD_OPTION_URI_LOG_CALLBACK, &StartTrampoline, this, MHD_OPTION_END);
    if (!daemon_) {
        why = "cannot listen on " + options_.host + ":" + port + " (in use, or not an address of this machine)";
        return false;
    }
    // With a configured port of 0 the system picks one, and this is how it becomes known.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.port;
    return true;
}

void HttpServer::BeginShutdown() {
    // The exchange lets only the first call through, and sets closing_ before the quiesce, so
    // answers from here on ask clients to close.
    if (!daemon_ || closing_.exchange(true)) return;
    // Connections already accepted go on being served. The listening socket now belongs to the
    // caller.
    listenSocket_ = MHD_quiesce_daemon(daemon_);
    // The library no longer accepts on it; closing it makes new connections fail at once instead
    // of waiting in the backlog until the process goes.
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
}

// Polls every 10 ms until no request is in flight. Kept-alive connections between requests do not
// count, and a zero timeout still returns true when nothing is running.
bool HttpServer::WaitIdle(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (inFlight_.load() > 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void HttpServer::Stop() {
    if (!daemon_) return;
    // Returns once the library's threads have ended. Clearing daemon_ then makes a second Stop,
    // such as the destructor's, do nothing.
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

// Usable once per exchange, since the body is moved out. It leaves segments and query empty, as
// the target is not parsed here.
Request HttpServer::Assemble(struct MHD_Connection* connection, Exchange& exchange) {
    Request req;
    req.method = exchange.method;
    req.target = exchange.target;
    req.id = exchange.id;
    req.clientAddress = exchange.clientAddress;
    req.body = std::move(exchange.body);
    // CollectHeader casts this pointer back, so it must stay the exact map type of
    // Request::headers.
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &req.headers);
    return req;
}

// Records the outcome in the exchange for OnCompleted's log line, then queues the response.
int HttpServer::Answer(struct MHD_Connection* connection, Exchange& exchange, Response response) {
    exchange.answered = true;
    exchange.status = response.status;
    exchange.bytesOut = response.body.size();
    for (auto& [key, value] : response.log.items()) exchange.log[key] = value;
    // The library sends after this function has returned and RESPONSE is gone, hence the copy.
    MHD_Response* r =
        MHD_create_response_from_buffer(response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    MHD_add_response_header(r, "Content-Type", "application/json; charset=utf-8");
    MHD_add_response_header(r, "Cache-Control", "no-store");
    MHD_add_response_header(r, "X-Request-Id", exchange.id.c_str());
    for (const auto& [key, value] : response.headers) MHD_add_response_header(r, key.c_str(), value.c_str());
    if (closing_.load()) MHD_add_response_header(r, "Connection", "close");
    const MHD_Result rc = MHD_queue_response(connection, static_cast<unsigned int>(response.status), r);
    // Drops only this function's reference; a queued response lives until it is sent.
    MHD_destroy_response(r);
    return rc;
}

// The returned pointer comes back as *state in OnRequest and OnCompleted, and OnCompleted deletes
// it.
void* HttpServer::OnStart(const char* uri) {
    auto* exchange = new Exchange();
    exchange->target = uri ? uri : "";
    return exchange;
}

Response HttpServer::TooLarge() const {
    return Response::Error(413, "body_too_large",
                           "the body is larger than " + std::to_string(options_.maxBody) + " bytes");
}

// Runs in three phases: the first call has the headers only, calls with a nonzero size carry
// pieces of the body, and a later call with size zero marks its end. Setting the size to zero
// tells the library that the piece was taken whole.
int HttpServer::OnRequest(struct MHD_Connection* connection, const char* url, const char* method, const char* upload,
                          size_t* uploadSize, void** state) {
    auto* exchange = static_cast<Exchange*>(*state);
    if (!exchange) return MHD_NO;  // OnStart made one for every request
    if (!exchange->started) {
        // The headers are in: the request is in flight from here until OnCompleted.
        exchange->started = true;
        // Paired with the decrement in OnCompleted, which is skipped for exchanges that never
        // started.
        inFlight_.fetch_add(1);
        exchange->method = method;
        if (exchange->target.empty()) exchange->target = url;
        exchange->id = RequestId(connection);
        exchange->clientAddress = ClientAddress(connection);
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
        // A body of exactly maxBody bytes is allowed. Without a Content-Length, as with chunked
        // bodies, the running total below does the check.
        if (length && std::strtoll(length, nullptr, 10) > options_.maxBody) {
            // Answered before the body is read; the library closes the connection after it.
            exchange->tooLarge = true;
            return Answer(connection, *exchange, TooLarge());
        }
        // Success with no response queued tells the library to go on and read the body.
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        exchange->bytesIn += *uploadSize;
        if (!exchange->tooLarge) {
            // With a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 makes
            // the body too large.
            if (exchange->body.size() + *uploadSize > static_cast<size_t>(options_.maxBody)) {
                exchange->tooLarge = true;  // the rest is read and dropped
                // Swapping with an empty string frees the memory at once, where clear would keep
                // the capacity.
                std::string().swap(exchange->body);
            } else {
                exchange->body.append(upload, *uploadSize);
            }
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (exchange->answered) return MHD_YES;
    // The refusal waits until the body has been read to its end.
    if (exchange->tooLarge) return Answer(connection, *exchange, TooLarge());
    Response response;
    try {
        response = handler_(Assemble(connection, *exchange));
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client gets a general message.
        Log::Error("handler_failed", {{"id", exchange->id}, {"message", e.what()}});
        response = Response::Error(500, "internal", "the server failed on this request");
    }
    return Answer(connection, *exchange, std::move(response));
}

void HttpServer::OnCompleted(void** state, bool completed) {
    auto* exchange = static_cast<Exchange*>(*state);
    if (!exchange) return;
    *state = nullptr;
    if (!exchange->started) {  // the connection closed before the headers were whole
        delete exchange;
        return;
    }
    // Measured from OnStart, so it includes receiving the body and sending the answer.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exchange->start).count();
    // The time is cut, not rounded, to two decimals: 12.3456 ms becomes 1234 / 100 = 12.34.
    nlohmann::json line = {{"id", exchange->id},
                           {"method", exchange->method},
                           {"path", exchange->target},
                           {"status", exchange->status},
                           {"ms", static_cast<double>(static_cast<long long>(ms * 100)) / 100},
                           {"bytesIn", exchange->bytesIn},
                           {"bytesOut", exchange->bytesOut},
                           {"client", exchange->clientAddress}};
    if (!completed) line["ended"] = "connection closed before the answer was sent";
    // Added last, so a handler's field replaces a standard one of the same name.
    for (auto& [key, value] : exchange->log.items()) line[key] = value;
    Log::Info("request", std::move(line));
    delete exchange;
    // Comes last, so when WaitIdle returns true the counted requests are logged and freed.
    inFlight_.fetch_sub(1);
}

}  // namespace services
