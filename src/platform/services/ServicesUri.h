#pragma once
// The address of a game-services back end, as --services and the configuration name it:
//   sqlite:FILE    a store file (two data directories given one file play two devices)
//   FILE           a bare path means the same
//   memory:        a store of this client's own in memory (tests, a game without a data folder)
//   memory:NAME    one store in memory shared by every client of this process that names it
//   http://HOST…   the project's own server (https:// too)
#include <optional>
#include <string>

namespace engine {

struct ServicesUri {
    enum class Scheme {
        Sqlite,
        Memory,
        Http,
        Https,
    };
    Scheme scheme = Scheme::Memory;
    /// What follows "scheme:": the file, the shared store's name, or "//host/path".
    std::string location;

    /// The URI written out in full ("sqlite:FILE", not the bare path).
    std::string ToString() const;
    bool NeedsNetwork() const { return scheme == Scheme::Http || scheme == Scheme::Https; }

    /// Reads TEXT. Empty, an unknown scheme ("ftp://x") or a scheme without what it needs is
    /// refused with ERROR naming TEXT. A value with no scheme is a file path; one whose name holds
    /// a colon is written "./NAME" or "sqlite:NAME".
    static std::optional<ServicesUri> Parse(const std::string& text, std::string& error);
    /// The store file PATH, taken as a path whatever it holds (the stored setting "ServicesStore").
    static ServicesUri File(const std::string& path) { return {Scheme::Sqlite, path}; }
};

}  // namespace engine
