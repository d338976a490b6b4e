/*
 * Turns game requests such as sign-in, saves, achievements and scores into jobs for one worker
 * thread and hands the results back to callbacks on the main thread. A request goes through Ask,
 * which pairs a job with an answer through a shared result slot and queues both under a rising
 * sequence number. Pump, posted to the engine while requests are pending, releases the held jobs
 * and runs finished answers in request order, no earlier than the frame after the asking. Jobs
 * share the state in WorkerSide, and Initialize must run before a request can be queued.
 */
#include "platform/services/GameServices.h"

#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/ServicesUri.h"
#include "platform/services/detail/ServicesWorker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace engine {
namespace {

using Worker = detail::ServicesWorker;
constexpr BackendStatus kOk = BackendStatus::Ok;

// Wall-clock milliseconds since the system clock's epoch. The value is used to stamp commits,
// achievements and scores, not to measure waiting, because the system clock can be set back or
// forward.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Maps a backend result to what callers of the saved-game methods see. Busy becomes TimeoutError,
// since it reaches an answer when the store stayed held; Failed becomes InternalError.
SavedGameRequestStatus StatusOf(BackendStatus s) {
    switch (s) {
        case BackendStatus::Ok:
            return SavedGameRequestStatus::Success;
        case BackendStatus::Busy:
            return SavedGameRequestStatus::TimeoutError;
        case BackendStatus::Failed:
            break;
    }
    return SavedGameRequestStatus::InternalError;
}

// Leaves openId unset, so the result describes a version but is no handle. Register is the place
// that turns such metadata into something ReadBinaryData and CommitUpdate can look up.
SavedGameMetadata MetadataOf(const std::string& name, const SavedVersion& row) {
    SavedGameMetadata m;
    m.name = name;
    m.version = row.version;
    m.description = row.description;
    m.playedTimeMs = row.playedTimeMs;
    m.lastModifiedMs = row.modifiedMs;
    m.lastWriter = row.writer;
    return m;
}

bool ValidSaveName(const std::string& name) {
    // The services' rule for save names: 1 to 100 letters, digits and "-._~".
    if (name.empty() || name.size() > 100) return false;
    // The ranges are spelled out for ASCII, so the result does not depend on the locale. "slot-1"
    // passes, while "slot 1" fails on the space, and a letter outside ASCII fails on its bytes.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~';
    });
}

}  // namespace

const char* ToString(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
    }
    return "?";
}

void ConflictResolver::ChooseMetadata(const SavedGameMetadata& chosen) {
    // The exchange empties choose_ before the call, so a second choice finds nothing to run, even
    // one made from inside the first. Without it one conflict could queue two ResolveOpen requests
    // and answer the open twice.
    if (auto choose = std::exchange(choose_, nullptr))
        choose(chosen);
    else
        Log::Warning("Game services: a conflict was resolved twice; the second choice is ignored");
}

// ---------------------------------------------------------------- the worker's side

// What the jobs keep between them. The configuration is a copy the main thread never changes; the
// store state and the handles are touched by jobs only (the worker thread); the flags and the notes
// are shared with the main thread.
struct GameServices::WorkerSide {
    explicit WorkerSide(const GameServicesConfig& c) : config(c) {}
    const GameServicesConfig config;

    // Closed turns into Open or Unavailable in EnsureOpen and stays Closed after a busy try. The
    // other two states are final for this WorkerSide; Initialize starts again with a new one.
    enum class Store { Closed, Open, Unavailable };
    Store store = Store::Closed;
    // One open version as it was found, with its own copy of the bytes. Reads are served from this
    // copy, and commits compare against its version number.
    struct OpenSave {
        std::uint64_t openId;
        std::string name;
        std::uint64_t version;
        Bytes data;
    };
    std::uint64_t nextOpenId = 1;
    std::vector<OpenSave> opens;  // the handles of a few recent opens

    // Becomes true only after both EnsureOpen and the backend's SignIn have succeeded. Jobs that
    // test this flag therefore need not open the store themselves. It is atomic because SignOut
    // clears it from the main thread.
    std::atomic<bool> signedIn{false};
    std::atomic<bool> storeOpen{false};
    std::mutex notesMutex;
    std::vector<LogLine> notes;  // for the main thread's log

    // Jobs must not write to the log themselves; they leave lines here, and Pump logs them on the
    // main thread.
    void Note(LogLevel level, std::string text) {
        std::lock_guard<std::mutex> lock(notesMutex);
        notes.push_back({level, "Game services: " + std::move(text)});
    }
    // Swaps the whole list out under the lock, so the caller can log the lines at leisure while a
    // job adds new ones.
    std::vector<LogLine> TakeNotes() {
        std::lock_guard<std::mutex> lock(notesMutex);
        return std::exchange(notes, {});
    }

    SaveKey Key(const std::string& name) const { return {config.player, name, config.installation}; }
    // The pointer leads into config, which is const and lives as long as this object, so a job may
    // keep it for its whole run. An unknown id gives null.
    const AchievementDefinition* FindAchievement(const std::string& id) const {
        for (const auto& a : config.achievements)
            if (a.id == id) return &a;
        return nullptr;
    }
    bool KnowsLeaderboard(const std::string& id) const {
        return std::find(config.leaderboards.begin(), config.leaderboards.end(), id) != config.leaderboards.end();
    }

    // Opens the store unless it is open: once for good, or again after a busy try.
    BackendStatus EnsureOpen(ServicesBackend& backend) {
        if (store == Store::Open) return kOk;
        if (store == Store::Unavailable) return BackendStatus::Failed;
        std::string why;
        const BackendStatus s = backend.Open(why);
        if (s == kOk) {
            store = Store::Open;
            // Mirrors the store state for HasStore, which runs on the main thread and must not
            // read the plain store field.
            storeOpen = true;
            // The backend may fill in a reason even when opening succeeds, and that text is logged
            // as a warning rather than dropped.
            if (!why.empty()) Note(LogLevel::Warning, why);
        } else if (s == BackendStatus::Failed) {
            store = Store::Unavailable;
            Note(LogLevel::Error, "no store (" + why + "); signing in will fail");
        }
        // Busy arrives here with store still Closed, so the next call tries to open again. No note
        // is left for it, because the request's own answer reports it through ReportBusy.
        return s;
    }

    // A handle for what an open found.
    SavedGameMetadata Register(const std::string& name, const SavedVersion& v) {
        SavedGameMetadata m = MetadataOf(name, v);
        m.openId = nextOpenId++;
        opens.push_back({m.openId, name, v.version, v.data});
        // New handles go to the back, so the front one is the oldest. The 17th open drops the
        // first handle, and a read or commit with that handle then gets BadInputError.
        if (opens.size() > 16) opens.erase(opens.begin());  // handles kept: a few recent opens
        return m;
    }
    // The pointer leads into the opens vector and is good only until the next Register or Forget.
    // Null means the metadata is no handle, or that the handle was used up by a commit or pushed
    // out by later opens.
    OpenSave* FindOpen(const SavedGameMetadata& game) {
        if (!game.IsOpen()) return nullptr;
        auto it = std::find_if(opens.begin(), opens.end(), [&](const OpenSave& o) { return o.openId == game.openId; });
        return it == opens.end() ? nullptr : &*it;
    }
    // Matches by address, so the argument must come from FindOpen with no change to opens in
    // between. It must not be used afterwards.
    void Forget(const OpenSave* open) {
        opens.erase(std::remove_if(opens.begin(), opens.end(), [&](const OpenSave& o) { return &o == open; }),
                    opens.end());
    }
};

// ---------------------------------------------------------------- the client

GameServices::GameServices() : alive_(std::make_shared<char>(0)) {}
GameServices::~GameServices() { Close(); }

// Safe to call at any time on the main thread: without a client it is false, and it turns true
// once a job has opened the store, signed in or not.
bool GameServices::HasStore() const { return side_ && side_->storeOpen; }

// Answers still pending are discarded without being called, so a caller must not count on its
// callback once the client is closed or rebuilt.
void GameServices::Close() {
    // The worker goes first, so that after the join no job is running while the queue and the
    // shared state are taken down.
    worker_.reset();  // finishes what it was given if it can do so quickly, and joins
    pending_.clear();
    side_.reset();
}

// Also serves to rebuild a running client. The order matters: the old worker is joined first, and
// engine_, side_ and worker_ must all be set before the Ask at the end, which uses each of them.
void GameServices::Initialize(Engine& engine, GameServicesConfig config) {
    Close();
    engine_ = &engine;
    config_ = std::move(config);
    // Decides whether Pump waits for the worker. An explicit Headless timing wins; Engine timing
    // follows the engine's own headless setting; another timing never waits.
    headless_ = config_.timing == GameServicesConfig::Timing::Headless ||
                (config_.timing == GameServicesConfig::Timing::Engine && engine.config().headless);
    authenticated_ = false;
    lateUntil_ = 0;
    alive_ = std::make_shared<char>(0);  // pumps posted for the old client find it gone
    // An old pump returns early without clearing this flag. Left true, it would make PostPump
    // refuse to post, and the new client's requests would never be answered.
    pumpPosted_ = false;
    std::string error;
    const auto uri = ServicesUri::Parse(config_.services, error);
    // Used for messages only. An address that cannot be parsed is shown as it was given, while the
    // backend receives the configured text either way.
    uri_ = uri ? uri->ToString() : config_.services;
    // WorkerSide takes its own copy of the configuration, so jobs can read it without a lock while
    // config_ stays with the main thread.
    side_ = std::make_shared<WorkerSide>(config_);
    worker_ = std::make_unique<Worker>(MakeServicesBackend(config_.services), config_.busyLimit);
    Trace("client for " + uri_ + ", player " + config_.player + ", installation " + config_.installation +
          (config_.savedGames ? ", saved games on" : ", saved games off"));
    // The store is opened on the worker ahead of the first request.
    struct Opened {};
    Ask<Opened>(
        "opening the store", false,
        [](ServicesBackend& backend, WorkerSide& side, Opened&) { return side.EnsureOpen(backend); },
        [this](BackendStatus s, Opened&) {
            if (s == kOk) Trace("store open");
        });
}

void GameServices::Trace(const std::string& text) const {
    if (config_.debugLog) Log::Info("[Game services] " + text);
}

void GameServices::ReportBusy(const std::string& what) const {
    Log::Warningf(
        "Game services: {} failed: the store {} stayed held by another installation for {:.1f} s; the next "
        "request tries again",
        what, uri_, static_cast<double>(config_.busyLimit.count()) / 1000.0);
}

// The path of every request. The work runs on the worker thread and may touch only the backend,
// the WorkerSide and its Result; the answer runs later on the main thread from Pump. The work can
// run more than once when the store is busy, so it must not use up what it captured, and lasting
// changes to WorkerSide belong after the last backend call that can return Busy.
template <class Result>
void GameServices::Ask(const std::string& what, bool quiet,
                       std::function<BackendStatus(ServicesBackend&, WorkerSide&, Result&)> work,
                       std::function<void(BackendStatus, Result&)> answer) {
    if (!engine_) return;  // no client: nothing ever answers
    // What the work finds, read by the answer once the worker has published the job.
    struct Slot {
        BackendStatus status = kOk;
        Result result;
    };
    auto slot = std::make_shared<Slot>();
    Worker::Job job;
    job.seq = nextSeq_++;
    job.quiet = quiet;
    // The job shares ownership of the slot and of side_, so both outlive the client's own
    // references if Close runs while the job is still at work.
    job.work = [slot, side = side_, work = std::move(work)](ServicesBackend& backend) {
        slot->result = Result();  // each try starts afresh
        slot->status = work(backend, *side, slot->result);
        return slot->status == BackendStatus::Busy ? Worker::Step::Busy : Worker::Step::Done;
    };
    // Entries are added with rising sequence numbers and frame counts. AnswersReady and Pump rely
    // on that order when they look only at the back or the front of the queue.
    pending_.push_back({job.seq, engine_->time().frameCount, [this, what, slot, answer = std::move(answer)] {
                            // A busy store is reported here once for all kinds of request, so the
                            // answers themselves only need to pass on the failure.
                            if (slot->status == BackendStatus::Busy) ReportBusy(what);
                            answer(slot->status, slot->result);
                        }});
    worker_->Hold(std::move(job));  // handed over at the start of the next frame, with the frame's others
    PostPump();
}

// Keeps at most one pump posted at a time, however many requests a frame makes. The posted
// function holds only a weak reference to alive_, because it may run after the client was
// destroyed or rebuilt.
void GameServices::PostPump() {
    if (pumpPosted_ || !engine_) return;
    pumpPosted_ = true;
    std::weak_ptr<char> alive = alive_;
    engine_->Post([this, alive] {
        if (alive.expired()) return;
        // Cleared before Pump runs, because Pump posts its successor through PostPump. In the
        // other order that post would be refused and the remaining requests would stall.
        pumpPosted_ = false;
        Pump();
    });
}

// Tells whether Pump could answer everything now, not whether the answers have run. Comparing with
// the last sequence number is enough because the numbers rise along the queue.
bool GameServices::AnswersReady() const {
    if (pending_.empty()) return true;
    return worker_ && !worker_->Holding() && worker_->Finished() >= pending_.back().seq;
}

void GameServices::Pump() {
    const long long frame = engine_->time().frameCount;
    // Jobs held since the last pump go to the worker before anything else; a headless wait for
    // them could not succeed while they were still held.
    worker_->Release();
    if (headless_) {
        // What earlier frames asked is answered now: the frame waits for it, as a frame's time
        // would have let it finish, unless the worker waits for a busy store or ran late before.
        std::uint64_t due = 0;
        // Finds the last request of an earlier frame. With requests 4 and 5 from frame 10 and 6
        // from frame 11, a pump in frame 11 stops at 6 and leaves due at 5.
        for (const auto& p : pending_) {
            if (p.askedInFrame >= frame) break;
            due = p.seq;
        }
        const std::uint64_t finished = worker_->Finished();
        // After a timeout on request 5, lateUntil_ is 5 and later pumps skip the wait until the
        // worker has finished 5. A slow store thus costs one wait of kHeadlessPatience, not one in
        // each frame.
        if (due > finished && finished >= lateUntil_ &&
            worker_->WaitFor(due, kHeadlessPatience) == Worker::Wait::TimedOut)
            lateUntil_ = due;
    }
    // Notes are logged before the answers run, so the reason a store could not be opened stands in
    // the log ahead of the failures it causes.
    for (const auto& line : side_->TakeNotes()) {
        if (line.level == LogLevel::Error)
            Log::Error(line.text);
        else if (line.level == LogLevel::Warning)
            Log::Warning(line.text);
        else
            Log::Info(line.text);
    }
    for (const auto& w : worker_->TakeWarnings()) Log::Warning("Game services: " + w);
    // Read again because the wait above may have let more jobs finish. Jobs that finish while the
    // answers run are left for the next pump.
    const std::uint64_t finished = worker_->Finished();
    std::weak_ptr<char> alive = alive_;
    // Stops at the first request that is unfinished or was made this frame, so callbacks keep the
    // order of the requests and never run in the frame that asked.
    while (!pending_.empty() && pending_.front().askedInFrame < frame && pending_.front().seq <= finished) {
        // The entry leaves the queue before its answer is called, since the answer may add
        // requests or clear the queue through Close. Left in place, the running function could be
        // destroyed under itself.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        p.answer();
        // From here on the members may belong to a new client or be gone, so nothing of this
        // object may be touched.
        if (alive.expired()) return;  // an answer rebuilt the client
    }
    // Requests made this frame (also by the answers above), or not done yet, wait for the next.
    if (!pending_.empty()) PostPump();
}

// ---------------------------------------------------------------- sign-in

void GameServices::Authenticate(SuccessCallback done) {
    Trace("authenticate " + config_.player);
    struct Signed {
        bool ok = false;
    };
    Ask<Signed>(
        "sign-in", false,
        [](ServicesBackend& backend, WorkerSide& side, Signed& r) {
            // Offline counts as a normal outcome for the backend, so kOk is returned with ok left
            // false, and the caller's callback receives false.
            if (side.config.offline) {
                side.signedIn = false;
                return kOk;
            }
            BackendStatus s = side.EnsureOpen(backend);
            if (s == kOk) s = backend.SignIn(side.config.player);
            r.ok = s == kOk;
            // Set as soon as the job ends, whereas authenticated_ follows with the answer. Jobs
            // queued behind this one look at this flag and need not wait for the sign-in callback.
            side.signedIn = r.ok;
            return s;
        },
        [this, done = std::move(done)](BackendStatus, Signed& r) {
            authenticated_ = r.ok;
            Trace(std::string("authenticate: ") + (r.ok ? "signed in" : config_.offline ? "offline" : "failed"));
            if (done) done(r.ok);
        });
}

void GameServices::SignOut() {
    authenticated_ = false;
    // Takes effect at once, also for requests already queued: a job that checks the flag after
    // this point refuses its request.
    if (side_) side_->signedIn = false;
}

// ---------------------------------------------------------------- saved games

namespace {

// Result of both steps of an open. When base is set and conflictTaken is false, no handle exists
// yet and opened is still blank; ResolveOpen makes the handle once the handler has chosen.
struct Opening {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameMetadata opened;          // the handle
    std::size_t bytes = 0;             // of the opened version
    std::optional<SavedVersion> base;  // a conflict for the handler: what this installation had...
    SavedVersion stored;               // ...and the newer version another one committed
    bool conflictTaken = false;        // a conflict without a handler: the newer version was taken
};

}  // namespace

// Without a conflict, or without a handler, one request finishes the open. With both, the first
// request only brings the two versions to the main thread, and the handler's choice starts a
// second one in ResolveOpen, which then calls done.
void GameServices::OpenWithManualConflictResolution(const std::string& name, DataSource source, bool prefetchData,
                                                    ConflictCallback conflict, OpenCallback done) {
    (void)source;  // one store: the cache and the network are the same
    Trace("open " + name);
    // Worked out before the callback is moved into the answer below. The job gets only this flag,
    // because the callback itself belongs to the main thread.
    const bool handled = static_cast<bool>(conflict);
    Ask<Opening>(
        "open " + name, false,
        [name, handled](ServicesBackend& backend, WorkerSide& side, Opening& r) {
            if (!side.signedIn) {
                r.status = SavedGameRequestStatus::AuthenticationError;
                return kOk;
            }
            if (!side.config.savedGames || !ValidSaveName(name)) {
                // Refusals are put in r.status and returned as kOk, since the backend did nothing
                // wrong. The answer lets a backend failure replace r.status, so the two kinds do
                // not get mixed up.
                r.status = SavedGameRequestStatus::BadInputError;
                return kOk;
            }
            SaveOpening found;
            if (auto s = backend.OpenSave(side.Key(name), found); s != kOk) return s;
            SavedVersion opened = std::move(found.current);
            if (found.conflictBase) {
                r.base = std::move(found.conflictBase);
                r.stored = opened;
                if (handled) return kOk;  // the handler chooses, on the main thread
                // No handler: the newest version wins, as an automatic resolution would.
                r.conflictTaken = true;
                if (auto s = backend.TakeSave(side.Key(name), opened); s != kOk) return s;
            }
            // Registered only after the last backend call, so a busy try that is run again leaves
            // no stray handle behind.
            r.opened = side.Register(name, opened);
            r.bytes = opened.data.size();
            return kOk;
        },
        [this, name, prefetchData, conflict = std::move(conflict), done = std::move(done)](BackendStatus s,
                                                                                           Opening& r) {
            if (s != kOk) r.status = StatusOf(s);
            if (r.status != SavedGameRequestStatus::Success) {
                Trace("open " + name + ": " + ToString(r.status));
                if (done) done(r.status, SavedGameMetadata{});
                return;
            }
            if (r.base) {
                Trace("open " + name + ": conflict between version " + std::to_string(r.base->version) + " and " +
                      std::to_string(r.stored.version) + " by " + r.stored.writer);
            }
            // A conflict taken without a handler already has its handle in r.opened and falls
            // through to the normal ending below.
            if (r.base && !r.conflictTaken) {
                // Filled by hand, with name, version and writer only; description, played time and
                // modification time keep their defaults, so a handler cannot compare the two sides
                // by them.
                SavedGameMetadata original;
                original.name = name;
                original.version = r.base->version;
                original.lastWriter = config_.installation;
                SavedGameMetadata unmerged = MetadataOf(name, r.stored);
                std::optional<Bytes> originalData;
                std::optional<Bytes> unmergedData;
                if (prefetchData) {
                    // The handler gets no data for a version whose bytes are empty, just as when
                    // prefetching is off, so a missing value does not by itself mean that
                    // prefetching was not asked for.
                    if (!r.base->data.empty()) originalData = r.base->data;
                    if (!r.stored.data.empty()) unmergedData = r.stored.data;
                }
                ConflictResolver resolver;
                std::weak_ptr<char> alive = alive_;
                // Everything the choice needs is copied in, so it does not depend on r, which
                // belongs to this request's slot.
                resolver.choose_ = [this, alive, name, done, baseData = r.base->data, baseVersion = r.base->version,
                                    storedVersion = r.stored.version](const SavedGameMetadata& chosen) {
                    // The handler might rebuild or destroy the client before it chooses; this must
                    // be tested before anything is reached through this.
                    if (alive.expired()) return;
                    // Only the version number of the choice counts. With base 3 and stored 5,
                    // handing back 3 commits this installation's bytes again, 5 takes the stored
                    // version, and another number is refused with a warning.
                    if (chosen.version != baseVersion && chosen.version != storedVersion) {
                        Log::Warningf("Game services: the chosen version {} of {} is neither of the two",
                                      chosen.version, name);
                        return;
                    }
                    // The two versions differ (the stored one is newer), so the version tells them apart.
                    if (chosen.version == baseVersion)
                        ResolveOpen(name, baseData, done);
                    else
                        ResolveOpen(name, std::nullopt, done);
                };
                conflict(resolver, original, originalData, unmerged, unmergedData);
                return;
            }
            Trace("open " + name + ": version " + std::to_string(r.opened.version) + ", " + std::to_string(r.bytes) +
                  " bytes");
            if (done) done(SavedGameRequestStatus::Success, r.opened);
        });
}

// With KEEP (this installation's own version, kept over a newer one) the chosen data is committed
// again, so the store holds what the open hands out; else the stored version is taken.
void GameServices::ResolveOpen(const std::string& name, std::optional<Bytes> keep, OpenCallback done) {
    Ask<Opening>(
        "open " + name, false,
        [name, keep = std::move(keep)](ServicesBackend& backend, WorkerSide& side, Opening& r) {
            SavedVersion chosen;
            // Both calls fill chosen with the version the store now holds, so the handle carries
            // the store's version number and not the one the handler saw.
            const BackendStatus s = keep ? backend.CommitSave(side.Key(name), *keep, {}, NowMs(), chosen)
                                         : backend.TakeSave(side.Key(name), chosen);
            if (s != kOk) return s;
            r.opened = side.Register(name, chosen);
            r.bytes = chosen.data.size();
            return kOk;
        },
        [this, name, done = std::move(done)](BackendStatus s, Opening& r) {
            if (s != kOk) {
                Trace("open " + name + ": " + ToString(StatusOf(s)));
                if (done) done(StatusOf(s), SavedGameMetadata{});
                return;
            }
            Trace("open " + name + ": version " + std::to_string(r.opened.version) + ", " + std::to_string(r.bytes) +
                  " bytes");
            if (done) done(SavedGameRequestStatus::Success, r.opened);
        });
}

// Serves the bytes kept since the open, not the store's current ones, so a commit made by another
// installation in the meantime does not show. The game argument must be a handle from an open that
// is still among the recent ones.
void GameServices::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    Trace("read " + game.name);
    struct Read {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        Bytes data;
    };
    Ask<Read>(
        "read " + game.name, false,
        [game](ServicesBackend& backend, WorkerSide& side, Read& r) {
            WorkerSide::OpenSave* open = side.FindOpen(game);
            // Sign-in is checked first, so a signed-out player with a stale handle gets
            // AuthenticationError, not BadInputError.
            if (!side.signedIn)
                r.status = SavedGameRequestStatus::AuthenticationError;
            else if (!open)
                r.status = SavedGameRequestStatus::BadInputError;
            if (r.status != SavedGameRequestStatus::Success) return kOk;
            r.data = open->data;
            // The backend is told which version was read, and its result decides the request: if
            // this call fails, the caller gets an error and no bytes although the copy was at
            // hand.
            return backend.NoteRead(side.Key(open->name), open->version, open->data);
        },
        [this, name = game.name, done = std::move(done)](BackendStatus s, Read& r) {
            if (s != kOk) r.status = StatusOf(s);
            Trace("read " + name + ": " + ToString(r.status) + ", " + std::to_string(r.data.size()) + " bytes");
            if (done) done(r.status, r.status == SavedGameRequestStatus::Success ? r.data : Bytes());
        });
}

// Commits new bytes for an open handle and uses the handle up; the next commit needs a new open. A
// newer version from another installation does not stop the commit and is only noted in the trace.
void GameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                                CommitCallback done) {
    Trace("commit " + game.name + ", " + std::to_string(data.size()) + " bytes");
    struct Commit {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        SavedGameMetadata written;
        bool overOther = false;  // written over a version another installation committed since the open
    };
    // The job captures copies of the handle, the update and the bytes, because the caller's
    // references need not outlive this call.
    Ask<Commit>(
        "commit " + game.name, false,
        [game, update, data](ServicesBackend& backend, WorkerSide& side, Commit& r) {
            WorkerSide::OpenSave* open = side.FindOpen(game);
            if (!side.signedIn)
                r.status = SavedGameRequestStatus::AuthenticationError;
            else if (!open)
                r.status = SavedGameRequestStatus::BadInputError;
            if (r.status != SavedGameRequestStatus::Success) return kOk;
            SavedVersion written;
            if (auto s = backend.CommitSave(side.Key(open->name), data, update, NowMs(), written); s != kOk) return s;
            // Opened at version 4, an undisturbed commit writes 5. If another installation wrote 5
            // first, this one becomes 6, which is not 4 + 1, and the trace names version 5 as the
            // one written over.
            r.overOther = written.version != open->version + 1;
            // Must come after the comparison above, which still reads through open. A failed or
            // busy commit returns earlier, so its handle stays usable.
            side.Forget(open);  // a handle serves one commit
            r.written = MetadataOf(game.name, written);
            return kOk;
        },
        [this, name = game.name, done = std::move(done)](BackendStatus s, Commit& r) {
            if (s != kOk) r.status = StatusOf(s);
            if (r.status != SavedGameRequestStatus::Success) {
                Trace(std::string("commit ") + name + ": " + ToString(r.status));
                if (done) done(r.status, SavedGameMetadata{});
                return;
            }
            if (r.overOther)
                Trace("commit " + name + ": written over version " + std::to_string(r.written.version - 1) +
                      " committed by another installation since this open");
            Trace("commit " + name + ": version " + std::to_string(r.written.version));
            if (done) done(SavedGameRequestStatus::Success, r.written);
        });
}

// Needs a sign-in but no open handle. The history is asked for by player and name, without the
// installation that is part of a save key.
void GameServices::LoadHistory(const std::string& name,
                               std::function<void(SavedGameRequestStatus, std::vector<SavedVersion>)> done) {
    Trace("history of " + name);
    struct History {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::vector<SavedVersion> versions;
    };
    Ask<History>(
        "history of " + name, false,
        [name](ServicesBackend& backend, WorkerSide& side, History& r) {
            if (!side.signedIn)
                r.status = SavedGameRequestStatus::AuthenticationError;
            else if (!side.config.savedGames || !ValidSaveName(name))
                r.status = SavedGameRequestStatus::BadInputError;
            if (r.status != SavedGameRequestStatus::Success) return kOk;
            return backend.SaveHistory(side.config.player, name, r.versions);
        },
        [done = std::move(done)](BackendStatus s, History& r) {
            if (s != kOk) r.status = StatusOf(s);
            // A failed request hands over an empty list, never the part that was read before the
            // failure.
            if (r.status != SavedGameRequestStatus::Success) r.versions.clear();
            if (done) done(r.status, std::move(r.versions));
        });
}

// ---------------------------------------------------------------- achievements

namespace {
// Shared by requests that only succeed or fail. A refusal, such as an unknown id or no sign-in,
// returns kOk with ok still false, so the answers must go by ok and not by the backend status.
struct Done {
    bool ok = false;
};
}  // namespace

// Turns a percentage into whole steps and raises the achievement to them. The callback gets false
// for an unknown id, a missing sign-in or a percentage that is not finite.
void GameServices::ReportProgress(const std::string& achievementId, double percent, SuccessCallback done) {
    Trace("report progress " + achievementId + " " + std::to_string(percent));
    // Taken before done is moved into the answer, after which the test would no longer be
    // reliable.
    const bool quiet = !done;
    Ask<Done>(
        "report progress " + achievementId, quiet,
        [achievementId, percent](ServicesBackend& backend, WorkerSide& side, Done& r) {
            const AchievementDefinition* def = side.FindAchievement(achievementId);
            // Infinities and NaN are refused here because clamping does not remove a NaN, and
            // converting one to int is undefined.
            if (!side.signedIn || !def || !std::isfinite(percent)) return kOk;
            const int total = def->incremental ? def->totalSteps : 1;
            const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
            // Rounds down, so 50 percent of 7 steps gives 3. The small addition makes up for
            // binary fractions: 29 percent of 100 steps computes as just under 29 and would
            // otherwise become 28.
            const int steps = static_cast<int>(std::floor(share * total + 1e-9));
            // A plain achievement has a single step, so 99.9 percent gives 0 steps and no unlock.
            // For an incremental one no unlock is requested here, only the step count.
            const BackendStatus s = backend.RaiseAchievement(side.config.player, achievementId, steps, total,
                                                             !def->incremental && percent >= 100, NowMs());
            r.ok = s == kOk;
            return s;
        },
        [this, achievementId, done = std::move(done)](BackendStatus, Done& r) {
            Trace("report progress " + achievementId + (r.ok ? ": done" : ": failed"));
            if (done) done(r.ok);
        });
}

// Adds steps to the present count, where ReportProgress sends a level to reach. Plain achievements
// and counts of zero or less are refused and answered with false.
void GameServices::IncrementAchievement(const std::string& achievementId, int steps, SuccessCallback done) {
    Trace("increment " + achievementId + " by " + std::to_string(steps));
    const bool quiet = !done;
    Ask<Done>(
        "increment " + achievementId, quiet,
        [achievementId, steps](ServicesBackend& backend, WorkerSide& side, Done& r) {
            const AchievementDefinition* def = side.FindAchievement(achievementId);
            if (!side.signedIn || !def || !def->incremental || steps <= 0) return kOk;
            const BackendStatus s =
                backend.AddAchievementSteps(side.config.player, achievementId, steps, def->totalSteps, NowMs());
            r.ok = s == kOk;
            return s;
        },
        [this, achievementId, done = std::move(done)](BackendStatus, Done& r) {
            Trace("increment " + achievementId + (r.ok ? ": done" : ": failed"));
            if (done) done(r.ok);
        });
}

void GameServices::UnlockAchievement(const std::string& achievementId, SuccessCallback done) {
    Trace("unlock " + achievementId);
    const bool quiet = !done;
    Ask<Done>(
        "unlock " + achievementId, quiet,
        [achievementId](ServicesBackend& backend, WorkerSide& side, Done& r) {
            const AchievementDefinition* def = side.FindAchievement(achievementId);
            if (!side.signedIn || !def) return kOk;
            // All steps are sent along with the unlock, so an incremental achievement is raised to
            // its full count, and a plain one to 1 of 1.
            const int total = def->incremental ? def->totalSteps : 1;
            const BackendStatus s =
                backend.RaiseAchievement(side.config.player, achievementId, total, total, true, NowMs());
            r.ok = s == kOk;
            return s;
        },
        [this, achievementId, done = std::move(done)](BackendStatus, Done& r) {
            Trace("unlock " + achievementId + (r.ok ? ": done" : ": failed"));
            if (done) done(r.ok);
        });
}

void GameServices::LoadAchievements(std::function<void(bool, std::vector<AchievementState>)> done) {
    struct Loaded {
        bool ok = false;
        std::vector<AchievementState> list;
    };
    Ask<Loaded>(
        "loading the achievements", false,
        [](ServicesBackend& backend, WorkerSide& side, Loaded& r) {
            if (!side.signedIn) return kOk;
            // The ids keep the order of the configuration, because the loop below pairs entry i of
            // the progress with definition i.
            std::vector<std::string> ids;
            for (const auto& def : side.config.achievements) ids.push_back(def.id);
            std::vector<AchievementProgress> progress;
            if (auto s = backend.ReadAchievements(side.config.player, ids, progress); s != kOk) return s;
            // Bounded by both lists, so a shorter progress list is never read past its end.
            for (size_t i = 0; i < ids.size() && i < progress.size(); ++i) {
                const AchievementDefinition& def = side.config.achievements[i];
                AchievementState a;
                a.id = def.id;
                a.incremental = def.incremental;
                a.totalSteps = def.incremental ? def.totalSteps : 1;
                a.currentSteps = progress[i].steps;
                a.unlocked = progress[i].unlocked;
                r.list.push_back(std::move(a));
            }
            r.ok = true;
            return kOk;
        },
        [done = std::move(done)](BackendStatus, Loaded& r) {
            if (!r.ok) r.list.clear();
            if (done) done(r.ok, std::move(r.list));
        });
}

// ---------------------------------------------------------------- leaderboards

void GameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, SuccessCallback done) {
    Trace("report score " + std::to_string(score) + " to " + leaderboardId);
    const bool quiet = !done;
    Ask<Done>(
        "report score to " + leaderboardId, quiet,
        [leaderboardId, score](ServicesBackend& backend, WorkerSide& side, Done& r) {
            if (!side.signedIn || !side.KnowsLeaderboard(leaderboardId)) return kOk;
            const BackendStatus s = backend.ReportScore(leaderboardId, side.config.player, score, NowMs());
            r.ok = s == kOk;
            return s;
        },
        [this, leaderboardId, done = std::move(done)](BackendStatus, Done& r) {
            Trace("report score to " + leaderboardId + (r.ok ? ": done" : ": failed"));
            if (done) done(r.ok);
        });
}

namespace {
struct Scores {
    bool ok = false;
    LeaderboardScores scores;
};
}  // namespace

void GameServices::LoadScores(const std::string& leaderboardId, int top,
                              std::function<void(bool, LeaderboardScores)> done) {
    Ask<Scores>(
        "loading the scores of " + leaderboardId, false,
        [leaderboardId, top](ServicesBackend& backend, WorkerSide& side, Scores& r) {
            if (!side.signedIn || !side.KnowsLeaderboard(leaderboardId)) return kOk;
            // A negative top is raised to 0 before it reaches the backend.
            const BackendStatus s = backend.LoadScores(leaderboardId, side.config.player, std::max(top, 0), r.scores);
            r.ok = s == kOk;
            return s;
        },
        [leaderboardId, done = std::move(done)](BackendStatus, Scores& r) {
            // On failure the callback still learns which leaderboard it was about, with no scores
            // in it.
            if (done) done(r.ok, r.ok ? std::move(r.scores) : LeaderboardScores{leaderboardId, {}, std::nullopt, 0});
        });
}

// ---------------------------------------------------------------- the services' own screens

void GameServices::ShowAchievementsUI() {
    Trace("show achievements");
    // Goes through the ordinary request, so the screen appears a frame or more after the call, and
    // only if achievementsScreen is set when the answer runs.
    LoadAchievements([this](bool ok, std::vector<AchievementState> list) {
        if (!ok) {
            Log::Info("Game services: the achievements screen needs a signed-in player");
            return;
        }
        if (achievementsScreen)
            achievementsScreen(list);
        else
            Log::Warning("Game services: nothing draws the achievements screen");
    });
}

void GameServices::ShowLeaderboardUI() {
    Trace("show leaderboards");
    // Keeps signedIn apart from ok, so the answer can tell a missing sign-in from a store that
    // could not be read.
    struct Boards {
        bool signedIn = false;
        bool ok = false;
        std::vector<LeaderboardScores> boards;
    };
    Ask<Boards>(
        "loading the leaderboards", false,
        [](ServicesBackend& backend, WorkerSide& side, Boards& r) {
            if (!side.signedIn) return kOk;
            r.signedIn = true;
            for (const auto& id : side.config.leaderboards) {
                LeaderboardScores board;
                // One board that cannot be read ends the whole request, so the screen never shows
                // a part of them. When a busy request is tried again, Ask clears the result first
                // and no board is listed twice.
                if (auto s = backend.LoadScores(id, side.config.player, kScreenTopScores, board); s != kOk) return s;
                r.boards.push_back(std::move(board));
            }
            r.ok = true;
            return kOk;
        },
        [this](BackendStatus, Boards& r) {
            if (!r.signedIn) {
                Log::Info("Game services: the leaderboards screen needs a signed-in player");
                return;
            }
            if (!r.ok) {
                Log::Warning("Game services: the leaderboards cannot be read now");
                return;
            }
            if (leaderboardsScreen)
                leaderboardsScreen(r.boards);
            else
                Log::Warning("Game services: nothing draws the leaderboards screen");
        });
}

// ---------------------------------------------------------------- the engine's client

GameServices& GameServicesOf(Engine& engine) { return engine.Service<GameServices>(); }

// Gives the id that tells this installation from others in save keys and as the writer of
// versions. It is made once and kept in the settings; losing it there makes this copy count as a
// new installation.
std::string GameServicesInstallation(Engine& engine) {
    std::string id = engine.settings().GetString("ServicesInstallation");
    if (!id.empty()) return id;
    std::random_device device;
    // The standard allows random_device to be deterministic, so the clock is mixed in to make
    // equal ids on two machines less likely.
    std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(NowMs()));
    // Padded to 16 hexadecimal digits, so a value of 0xab becomes "00000000000000ab".
    id = fmt::format("{:016x}", bits());
    engine.settings().SetString("ServicesInstallation", id);
    return id;
}

// Picks the store address by precedence: the engine's services option, then the ServicesStore
// setting, then a database in the data directory, and memory when there is no such directory.
std::string GameServicesUri(Engine& engine) {
    const std::string& option = engine.config().services;
    if (!option.empty()) {
        std::string error;
        if (auto uri = ServicesUri::Parse(option, error)) return uri->ToString();
        return option;  // the client's log says what is wrong with it
    }
    const std::string setting = engine.settings().GetString("ServicesStore");
    // The setting is taken as a file path, unlike the option above, which may be any address that
    // ServicesUri understands.
    if (!setting.empty()) return ServicesUri::File(setting).ToString();
    if (engine.config().dataDir.empty()) return "memory:";
    return ServicesUri::File(JoinPath(engine.config().dataDir, "services.sqlite")).ToString();
}

}  // namespace engine
