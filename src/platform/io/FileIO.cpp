/*
 * Reads files whole, replaces them so that readers find either the old or the new contents, keeps
 * dated copies and clears up leftovers. WriteFileAtomic and KeepCopy both write and sync a file
 * whose name ends in ".tmp-" and the process id, then rename it or link it into place.
 * RemoveStaleTemporaryFiles recognises leftovers by that ending, so the three must agree on it.
 */
#include "platform/io/FileIO.h"

#include "platform/io/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // For an empty file this marks ss as failed, but only the input stream is checked, so the
    // result is an empty string and not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& why) {
    std::error_code ec;
    // Opening a folder can succeed on Linux and fail only when read, so it is ruled out first.
    if (std::filesystem::is_directory(path, ec)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Read in pieces up to the limit, so that an endless source (/dev/zero, a pipe) stops there.
    std::string out;
    char buffer[65536];
    // The last, short read sets the fail state and ends the loop, after gcount has told how many
    // bytes to keep. A file of exactly maxBytes passes.
    while (in) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
        if (out.size() > maxBytes) {
            why = fmt::format("is larger than {} bytes", maxBytes);
            return std::nullopt;
        }
    }
    // End of file and a read error both end the loop; only the error sets bad.
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return out;
}

namespace {

// write may take only part of the data, so the loop goes on with the rest; a call interrupted by a
// signal is repeated.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    std::filesystem::path p(path);
    auto parent = p.parent_path();
    // A bare file name has no parent; "." gives the callers a folder they can open and sync.
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& data) {
    // Beside the target, because rename cannot cross file systems. The process id keeps two
    // running copies from sharing a temporary file.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a power loss could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close stands first so that it also runs after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::Errorf("Cannot write {}: {}", path, std::strerror(savedErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Errorf("Cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power loss could bring back the old name.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is no failure: the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// "PATH.LABEL-YYYYMMDD-HHMMSS" in local time, with "-N" after it for the Nth name of one second.
std::string DatedName(const std::string& path, const char* label, int n) {
    // The clock is read on each call, so the stamp may move on while a caller's loop counts up n.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = path + "." + label + "-" + stamp;
    if (n > 0) name += "-" + std::to_string(n);
    return name;
}

}  // namespace

std::string MoveAside(const std::string& path) {
    std::string target = DatedName(path, "damaged", 0);
    // rename would replace an existing file, so a free name is looked for first.
    for (int i = 1; FileExists(target); ++i) target = DatedName(path, "damaged", i);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Errorf("Cannot move the damaged file {} aside: {}", path, ec.message());
        return {};
    }
    Log::Warningf("The damaged file {} was kept as {}", path, target);
    return target;
}

std::string KeepCopy(const std::string& path, const char* label, const std::string& data) {
    // Written whole under a temporary name first, then given its dated name by a hard link, which
    // fails instead of replacing a file that already has that name.
    const std::string tmp = path + "." + label + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Cannot keep a copy beside {}: {}", path, std::strerror(errno));
        return {};
    }
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    std::string target;
    // A taken name (EEXIST) leads to the next number, up to 1000 tries; any other error ends the
    // loop. TARGET stays set only when the link was made, and the file lives on under it once the
    // temporary name is removed.
    for (int i = 0; ok && i < 1000; ++i) {
        target = DatedName(path, label, i);
        if (::link(tmp.c_str(), target.c_str()) == 0) break;
        savedErrno = errno;
        if (savedErrno != EEXIST) ok = false;
        target.clear();
    }
    ::unlink(tmp.c_str());
    if (!ok || target.empty()) {
        Log::Errorf("Cannot keep a copy beside {}: {}", path, std::strerror(savedErrno));
        return {};
    }
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return target;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the path afterwards.
    return std::filesystem::is_directory(path, ec);
}

// Folders count too. A symbolic link is followed, so one that points nowhere does not exist here.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        // In "save.json.tmp-4242" the ending starts at 9 and the id at 14.
        auto at = name.rfind(".tmp-");
        if (at == std::string::npos || !e.is_regular_file(ec)) continue;
        std::string pidText = name.substr(at + 5);
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        // A number that cannot be a process id was not written by us: it is left alone.
        long long number = 0;
        auto [end, err] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), number);
        if (err != std::errc() || end != pidText.data() + pidText.size() || number <= 0 ||
            number > std::numeric_limits<pid_t>::max())
            continue;
        // The range check keeps this cast exact. It also keeps out zero and negative numbers,
        // which kill would take as process groups.
        pid_t pid = static_cast<pid_t>(number);
        // A writer that still runs (another copy of the game) keeps its file.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
        std::filesystem::remove(e.path(), ec);
    }
}

std::string DefaultCacheDirectory() {
    // A relative XDG folder is ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return JoinPath(xdg, "regolith");
    if (const char* home = std::getenv("HOME"); home && *home) return JoinPath(JoinPath(home, ".cache"), "regolith");
    // Without either variable the folder is relative to the current directory.
    return "regolith-cache";
}

// An empty part adds no slash. B is appended even if it starts with a slash: "a" and "/b" give
// "a//b".
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

}  // namespace engine
