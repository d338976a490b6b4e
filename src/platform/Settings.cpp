/*
 * Keeps typed settings in memory, filled from a JSON file at construction and written back by
 * Save. Setters and deletions only change the map and mark it dirty, so nothing reaches the disk
 * until Save is called. A value's type is part of its identity: the getters do not convert, and
 * the file format is arranged to bring back the type that was stored.
 */
#include "platform/Settings.h"

#include "platform/FileIO.h"
#include "platform/Log.h"

namespace engine {

Settings::Settings(std::string file) : file_(std::move(file)) {
    auto text = ReadFile(file_);
    if (!text) return;  // first run
    bool ok = true;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) {
            ok = false;
        } else {
            for (auto& [key, v] : j["values"].items()) {
                // Integers are tested before floats, so a plain 2 loads as an int and {"float":
                // 2.0} as a float. A boolean, null or array marks the whole file as damaged.
                if (v.is_number_integer())
                    values_[key] = v.get<int>();
                else if (v.is_number_float())
                    values_[key] = v.get<float>();
                else if (v.is_string())
                    values_[key] = v.get<std::string>();
                else if (v.is_object() && v.contains("float") && v["float"].is_number())
                    values_[key] = v["float"].get<float>();
                else
                    ok = false;
            }
        }
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    // Values read before the bad one are already in the map, so it is cleared: one bad entry drops
    // every setting rather than leaving half of them. Moving the file aside keeps a later Save
    // from replacing it.
    if (!ok) {
        Log::Warningf("The stored settings file {} is damaged; using defaults", file_);
        values_.clear();
        MoveAside(file_);
    }
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A key stored with another type counts as absent here: after SetFloat("x", 2), GetInt("x", 5)
    // returns 5, though HasKey("x") is true.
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
    // Deleting a key that is not there leaves dirty_ alone, so it causes no write.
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
    // With no file name the values live in memory only, and Save reports success.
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
    // dirty_ stays true after a failed write, so the next Save tries again even if no value has
    // changed since.
    if (!WriteFileAtomic(file_, j.dump(2) + "\n")) {
        saveFailed_ = true;
        return false;
    }
    dirty_ = false;
    saveFailed_ = false;
    return true;
}

}  // namespace engine
