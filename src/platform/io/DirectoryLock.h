#pragma once
// One running game per data directory: an exclusive lock held while the game runs.
#include <memory>
#include <string>

namespace engine {

/// An exclusive lock on a folder, held for the life of this object through a lock file in it
/// ("regolith.lock", locked with flock). The system drops the lock when the process ends, also
/// when it is killed, so a crashed game never blocks the next start. The file is left in place.
class DirectoryLock {
    struct Held {  // only TryLock makes one: a lock is always one that was taken
        explicit Held() = default;
    };

public:
    /// Takes the lock on FOLDER. Null when another process holds it (WHY names that process) or
    /// the lock file cannot be made (WHY says why).
    static std::unique_ptr<DirectoryLock> TryLock(const std::string& folder, std::string& why);
    /// The lock held through the open, locked file FD (see TryLock).
    DirectoryLock(Held, int fd) : fd_(fd) {}
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_;
};

}  // namespace engine
