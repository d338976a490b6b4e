#pragma once
// The local save store: records as JSON text under an identifier ("GameData").
#include <map>
#include <string>

namespace engine {

/// One file per identifier in a folder; every write replaces its file atomically. A store made
/// without a folder (an engine with no data directory: tests, the content check) keeps its
/// records in memory and never writes a file.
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
    /// Keeps TEXT as a dated copy beside the record ("GameData.json.LABEL-YYYYMMDD-HHMMSS"), never
    /// over another file; the record itself is not touched. Returns where it went, empty on failure.
    std::string KeepCopy(const std::string& identifier, const char* label, const std::string& text);
    std::string PathOf(const std::string& identifier) const;

private:
    std::string MoveAsideRecord(const std::string& identifier) const;

    std::string folder_;
    // The records of a store without a folder; a read may move a damaged one aside.
    mutable std::map<std::string, std::string> memory_;
};

}  // namespace engine
