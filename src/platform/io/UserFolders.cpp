#include "platform/io/UserFolders.h"

#include "platform/io/FileIO.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "regolith";

// The base folder a variable names, or FALLBACK under HOME: the rules ignore a relative path.
std::string BaseFolder(const EnvironmentReader& environment, const char* variable, const char* home,
                       const char* fallback) {
    if (const char* v = environment(variable); v && v[0] == '/') return v;
    return JoinPath(home, fallback);
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// The removal of a name must reach the disk as the rename before it did.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

// Moves FROM (in FROMFOLDER) to TO, so that a whole copy exists at every moment.
void MoveOne(const std::string& fromFolder, const std::string& name, const std::string& toFolder,
             std::vector<std::string>& notes) {
    const std::string from = JoinPath(fromFolder, name);
    const std::string to = JoinPath(toFolder, name);
    if (!FileExists(from)) return;
    auto old = ReadFile(from);
    if (!old) {
        notes.push_back(fmt::format("The older {} cannot be read: it stays where it is", from));
        return;
    }
    if (FileExists(to)) {
        auto current = ReadFile(to);
        if (current && *current == *old) {
            // An earlier move got as far as the copy: only the old name is left to remove.
            if (::unlink(from.c_str()) != 0) {
                notes.push_back(fmt::format("The older {} cannot be removed: {}", from, std::strerror(errno)));
                return;
            }
            SyncFolder(fromFolder);
            notes.push_back(fmt::format("Finished moving {} to {}", from, to));
            return;
        }
        // Two different files: the one in the new place is the one in use, and the older one
        // is kept under a name no game reads, so it is never lost nor moved again.
        std::string aside = from + ".older-layout-" + Stamp();
        for (int i = 1; FileExists(aside); ++i) aside = from + ".older-layout-" + Stamp() + "-" + std::to_string(i);
        if (::rename(from.c_str(), aside.c_str()) != 0) {
            notes.push_back(fmt::format("The older {} cannot be renamed: {}", from, std::strerror(errno)));
            return;
        }
        SyncFolder(fromFolder);
        notes.push_back(fmt::format("{} is in use; the older {} was kept as {}", to, from, aside));
        return;
    }
    if (!WriteFileAtomic(to, *old)) {
        notes.push_back(fmt::format("The older {} cannot be copied to {}: it stays where it is", from, to));
        return;
    }
    if (::unlink(from.c_str()) != 0) {
        notes.push_back(fmt::format("{} was copied to {} but cannot be removed: {}", from, to, std::strerror(errno)));
        return;
    }
    SyncFolder(fromFolder);
    notes.push_back(fmt::format("Moved {} to {}", from, to));
}

}  // namespace

UserFolders DefaultUserFolders(const EnvironmentReader& environment) {
    const char* home = environment("HOME");
    if (!home || !*home) {
        // No home folder: an absolute XDG folder still counts, the rest stays beside the game.
        auto folder = [&](const char* variable) {
            const char* v = environment(variable);
            return v && v[0] == '/' ? JoinPath(v, kGameFolder) : std::string("regolith-data");
        };
        return {folder("XDG_DATA_HOME"), folder("XDG_CONFIG_HOME"), folder("XDG_STATE_HOME")};
    }
    return {JoinPath(BaseFolder(environment, "XDG_DATA_HOME", home, ".local/share"), kGameFolder),
            JoinPath(BaseFolder(environment, "XDG_CONFIG_HOME", home, ".config"), kGameFolder),
            JoinPath(BaseFolder(environment, "XDG_STATE_HOME", home, ".local/state"), kGameFolder)};
}

UserFolders SingleFolder(const std::string& dir) { return {dir, dir, dir}; }

bool MakeUserFolders(const UserFolders& folders, std::string& why) {
    for (const std::string* folder : {&folders.data, &folders.config, &folders.state})
        if (!MakeDirectories(*folder)) {
            why = "cannot create the folder " + *folder;
            return false;
        }
    return true;
}

std::vector<std::string> MoveOlderLayout(const UserFolders& folders) {
    std::vector<std::string> notes;
    const struct {
        const char* name;
        const std::string& folder;
    } moves[] = {{"settings.json", folders.config}, {"regolith.log", folders.state}};
    for (const auto& m : moves) {
        if (SameFolder(folders.data, m.folder)) continue;
        // A copy cut short by a kill left a temporary file beside its target.
        RemoveStaleTemporaryFiles(m.folder);
        MoveOne(folders.data, m.name, m.folder, notes);
    }
    return notes;
}

}  // namespace engine
