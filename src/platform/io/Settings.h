#pragma once
// Stored settings: small values by key that survive between runs (volumes, the selected map).
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <variant>

namespace engine {

/// Integers, floats and strings by key, kept in one JSON file of the data directory.
/// A value of another kind under a key reads as the default. Changes are written by Save(),
/// which the engine calls at the end of a frame in which something changed, at most once a
/// second (a dragged slider changes a value every frame), and when it shuts down.
class Settings {
public:
    Settings() = default;
    /// Loads FILE. A file that is truncated, not JSON or of the wrong shape is reported with a
    /// warning naming it, moved aside, and the defaults are used. A value that cannot be read (of
    /// no stored kind, or out of its kind's range) costs that key only: the file is moved aside
    /// as it was, and the other keys are kept and written back at the next save.
    explicit Settings(std::string file);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    /// A value that is not finite is refused (logged; the key keeps its value).
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes the file when something changed since the last save; true when it is on disk.
    bool Save();
    /// Something changed that is not on disk yet. After a failed save this stays false until the
    /// next change, so a full disk is not retried (and logged) on every frame.
    bool Dirty() const { return dirty_ && !saveFailed_; }
    const std::string& File() const { return file_; }

    /// A stored value.
    using Value = std::variant<int, float, std::string>;

private:
    std::string file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool saveFailed_ = false;
};

}  // namespace engine
