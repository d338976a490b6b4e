/*
 * Turns a request body into a JSON object and reads its fields one at a time, throwing an
 * HttpError 400 at the first fault. A caller parses the body, wraps the object in Fields, asks for
 * each field it accepts and calls Done last, because Done rejects the keys no earlier call asked
 * for. The required readers check presence and then lean on their optional twins, so type and
 * range checks are written once. Fields keeps a reference to the object, which must outlive it.
 */
#include "JsonBody.h"

#include "Encoding.h"
#include "Http.h"

namespace services {
namespace {

constexpr int kMaxDepth = 8;

[[noreturn]] void Bad(const std::string& message) { throw HttpError(400, "invalid_body", message); }

}  // namespace

nlohmann::json ParseJsonObject(const std::string& body) {
    if (body.empty()) return nlohmann::json::object();
    // JSON text is UTF-8; the parser itself lets other bytes through inside strings.
    if (!IsValidUtf8(body)) throw HttpError(400, "malformed_json", "the body is not valid UTF-8");
    nlohmann::json value;
    bool tooDeep = false;
    try {
        // Returning false discards values but does not stop the parser, so the flag stays set and
        // is tested after parsing, ahead of the object check that a discarded value would fail
        // with a misleading message.
        value = nlohmann::json::parse(body, [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        });
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        throw HttpError(400, "malformed_json", "the body is not valid JSON: " + what);
    }
    if (tooDeep) throw HttpError(400, "malformed_json", "the body nests deeper than " + std::to_string(kMaxDepth));
    if (!value.is_object()) throw HttpError(400, "invalid_body", "the body must be a JSON object");
    return value;
}

const nlohmann::json* Fields::Find(const char* name, bool required) {
    // Noted before the lookup, so a field that is absent or null still counts as known to Done.
    seen_.insert(name);
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) {
        if (required) Bad(std::string("\"") + name + "\" is missing");
        return nullptr;
    }
    return &*it;
}

std::optional<std::int64_t> Fields::OptionalInt(const char* name, std::int64_t min, std::int64_t max) {
    const nlohmann::json* v = Find(name, false);
    if (!v) return std::nullopt;
    const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
    if (!v->is_number_integer()) Bad(std::string("\"") + name + "\" must be a whole number" + range);
    std::int64_t n;
    // The parser stores non-negative integers as unsigned. Comparing before the cast keeps
    // 9223372036854775808 from wrapping to a negative number that might pass the range check.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) Bad(std::string("\"") + name + "\" must be" + range);
        n = static_cast<std::int64_t>(u);
    } else {
        n = v->get<std::int64_t>();
    }
    if (n < min || n > max) Bad(std::string("\"") + name + "\" must be" + range);
    return n;
}

std::int64_t Fields::Int(const char* name, std::int64_t min, std::int64_t max) {
    // Throws when the field is absent, so the dereference below has a value.
    Find(name, true);
    return *OptionalInt(name, min, max);
}

std::optional<std::string> Fields::OptionalString(const char* name, size_t maxBytes) {
    const nlohmann::json* v = Find(name, false);
    if (!v) return std::nullopt;
    if (!v->is_string()) Bad(std::string("\"") + name + "\" must be a string");
    const auto& s = v->get_ref<const std::string&>();
    if (s.find('\0') != std::string::npos) Bad(std::string("\"") + name + "\" holds a NUL character");
    if (s.size() > maxBytes) Bad(std::string("\"") + name + "\" is longer than " + std::to_string(maxBytes) + " bytes");
    return s;
}

std::string Fields::String(const char* name, size_t maxBytes) {
    Find(name, true);
    return *OptionalString(name, maxBytes);
}

std::optional<std::string> Fields::OptionalName(const char* name, size_t maxBytes) {
    auto s = OptionalString(name, maxBytes);
    if (s) {
        if (const std::string problem = NameProblem(*s, maxBytes); !problem.empty())
            Bad(std::string("\"") + name + "\" " + problem);
    }
    return s;
}

std::string Fields::Name(const char* name, size_t maxBytes) {
    Find(name, true);
    return *OptionalName(name, maxBytes);
}

// Looks at the top-level keys only; keys inside nested objects are not checked here.
void Fields::Done() const {
    for (const auto& [key, value] : object_.items()) {
        if (!seen_.contains(key)) Bad("unknown field \"" + key + "\"");
    }
}

}  // namespace services
