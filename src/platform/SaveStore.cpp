/*
 * Stores each record as its own file, folder plus identifier plus ".json", and checks on reading
 * only that the text parses as JSON. The text is returned unchanged, so its shape is left to the
 * caller.
 */
#include "platform/SaveStore.h"

#include "platform/FileIO.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string SaveStore::PathOf(const std::string& identifier) const {
    return JoinPath(folder_, identifier + ".json");
}

bool SaveStore::Exists(const std::string& identifier) const { return FileExists(PathOf(identifier)); }

std::string SaveStore::Read(const std::string& identifier, const std::string& fallback) const {
    const std::string file = PathOf(identifier);
    auto text = ReadFile(file);
    if (!text) return fallback;
    // A truncated or overwritten record is kept aside for the player, never read as one.
    if (!nlohmann::json::accept(*text)) {
        Log::Warningf("The saved record {} is not readable JSON; using defaults", file);
        // The engine:: prefix is needed: inside the class, plain MoveAside finds the member, which
        // takes an identifier and is not const.
        engine::MoveAside(file);
        return fallback;
    }
    return *text;
}

bool SaveStore::Write(const std::string& identifier, const std::string& text) {
    return WriteFileAtomic(PathOf(identifier), text);
}

std::string SaveStore::MoveAside(const std::string& identifier) {
    return engine::MoveAside(PathOf(identifier));
}

}  // namespace engine
