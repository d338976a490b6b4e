/*
 * Splits the address of a back end into a scheme and the text after the first colon, and joins
 * them again. Parse first decides whether there is a scheme at all, since text without one is a
 * file path, and then checks what each scheme needs. ERROR is written just when nothing is
 * returned.
 */
#include "platform/services/ServicesUri.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr const char* kKnown = "sqlite:FILE, memory:, http://HOST or a file path";

// The cast matters: std::isalnum is undefined for a negative char, which a UTF-8 byte can be.
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string ServicesUri::ToString() const {
    switch (scheme) {
        case Scheme::Sqlite:
            return "sqlite:" + location;
        case Scheme::Memory:
            return "memory:" + location;
        // The location still starts with "//", so the colon alone is put back.
        case Scheme::Http:
            return "http:" + location;
        case Scheme::Https:
            return "https:" + location;
    }
    return location;
}

std::optional<ServicesUri> ServicesUri::Parse(const std::string& text, std::string& error) {
    if (text.empty()) {
        error = std::string("expected a game-services back end (") + kKnown + ")";
        return std::nullopt;
    }
    // A scheme: a letter, then letters, digits, '+', '-' or '.', up to the first colon. A value
    // without one ("saves/services.sqlite", "/tmp/x", "./a:b") is a file path.
    const size_t colon = text.find(':');
    // "saves/a:b" starts with a letter, but the '/' before its colon fails the last test, so it is
    // a file path.
    const bool hasScheme = colon != std::string::npos && colon > 0 &&
                           std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
                           std::all_of(text.begin(), text.begin() + static_cast<long>(colon), IsSchemeChar);
    if (!hasScheme) return File(text);
    std::string scheme = text.substr(0, colon);
    // "SQLite:A.db" is accepted as "sqlite"; the location keeps its case.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string rest = text.substr(colon + 1);
    if (scheme == "sqlite") {
        if (rest.empty()) {
            error = "\"" + text + "\" names no store file (sqlite:FILE)";
            return std::nullopt;
        }
        return ServicesUri{Scheme::Sqlite, rest};
    }
    // An empty name is valid here, unlike an empty file above: it asks for a store that is not
    // shared.
    if (scheme == "memory") return ServicesUri{Scheme::Memory, rest};
    if (scheme == "http" || scheme == "https") {
        if (rest.size() <= 2 || rest.compare(0, 2, "//") != 0) {
            error = "\"" + text + "\" names no server (" + scheme + "://HOST[:PORT])";
            return std::nullopt;
        }
        return ServicesUri{scheme == "http" ? Scheme::Http : Scheme::Https, rest};
    }
    error = "unknown scheme \"" + scheme + "\" in \"" + text + "\" (expected " + kKnown +
            "; a file name with a colon is written ./NAME)";
    return std::nullopt;
}

}  // namespace engine
