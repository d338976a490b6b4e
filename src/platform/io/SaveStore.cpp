/*
 * Keeps JSON records by identifier, as files through the FileIO functions or, when folder_ is
 * empty, in the map memory_. Read checks the syntax only and returns the text unparsed. It shares
 * MoveAsideRecord with the public MoveAside, which serves callers that reject a record's content.
 */
#include "platform/io/SaveStore.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine {

std::string SaveStore::PathOf(const std::string& identifier) const { return JoinPath(folder_, identifier + ".json"); }

bool SaveStore::Exists(const std::string& identifier) const {
    if (folder_.empty()) return memory_.count(identifier) != 0;
    return FileExists(PathOf(identifier));
}

std::string SaveStore::Read(const std::string& identifier, const std::string& fallback) const {
    // Built for a store in memory too, where it only names the record in the warning.
    const std::string file = PathOf(identifier);
    std::optional<std::string> text;
    if (folder_.empty()) {
        if (auto it = memory_.find(identifier); it != memory_.end()) text = it->second;
    } else {
        text = ReadFile(file);
    }
    if (!text) return fallback;
    // A truncated or overwritten record is kept aside for the player, never read as one.
    if (!nlohmann::json::accept(*text)) {
        Log::Warningf("The saved record {} is not readable JSON; using defaults", file);
        MoveAsideRecord(identifier);
        return fallback;
    }
    return *text;
}

bool SaveStore::Write(const std::string& identifier, const std::string& text) {
    if (folder_.empty()) {
        memory_[identifier] = text;
        return true;
    }
    return WriteFileAtomic(PathOf(identifier), text);
}

std::string SaveStore::MoveAside(const std::string& identifier) { return MoveAsideRecord(identifier); }

std::string SaveStore::KeepCopy(const std::string& identifier, const char* label, const std::string& text) {
    if (folder_.empty()) {
        std::string name = identifier + "." + label;
        // Tries the bare name first, then a counter: with "GameData.old" taken, the copy becomes
        // "GameData.old-1".
        for (int i = 1; memory_.count(name); ++i) name = identifier + "." + label + "-" + std::to_string(i);
        memory_[name] = text;
        return name;
    }
    return engine::KeepCopy(PathOf(identifier), label, text);
}

std::string SaveStore::MoveAsideRecord(const std::string& identifier) const {
    if (folder_.empty()) {
        auto it = memory_.find(identifier);
        if (it == memory_.end()) return {};
        std::string aside = identifier + ".damaged";
        for (int i = 1; memory_.count(aside); ++i) aside = identifier + ".damaged-" + std::to_string(i);
        // Adding a key to a std::map leaves its iterators valid, so `it` still refers to the
        // damaged record here.
        memory_[aside] = std::move(it->second);
        memory_.erase(identifier);
        return aside;
    }
    // The qualifier matters: plain MoveAside would find the member, which calls this function
    // again without end.
    return engine::MoveAside(PathOf(identifier));
}

}  // namespace engine
