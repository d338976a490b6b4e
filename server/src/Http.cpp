/*
 * Splits a request's target into decoded path segments and query values, looks up headers, and
 * builds JSON answers. ParseTarget cuts at the separators before decoding, so an escaped '&' or
 * '=' stays part of its key or value. Error answers also leave their code in the response's log
 * fields.
 */
#include "Http.h"

#include "Encoding.h"

#include <strings.h>

namespace services {

// Names differing only in case compare as equal, so they share one map entry and Header finds
// either spelling.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::optional<std::string> Request::Header(const std::string& name) const {
    auto it = headers.find(name);
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

Response Response::Json(int status, const nlohmann::json& body) {
    Response r;
    r.status = status;
    // dump throws when a string in BODY is not valid UTF-8.
    r.body = body.dump();
    return r;
}

Response Response::Error(int status, const std::string& code, const std::string& message) {
    Response r = Json(status, {{"error", code}, {"message", message}});
    r.log["error"] = code;
    return r;
}

// On failure REQ may hold the segments and values decoded so far.
bool ParseTarget(const std::string& target, Request& req, std::string& why) {
    const size_t q = target.find('?');
    const std::string_view path = std::string_view(target).substr(0, q);
    req.segments.clear();
    req.query.clear();
    size_t start = 0;
    // Empty segments vanish: "/v1//saves/" gives "v1" and "saves".
    while (start < path.size()) {
        if (path[start] == '/') {
            ++start;
            continue;
        }
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        auto segment = PercentDecode(path.substr(start, end - start), false);
        if (!segment) {
            why = "the path holds a broken %-escape";
            return false;
        }
        if (!IsValidUtf8(*segment)) {
            why = "the path is not valid UTF-8 once decoded";
            return false;
        }
        req.segments.push_back(std::move(*segment));
        start = end;
    }
    if (q == std::string::npos) return true;
    std::string_view query = std::string_view(target).substr(q + 1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        auto key = PercentDecode(pair.substr(0, eq), true);
        // A key without '=' gets an empty value.
        auto value = PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
        if (!key || !value) {
            why = "the query holds a broken %-escape";
            return false;
        }
        if (!IsValidUtf8(*key) || !IsValidUtf8(*value)) {
            why = "the query is not valid UTF-8 once decoded";
            return false;
        }
        // When a key is repeated, its last value stays.
        req.query[*key] = *value;
    }
    return true;
}

}  // namespace services
