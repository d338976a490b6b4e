#pragma once
// Layer rule — services/: game services, adverts, analytics and their back ends; over render/ and below.
// The game-services client: a local player profile, cloud saves by name with version metadata
// and conflict detection, achievements (standard and incremental) and leaderboards, kept by a
// back end the configuration names (ServicesUri): a SQLite file, the game-services store, by
// default; two installations (two data directories) that point at one store play two devices of
// one player.
//
// The contract is the one of a remote service: every request answers later, on the main
// thread, in a later frame than the one that asked (never inside the call). Answers are
// delivered at the start of a frame, after its first-frame hooks, in the order of the requests.
// The back end runs on a worker thread of the client's own, so no request holds up a frame: a
// store that another installation holds is tried again there, and the answer comes when it is
// done. A write is committed to the store before its answer reaches the game, so a kill of the
// game after an answer loses nothing; the writes asked without a callback in one frame share one
// commit.
//
// Timing: the requests of a frame are handed to the worker together at the start of the next
// frame. In a windowed game a frame never waits: each answer comes in the first frame after the
// worker has it (usually the one after the hand-over). A headless engine's frames take no time,
// so there a frame gives the worker the time a frame would have (up to kHeadlessPatience) to
// finish what earlier frames asked, and every answer comes in the frame after its request, as
// runs must repeat; a busy store is not waited for even then.
//
// Index: configuration and records, then the client (sign-in, saved games, achievements,
// leaderboards, the services' own screens).
#include "platform/services/ServicesBackend.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

namespace detail {
class ServicesWorker;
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
    /// The back end (see ServicesUri): "sqlite:FILE" or a bare path, "memory:" (a store of this
    /// client's own), "memory:NAME" (one store shared by the clients of this process naming it).
    std::string services = "memory:";
    std::string player = "Player";  ///< the local player profile's name
    /// This installation (device); it tells another installation's commits from its own.
    std::string installation = "local";
    bool offline = false;  ///< the profile is offline: sign-in fails (failure paths)
    std::vector<AchievementDefinition> achievements;
    std::vector<std::string> leaderboards;  ///< the leaderboard identifiers
    /// How long a request keeps trying a store another installation holds; then it fails
    /// (TimeoutError, or false) with the reason in the log, and the next request tries again.
    std::chrono::milliseconds busyLimit{10000};
    /// When answers come (see the top of this file).
    enum class Timing {
        Engine,    ///< Headless on a headless engine, Windowed otherwise
        Windowed,  ///< a frame never waits: each answer comes in the first frame after it is ready
        Headless,  ///< a frame waits for what earlier frames asked (not for a busy store)
    };
    Timing timing = Timing::Engine;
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

// ---------------------------------------------------------------- the client

class GameServices {
public:
    GameServices();
    /// Closes the back end: what it was given is still written if it goes quickly (see
    /// ServicesWorker), nothing more is answered.
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// Builds the client for ENGINE (whose frames carry the answers) with CONFIG. The back end is
    /// opened on the worker before the first request: a damaged store is moved aside and a new
    /// one made; one that cannot be had (a folder that cannot be written, a URI this build cannot
    /// serve) leaves the client without a store, and every request then fails; one that another
    /// installation holds is opened by a later request. Calling it again replaces the client
    /// (pending answers of the old one are dropped).
    void Initialize(Engine& engine, GameServicesConfig config);
    bool Initialized() const { return engine_ != nullptr; }
    /// The back end has been opened.
    bool HasStore() const;
    const GameServicesConfig& Config() const { return config_; }

    // ---- sign-in ----
    /// Signs the local profile in: success unless the profile is offline or there is no store.
    void Authenticate(SuccessCallback done);
    bool IsAuthenticated() const { return authenticated_; }
    void SignOut();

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
    /// The kept versions of the save NAME, oldest first (the last ServicesBackend::kHistory).
    void LoadHistory(const std::string& name,
                     std::function<void(SavedGameRequestStatus, std::vector<SavedVersion>)> done);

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
    /// The longest a headless frame waits for the worker (a slow store; a busy one is not waited
    /// for). Past it the frame goes on, and the next ones do not wait until the worker caught up.
    static constexpr std::chrono::milliseconds kHeadlessPatience{500};
    /// Requests asked and not yet answered (tests).
    size_t PendingAnswers() const { return pending_.size(); }
    /// Every request asked so far is done, and its answer waits for the next frame (benchmarks).
    bool AnswersReady() const;

private:
    struct WorkerSide;
    struct Pending {
        std::uint64_t seq;
        long long askedInFrame;
        std::function<void()> answer;  // main thread: the game's callback, with what the work found
    };
    // Hands WORK (the request WHAT) to the worker and queues ANSWER for a frame after the current
    // one, once the work is done. QUIET: a write whose answer runs none of the game's code (no
    // callback). WORK runs on the worker: it holds none of the game's callbacks.
    template <class Result>
    void Ask(const std::string& what, bool quiet,
             std::function<BackendStatus(ServicesBackend&, WorkerSide&, Result&)> work,
             std::function<void(BackendStatus, Result&)> answer);
    void Pump();
    void PostPump();
    void Close();
    void Trace(const std::string& text) const;
    // Logs why a request failed on a store that stayed busy.
    void ReportBusy(const std::string& what) const;
    // Completes an open for NAME on the worker: KEEP holds this installation's own version,
    // chosen over a newer one (it is committed again), else the stored version is taken.
    void ResolveOpen(const std::string& name, std::optional<Bytes> keep, OpenCallback done);

    Engine* engine_ = nullptr;
    GameServicesConfig config_;
    std::string uri_;  // the back end's URI written out in full, for the log
    bool headless_ = false;
    bool authenticated_ = false;
    std::shared_ptr<WorkerSide> side_;
    std::unique_ptr<detail::ServicesWorker> worker_;
    std::deque<Pending> pending_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t lateUntil_ = 0;  // headless: the worker ran late; no waiting until it is past this
    bool pumpPosted_ = false;
    std::shared_ptr<char> alive_;  // posted pumps check it: the client may go before the engine
};

/// The engine's game-services client (one per engine, kept across scene loads).
GameServices& GameServicesOf(Engine& engine);

/// This installation's identity in the store: the stored setting "ServicesInstallation", made
/// once at random.
std::string GameServicesInstallation(Engine& engine);

/// The back end an engine uses, as a URI: --services URI (a bare path: that store file), else the
/// store file the stored setting "ServicesStore" names, else "services.sqlite" in the data
/// directory; "memory:" for an engine without a data directory.
std::string GameServicesUri(Engine& engine);

}  // namespace engine
