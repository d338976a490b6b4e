#include "platform/SaveStore.h"

#include "platform/FileIO.h"

namespace engine {

std::string SaveStore::PathOf(const std::string& identifier) const {
    return JoinPath(folder_, identifier + ".json");
}

bool SaveStore::Exists(const std::string& identifier) const { return FileExists(PathOf(identifier)); }

std::string SaveStore::Read(const std::string& identifier, const std::string& fallback) const {
    auto text = ReadFile(PathOf(identifier));
    return text ? *text : fallback;
}

bool SaveStore::Write(const std::string& identifier, const std::string& text) {
    return WriteFileAtomic(PathOf(identifier), text);
}

std::string SaveStore::MoveAside(const std::string& identifier) {
    return engine::MoveAside(PathOf(identifier));
}

}  // namespace engine
