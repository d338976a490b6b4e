#include "platform/io/Settings.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

namespace {

// One stored value, or nothing when it is of no kind the settings hold or cannot be held exactly
// (an integer beyond int, a float beyond float's range or not finite).
std::optional<Settings::Value> ReadValue(const nlohmann::json& v) {
    auto asFloat = [](double d) -> std::optional<Settings::Value> {
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return Settings::Value(static_cast<float>(d));
    };
    if (v.is_number_integer()) {
        // Unsigned numbers above the signed range read as unsigned: compare in the widest kind.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return Settings::Value(static_cast<int>(u));
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return Settings::Value(static_cast<int>(i));
    }
    if (v.is_number_float()) return asFloat(v.get<double>());
    if (v.is_string()) return Settings::Value(v.get<std::string>());
    if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number())
        return asFloat(v["float"].get<double>());
    return std::nullopt;
}

}  // namespace

Settings::Settings(std::string file) : file_(std::move(file)) {
    auto text = ReadFile(file_);
    if (!text) return;              // first run
    bool whole = true;              // the file has the shape of a settings file
    std::vector<std::string> lost;  // keys whose values cannot be read
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) {
            whole = false;
        } else {
            for (auto& [key, v] : j["values"].items()) {
                if (auto value = ReadValue(v))
                    values_[key] = std::move(*value);
                else
                    lost.push_back(key);
            }
        }
    } catch (const nlohmann::json::exception&) {
        whole = false;
    }
    if (!whole) {
        Log::Warningf("The stored settings file {} is damaged; using defaults", file_);
        values_.clear();
        MoveAside(file_);
        return;
    }
    if (!lost.empty()) {
        // One unreadable value costs that value only: the file as it was is kept aside, the
        // readable values stay and are written back at the next save.
        std::string keys;
        for (const auto& k : lost) keys += (keys.empty() ? "" : ", ") + k;
        Log::Warningf("The stored settings file {} holds values that cannot be read ({}); they are reset", file_, keys);
        MoveAside(file_);
        dirty_ = true;
    }
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Settings::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
    saveFailed_ = false;
}
void Settings::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: storing one would write a value the next start cannot read.
    if (!std::isfinite(value)) {
        Log::Warningf("Settings: {} cannot be {}; it keeps its value", key, value);
        return;
    }
    values_[key] = value;
    dirty_ = true;
    saveFailed_ = false;
}
void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
    saveFailed_ = false;
}
bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Settings::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) {
        dirty_ = true;
        saveFailed_ = false;
    }
}
void Settings::DeleteAll() {
    values_.clear();
    dirty_ = true;
    saveFailed_ = false;
}

bool Settings::Save() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) values[key] = *i;
        // A float is tagged so that 2.0 does not come back as the integer 2.
        else if (auto* f = std::get_if<float>(&v))
            values[key] = {{"float", *f}};
        else
            values[key] = std::get<std::string>(v);
    }
    nlohmann::json j = {{"version", 1}, {"values", values}};
    if (!WriteFileAtomic(file_, j.dump(2) + "\n")) {
        saveFailed_ = true;
        return false;
    }
    dirty_ = false;
    saveFailed_ = false;
    return true;
}

}  // namespace engine
