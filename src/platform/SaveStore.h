#pragma once
// The local save store: records as JSON text under an identifier ("GameData").
#include <string>

namespace engine {

/// One file per identifier in a folder; every write replaces its file atomically.
class SaveStore {
public:
    SaveStore() = default;
    explicit SaveStore(std::string folder) : folder_(std::move(folder)) {}

    bool Exists(const std::string& identifier) const;
    /// The stored text, or FALLBACK when there is none or it cannot be read. A record that is
    /// not JSON (truncated, overwritten) is reported with a warning naming the file and moved
    /// aside; a record of the wrong shape is the reader's to report (MoveAside).
    std::string Read(const std::string& identifier, const std::string& fallback) const;
    /// Stores TEXT under IDENTIFIER; false (logged) when the disk refused.
    bool Write(const std::string& identifier, const std::string& text);
    /// Keeps a damaged record aside (never deleted) so that a later write cannot destroy it.
    std::string MoveAside(const std::string& identifier);
    std::string PathOf(const std::string& identifier) const;

private:
    std::string folder_;
};

}  // namespace engine
