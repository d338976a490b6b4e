#pragma once
// Strict reading of a request's JSON body: it must parse, be an object, hold every required
// field with its type and range, and hold no other field. Each fault is a 400 that names the
// field and what is wrong with it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace services {

/// Parses BODY as a JSON object (an empty body reads as {}); throws HttpError 400 naming the byte
/// where parsing stopped, or a nesting deeper than a request ever needs.
nlohmann::json ParseJsonObject(const std::string& body);

class Fields {
public:
    explicit Fields(const nlohmann::json& object) : object_(object) {}

    /// A whole number in [MIN, MAX].
    std::int64_t Int(const char* name, std::int64_t min, std::int64_t max);
    std::optional<std::int64_t> OptionalInt(const char* name, std::int64_t min, std::int64_t max);
    /// A string of at most MAX_BYTES bytes (any text).
    std::string String(const char* name, size_t maxBytes);
    std::optional<std::string> OptionalString(const char* name, size_t maxBytes);
    /// A name (NameProblem: 1 to MAX_BYTES bytes, no control characters).
    std::string Name(const char* name, size_t maxBytes);
    std::optional<std::string> OptionalName(const char* name, size_t maxBytes);
    /// Throws for a field none of the calls above asked for.
    void Done() const;

private:
    const nlohmann::json* Find(const char* name, bool required);
    const nlohmann::json& object_;
    std::set<std::string> seen_;
};

}  // namespace services
