#pragma once
// One running game per data directory: an exclusive lock held while the game runs.
#include <memory>
#include <string>

namespace engine {

/// An exclusive lock on a folder, held for the life of this object through a lock file in it
/// ("regolith.lock", locked with flock). The system drops the lock when the process ends, also
/// when it is killed, so a crashed game never blocks the next start. The file is left in place.
class DirectoryLock {
public:
    /// Takes the lock on FOLDER. Null when another process holds it (WHY names that process) or
    /// the lock file cannot be made (WHY says why).
    static std::unique_ptr<DirectoryLock> TryLock(const std::string& folder, std::string& why);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
