#pragma once
// The back end of the game services: where profiles, saved games, achievements and scores are
// kept. GameServices calls it from its worker thread only, one call at a time, so a call may take
// as long as its store needs (a file on a slow disk, a server across the network) without holding
// up a frame. Which back end serves is named by a URI (ServicesUri): a SQLite file shared by the
// installations that point at it, a store in memory (tests), or later the project's own server.
//
// A call never waits for another installation: when the store is held by one (or a server asks
// to be asked again later) it answers Busy at once, having done nothing, and the worker tries it
// again after a pause. Every write is whole or not at all.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

/// How a call on a back end ended.
enum class BackendStatus {
    Ok,
    Busy,    ///< the store is held by another installation: nothing was done, ask again later
    Failed,  ///< refused (disk full, read-only, damaged under us, interrupted); LastError says why
};

/// One saved game of one profile, as seen from one installation (device).
struct SaveKey {
    std::string player;
    std::string name;
    std::string installation;
};

/// A version of a saved game.
struct SavedVersion {
    std::uint64_t version = 0;  ///< +1 on every commit; 0 for a save never written
    Bytes data;
    std::string description;        ///< free text set by a commit (not kept in the history)
    std::int64_t playedTimeMs = 0;  ///< total played time set by a commit (not kept in the history)
    std::int64_t modifiedMs = 0;    ///< wall-clock time of the commit (ms since 1970)
    std::string writer;             ///< the installation that made the commit
};

/// What an open of a saved game finds.
struct SaveOpening {
    SavedVersion current;  ///< the stored version (version 0 and no data: none yet)
    /// Set when another installation committed since this one last opened, read or wrote the save:
    /// the version this installation had then (version and data). Nothing is recorded in that
    /// case; TakeSave or CommitSave resolves the conflict.
    std::optional<SavedVersion> conflictBase;
};

/// The changes a commit makes to the metadata besides the data (empty: none).
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::int64_t> playedTimeMs;
    std::optional<std::vector<std::uint8_t>> coverImage;  ///< accepted and not stored
};

/// An achievement's progress for one profile (none yet: 0 steps, locked).
struct AchievementProgress {
    int steps = 0;
    bool unlocked = false;
};

/// One line of a leaderboard: rank 1 is the best score; equal scores share a rank.
struct LeaderboardScore {
    int rank = 0;
    std::string player;
    std::int64_t score = 0;
};

/// A leaderboard as the services' screen shows it.
struct LeaderboardScores {
    std::string id;
    std::vector<LeaderboardScore> top;     ///< the best scores, best first (equal ones: earliest first)
    std::optional<LeaderboardScore> mine;  ///< the local player's line, when it has a score
    int players = 0;                       ///< profiles with a score on it
};

class ServicesBackend {
public:
    virtual ~ServicesBackend() = default;

    // ---- the store ----
    /// Opens the store, making it when there is none. Ok: WHY may tell of something done on the
    /// way (a damaged store moved aside). Busy: another installation holds it. Failed: WHY says
    /// why no store can be had there; asking again will not help.
    virtual BackendStatus Open(std::string& why) = 0;
    /// What the last failed call ran into, for the log.
    virtual std::string LastError() const = 0;
    /// The writes from now until EndBatch may share one commit (a run of requests nobody waits
    /// for); a write that fails is undone alone. Nothing of them is durable before EndBatch.
    virtual void BeginBatch() {}
    /// Commits the batch's writes; Failed: all of them are lost.
    virtual BackendStatus EndBatch() { return BackendStatus::Ok; }
    /// Any thread: makes a call in progress end soon (Failed). Used when the game closes.
    virtual void Interrupt() {}

    // ---- profiles ----
    /// Signs PLAYER in, making the profile when it has none.
    virtual BackendStatus SignIn(const std::string& player) = 0;

    // ---- saved games ----
    /// Opens a saved game: without a conflict the current version becomes what KEY's installation
    /// has (a later open compares with it); with one, both versions are reported and nothing
    /// changes.
    virtual BackendStatus OpenSave(const SaveKey& key, SaveOpening& out) = 0;
    /// Takes the current version as what KEY's installation has (the newer side of a conflict).
    virtual BackendStatus TakeSave(const SaveKey& key, SavedVersion& out) = 0;
    /// KEY's installation has read VERSION with DATA.
    virtual BackendStatus NoteRead(const SaveKey& key, std::uint64_t version, const Bytes& data) = 0;
    /// Writes DATA as the next version (one more than the stored one, whoever wrote that), keeps
    /// it in the history and as what KEY's installation has, in one step. OUT: the new version.
    virtual BackendStatus CommitSave(const SaveKey& key, const Bytes& data, const SavedGameMetadataUpdate& update,
                                     std::int64_t nowMs, SavedVersion& out) = 0;
    /// Every kept version of a save, oldest first: the last kHistory commits.
    virtual BackendStatus SaveHistory(const std::string& player, const std::string& name,
                                      std::vector<SavedVersion>& out) = 0;
    static constexpr int kHistory = 50;

    // ---- achievements ----
    /// The progress of each of IDS, in their order.
    virtual BackendStatus ReadAchievements(const std::string& player, const std::vector<std::string>& ids,
                                           std::vector<AchievementProgress>& out) = 0;
    /// Raises the steps to at least STEPS (capped at TOTAL) and unlocks when they reach TOTAL or
    /// UNLOCK is true; never lowers either, so two installations' reports add up.
    virtual BackendStatus RaiseAchievement(const std::string& player, const std::string& id, int steps, int total,
                                           bool unlock, std::int64_t nowMs) = 0;
    /// Adds STEPS (capped at TOTAL); unlocks when they reach TOTAL.
    virtual BackendStatus AddAchievementSteps(const std::string& player, const std::string& id, int steps, int total,
                                              std::int64_t nowMs) = 0;

    // ---- leaderboards ----
    /// Keeps the better of PLAYER's stored and new score; the time of a score is when it was first
    /// reached, so an earlier equal score ranks first.
    virtual BackendStatus ReportScore(const std::string& leaderboard, const std::string& player, std::int64_t score,
                                      std::int64_t nowMs) = 0;
    /// The best TOP scores of a leaderboard, PLAYER's line and the number of profiles on it.
    virtual BackendStatus LoadScores(const std::string& leaderboard, const std::string& player, int top,
                                     LeaderboardScores& out) = 0;
};

/// The back end URI names (see ServicesUri), not yet opened. A URI that names none this build has
/// (an unknown scheme, a network address) gives one whose Open fails with the reason.
std::unique_ptr<ServicesBackend> MakeServicesBackend(const std::string& uri);

/// Whether URI names a back end this build has; ERROR names the value and says why not.
bool ServicesBackendAvailable(const std::string& uri, std::string& error);

}  // namespace engine
