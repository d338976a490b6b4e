#pragma once
// Layer rule — services/: game services, adverts, analytics and their back ends; over render/ and below.
// The game-services client: a local player profile, cloud saves by name with version metadata
// and conflict detection, achievements (standard and incremental) and leaderboards, all kept in
// one SQLite file, the game-services store. Two installations (two data directories) that point
// at one store play two devices of one player.
//
// The contract is the one of a remote service: every request answers later, on the main
// thread, in a later frame than the one that asked (never inside the call). Answers are
// delivered at the start of a frame, after its first-frame hooks, in the order of the requests.
// A write is committed to the store before its answer reaches the game, so a kill of the game
// after an answer loses nothing; the writes answered without a callback in one frame share one
// commit.
//
// Index: configuration and records, then the client (sign-in, saved games, achievements,
// leaderboards, the services' own screens).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

namespace detail {
class ServicesStore;
}

// ---------------------------------------------------------------- configuration and records

/// An achievement the services know.
struct AchievementDefinition {
    std::string id;
    bool incremental = false;  ///< unlocked when its steps reach totalSteps
    int totalSteps = 0;        ///< incremental ones only (1 or more)
};

/// How the client is built (the game's start-up fills it).
struct GameServicesConfig {
    bool savedGames = false;  ///< saved games enabled; without, every saved-game request fails
    bool debugLog = false;    ///< every request and answer goes to the diagnostic log
    /// The store file; ":memory:" keeps a private store in memory (tests, no data directory).
    std::string storeFile = ":memory:";
    std::string player = "Player";  ///< the local player profile's name
    /// This installation (device); it tells another installation's commits from its own.
    std::string installation = "local";
    bool offline = false;  ///< the profile is offline: sign-in fails (failure paths)
    std::vector<AchievementDefinition> achievements;
    std::vector<std::string> leaderboards;  ///< the leaderboard identifiers
};

/// Status of a saved-game request.
enum class SavedGameRequestStatus {
    Success,              ///< done
    TimeoutError,         ///< the store was busy for too long
    InternalError,        ///< the store refused (disk full, damaged)
    AuthenticationError,  ///< not signed in
    BadInputError,        ///< a save name or handle that is not valid
};
const char* ToString(SavedGameRequestStatus status);

/// Where an open takes the save's data from.
enum class DataSource {
    ReadCacheOrNetwork,  ///< the cached copy when there is one, else the store
    ReadNetworkOnly,     ///< always the store
};

/// What the client tells about a saved game. A metadata from an open is the handle for the
/// read and the commit of that open.
struct SavedGameMetadata {
    std::string name;                 ///< the save's name ("Regolith")
    std::uint64_t version = 0;        ///< +1 on every commit; 0 for a save never written
    std::string description;          ///< free text set by a commit
    std::int64_t playedTimeMs = 0;    ///< total played time set by a commit
    std::int64_t lastModifiedMs = 0;  ///< wall-clock time of the last commit (ms since 1970)
    std::string lastWriter;           ///< the installation that made the last commit
    std::uint64_t openId = 0;         ///< the open this handle belongs to; 0: not opened
    bool IsOpen() const { return openId != 0; }
};

/// The changes a commit makes to the metadata besides the data (empty: none).
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::int64_t> playedTimeMs;
    std::optional<std::vector<std::uint8_t>> coverImage;  ///< accepted and not stored
};

/// Handed to a conflict handler: choosing one of the two versions completes the open with it.
class ConflictResolver {
public:
    ConflictResolver() = default;
    /// A resolver that hands the choice to CHOOSE (the client's own, or a test's).
    explicit ConflictResolver(std::function<void(const SavedGameMetadata&)> choose) : choose_(std::move(choose)) {}
    /// Chooses ORIGINAL or UNMERGED (the metadata passed to the handler); another one is refused.
    void ChooseMetadata(const SavedGameMetadata& chosen);

private:
    friend class GameServices;
    std::function<void(const SavedGameMetadata&)> choose_;
};

using Bytes = std::vector<std::uint8_t>;

/// A conflict: ORIGINAL is the version this installation last opened, read or wrote, UNMERGED
/// the newer one that another installation committed since. Data missing: no bytes.
using ConflictCallback = std::function<void(ConflictResolver& resolver, const SavedGameMetadata& original,
                                            const std::optional<Bytes>& originalData, const SavedGameMetadata& unmerged,
                                            const std::optional<Bytes>& unmergedData)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const Bytes&)>;
using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using SuccessCallback = std::function<void(bool)>;

/// An achievement as the player has it.
struct AchievementState {
    std::string id;
    bool incremental = false;
    int currentSteps = 0;  ///< incremental: steps reached (at most totalSteps)
    int totalSteps = 0;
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
    std::vector<LeaderboardScore> top;     ///< the best scores, best first
    std::optional<LeaderboardScore> mine;  ///< the local player's line, when it has a score
    int players = 0;                       ///< profiles with a score on it
};

// ---------------------------------------------------------------- the client

class GameServices {
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// Builds the client for ENGINE (whose frames carry the answers) with CONFIG. The store is
    /// opened now: a damaged one is moved aside and a new one made; one that cannot be opened
    /// leaves the client without a store, and every request then fails. Calling it again
    /// replaces the client (pending answers of the old one are dropped).
    void Initialize(Engine& engine, GameServicesConfig config);
    bool Initialized() const { return engine_ != nullptr; }
    bool HasStore() const;
    const GameServicesConfig& Config() const { return config_; }

    // ---- sign-in ----
    /// Signs the local profile in: success unless the profile is offline or there is no store.
    void Authenticate(SuccessCallback done);
    bool IsAuthenticated() const { return authenticated_; }
    void SignOut() { authenticated_ = false; }

    // ---- saved games ----
    /// Opens the save NAME (made empty when there is none). When another installation committed
    /// since this one last opened, read or wrote it, CONFLICT gets both versions first (with
    /// their data when PREFETCH) and the open completes with the one it chooses.
    void OpenWithManualConflictResolution(const std::string& name, DataSource source, bool prefetchData,
                                          ConflictCallback conflict, OpenCallback done);
    /// The whole data of an opened save (empty for a save never written).
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done);
    /// Writes DATA as the new version of an opened save with UPDATE, in one transaction.
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                      CommitCallback done);

    // ---- achievements ----
    /// PERCENT ≥ 100 unlocks a standard achievement; an incremental one gets that share of its
    /// steps (never fewer than it has). Unknown id or not signed in: false.
    void ReportProgress(const std::string& achievementId, double percent, SuccessCallback done);
    /// Adds STEPS (≥ 1) to an incremental achievement; it unlocks when they reach its total.
    void IncrementAchievement(const std::string& achievementId, int steps, SuccessCallback done);
    void UnlockAchievement(const std::string& achievementId, SuccessCallback done);
    /// Every defined achievement as the local player has it, in definition order.
    void LoadAchievements(std::function<void(bool, std::vector<AchievementState>)> done);

    // ---- leaderboards ----
    /// Records SCORE for the local player; the best score is kept. Unknown id or not signed
    /// in: false.
    void ReportScore(const std::string& leaderboardId, std::int64_t score, SuccessCallback done);
    /// The best TOP scores of a leaderboard and the local player's line.
    void LoadScores(const std::string& leaderboardId, int top, std::function<void(bool, LeaderboardScores)> done);

    // ---- the services' own screens ----
    /// Shows the achievements screen (through achievementsScreen) when signed in.
    void ShowAchievementsUI();
    /// Shows the leaderboards screen: every leaderboard with its best scores.
    void ShowLeaderboardUI();
    /// Set by the game's screens: they draw what the services hand them.
    std::function<void(const std::vector<AchievementState>&)> achievementsScreen;
    std::function<void(const std::vector<LeaderboardScores>&)> leaderboardsScreen;
    /// Set by those screens while one is open over the game.
    bool screenOpen = false;

    /// The best scores shown per leaderboard on its screen.
    static constexpr int kScreenTopScores = 8;
    /// Answers waiting for a later frame (tests).
    size_t PendingAnswers() const { return pending_.size(); }

private:
    struct Pending {
        long long askedInFrame;
        bool quiet;  // a store write whose answer runs none of the game's code (no callback)
        std::function<void()> answer;
    };
    // Queues ANSWER for a frame after the current one.
    void Later(std::function<void()> answer, bool quiet = false);
    void Pump();
    // Commits the store writes of the quiet answers run since the last commit.
    void WriteBatch();
    void Trace(const std::string& text) const;
    const AchievementDefinition* FindAchievement(const std::string& id) const;
    bool KnowsLeaderboard(const std::string& id) const;
    void CompleteOpen(const std::string& name, const std::optional<Bytes>& chosenData, const OpenCallback& done);

    Engine* engine_ = nullptr;
    GameServicesConfig config_;
    std::unique_ptr<detail::ServicesStore> store_;
    bool authenticated_ = false;
    std::vector<Pending> pending_;
    bool pumpPosted_ = false;
    std::uint64_t nextOpenId_ = 1;
    struct OpenSave {
        std::uint64_t openId;
        std::string name;
        std::uint64_t version;
        Bytes data;
    };
    std::vector<OpenSave> opens_;
    std::shared_ptr<char> alive_;  // posted pumps check it: the client may go before the engine
};

/// The engine's game-services client (one per engine, kept across scene loads).
GameServices& GameServicesOf(Engine& engine);

/// This installation's identity in the store: the stored setting "ServicesInstallation", made
/// once at random.
std::string GameServicesInstallation(Engine& engine);

/// The store file an engine uses: --services FILE, else the stored setting "ServicesStore", else
/// "services.sqlite" in the data directory; ":memory:" for an engine without a data directory.
std::string GameServicesStoreFile(Engine& engine);

}  // namespace engine
