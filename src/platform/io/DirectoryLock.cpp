/*
 * Holds an flock on a file in the data folder for as long as the returned object keeps the
 * descriptor open. The lock decides who runs, not the file's existence, so a file left behind
 * blocks nobody.
 */
#include "platform/io/DirectoryLock.h"

#include "platform/io/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

std::unique_ptr<DirectoryLock> DirectoryLock::TryLock(const std::string& folder, std::string& why) {
    const std::string file = JoinPath(folder, "regolith.lock");
    // O_TRUNC would wipe the holder's id before the lock is tried. O_CLOEXEC keeps programs
    // started through exec from inheriting the descriptor, and the lock with it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB fails at once instead of waiting for the holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            // The holder wrote its process id; it is only for the message.
            char buffer[32] = {};
            ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
            std::string pid = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            why = "the game is already running with the data directory " + folder +
                  (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            why = "cannot lock " + file + ": " + std::strerror(err);
        }
        ::close(fd);
        return nullptr;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or "99" written over "12345" would leave stray digits.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)ignored;  // the id only makes the message of a second copy nicer
    }
    return std::make_unique<DirectoryLock>(Held{}, fd);
}

DirectoryLock::~DirectoryLock() { ::close(fd_); }

}  // namespace engine
