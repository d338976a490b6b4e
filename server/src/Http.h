#pragma once
// A request as the API sees it, and its answer. The HTTP library has already parsed the message;
// the path's segments and the query's values are percent-decoded here, one segment at a time, so
// an escaped slash stays inside its segment ("a%2Fb" is the one name "a/b").
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace services {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct Request {
    std::string method;                 ///< "GET", "PUT", ...
    std::string target;                 ///< the path as sent, escapes and all (for the log)
    std::vector<std::string> segments;  ///< the decoded path segments ("v1", "saves", "Regolith")
    std::map<std::string, std::string> query;
    std::map<std::string, std::string, CaseInsensitiveLess> headers;
    std::string body;
    std::string clientAddress;
    std::string id;  ///< the request id: the client's X-Request-Id, else one made here

    std::optional<std::string> Header(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string body;  ///< JSON text
    std::vector<std::pair<std::string, std::string>> headers;
    nlohmann::json log = nlohmann::json::object();  ///< extra fields for the request's log line

    static Response Json(int status, const nlohmann::json& body);
    /// {"error": CODE, "message": MESSAGE} with STATUS.
    static Response Error(int status, const std::string& code, const std::string& message);
};

/// Thrown by a handler to answer with an error; the transaction it ran in is rolled back.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}
    int Status() const { return status_; }
    const std::string& Code() const { return code_; }
    Response ToResponse() const { return Response::Error(status_, code_, what()); }

private:
    int status_;
    std::string code_;
};

/// Splits and decodes TARGET (path and query) into REQ; false with WHY for a broken escape or a
/// segment or value that is not valid UTF-8.
bool ParseTarget(const std::string& target, Request& req, std::string& why);

}  // namespace services
