#pragma once
// Layer rule — io/: files, stored settings, saves, the log, the command line; includes no other engine folder.
// Files on disk: whole-file reads, crash-safe replacement, moving a damaged file aside and keeping
// dated copies.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

/// The whole file as bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::string& path);

/// The whole file as bytes when it is a readable file of at most MAXBYTES; otherwise nothing,
/// with WHY saying what is wrong ("is a folder, not a file", "is larger than N bytes", "cannot be
/// read"). Reads at most MAXBYTES + 1 bytes, so an endless device or pipe cannot fill memory.
std::optional<std::string> ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& why);

/// Replaces PATH with DATA so that a crash or kill at any moment leaves either the old complete
/// file or the new complete one: a temporary file in the same folder is written, flushed to disk
/// (fsync), renamed over PATH, and the folder itself is fsynced. Returns false (and logs an error
/// naming the file) when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& data);

/// Moves a damaged file to "PATH.damaged-YYYYMMDD-HHMMSS" (with a counter when that exists), so
/// that it is kept for the player and never overwritten. Returns the new path, empty on failure.
std::string MoveAside(const std::string& path);

/// Writes DATA as a new file "PATH.LABEL-YYYYMMDD-HHMMSS" (with a counter when that exists) beside
/// PATH, which is not touched: a copy kept for the player that never replaces another file.
/// Returns the new path, empty (logged) on failure.
std::string KeepCopy(const std::string& path, const char* label, const std::string& data);

/// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

bool FileExists(const std::string& path);

/// Removes the temporary files that a writer killed in the middle of WriteFileAtomic left in
/// FOLDER ("NAME.tmp-PID" whose process is gone). The real files are never touched.
void RemoveStaleTemporaryFiles(const std::string& folder);

/// $XDG_CACHE_HOME/regolith, else ~/.cache/regolith: what the game keeps to start sooner.
std::string DefaultCacheDirectory();

/// Joins two path pieces with one slash.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace engine
