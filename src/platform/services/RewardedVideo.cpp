/*
 * Serves rewarded-video adverts locally, from settings read out of a JSON file. A request settles
 * what it can at the call, then queues a closure through Schedule, and LateUpdate runs the
 * closures whose frame and real time have both come. The game has to ask in the order Initialize,
 * Load, Show: a load puts the placement into loaded_, a show takes it out again and fills
 * showing_. OpenOverlay then spawns the video and freezes the game, and EndShow undoes that and
 * queues the closing answers. Listeners pass through Hold, so a tracked one that was freed
 * meanwhile is skipped.
 */
#include "platform/services/RewardedVideo.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Consent.h"
#include "platform/services/VideoOverlay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {
// These tables are indexed by the enumerator's numeric value in NameOf, so their order must match
// the enumerations in the header. AdsLoadError::NoFill is 4 and gives "NO_FILL". A value past the
// end of a table gives "Unknown".
constexpr const char* kInitErrors[] = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
constexpr const char* kLoadErrors[] = {"UNKNOWN",          "INITIALIZE_FAILED", "INTERNAL_ERROR",
                                       "INVALID_ARGUMENT", "NO_FILL",           "TIMEOUT"};
constexpr const char* kShowErrors[] = {"NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT",
                                       "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR",     "UNKNOWN"};
constexpr const char* kCompletion[] = {"COMPLETED", "SKIPPED", "UNKNOWN"};
constexpr const char* kResults[] = {"Failed", "Skipped", "Finished"};
}  // namespace

// The argument's value is ignored; its type alone selects the overload, which is how the NameOf
// template finds the table for an enumeration.
std::span<const char* const> EnumNames(AdsInitializationError) { return kInitErrors; }
std::span<const char* const> EnumNames(AdsLoadError) { return kLoadErrors; }
std::span<const char* const> EnumNames(AdsShowError) { return kShowErrors; }
std::span<const char* const> EnumNames(ShowCompletionState) { return kCompletion; }
std::span<const char* const> EnumNames(ShowResult) { return kResults; }

// ---------------------------------------------------------------- settings

AdvertSettings AdvertSettings::Load(const std::string& file, std::vector<std::string>& errors) {
    // Starts from the defaults, and each field below overwrites its own only when valid, so one
    // bad field does not cost the others.
    AdvertSettings s;
    auto text = ReadFile(file);
    if (!text) {
        errors.push_back(fmt::format("{}: cannot be read", file));
        return s;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // either; both cases end in the same fault below.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        errors.push_back(fmt::format("{}: not a JSON object", file));
        return s;
    }
    auto fault = [&](const char* field, const char* what) {
        errors.push_back(fmt::format("{}: {}: {}", file, field, what));
    };
    // In these readers an absent field is no fault: it keeps its default silently. Only a present
    // field of the wrong type or range is reported.
    auto boolean = [&](const char* field, bool& out) {
        if (!j.contains(field)) return;
        if (j[field].is_boolean())
            out = j[field].get<bool>();
        else
            fault(field, "expected true or false");
    };
    // Both bounds are accepted. A value outside them is refused rather than clamped: videoSeconds
    // of 0.2 is reported and stays at 15.
    auto number = [&](const char* field, float& out, float lo, float hi) {
        if (!j.contains(field)) return;
        if (!j[field].is_number() || j[field].get<double>() < lo || j[field].get<double>() > hi)
            fault(field, fmt::format("expected a number from {} to {}", lo, hi).c_str());
        else
            out = j[field].get<float>();
    };
    auto string = [&](const char* field, std::string& out) {
        if (!j.contains(field)) return;
        if (j[field].is_string() && !j[field].get<std::string>().empty())
            out = j[field].get<std::string>();
        else
            fault(field, "expected a non-empty text");
    };
    boolean("supported", s.supported);
    boolean("initializationFails", s.initializationFails);
    string("gameId", s.gameId);
    string("overlay", s.overlay);
    number("videoSeconds", s.videoSeconds, 0.5f, 120.0f);
    number("loadSeconds", s.loadSeconds, 0.0f, 60.0f);
    number("loadFailureChance", s.loadFailureChance, 0.0f, 1.0f);
    number("showFailureChance", s.showFailureChance, 0.0f, 1.0f);
    // A number written with a fraction, such as 2.0, is refused here because JSON parsing stores
    // it as floating point.
    if (j.contains("resultCallbackFrames")) {
        if (j["resultCallbackFrames"].is_number_integer() && j["resultCallbackFrames"].get<int>() >= 0 &&
            j["resultCallbackFrames"].get<int>() <= 600)
            s.resultCallbackFrames = j["resultCallbackFrames"].get<int>();
        else
            fault("resultCallbackFrames", "expected a whole number of frames from 0 to 600");
    }
    if (j.contains("placements")) {
        const auto& p = j["placements"];
        // The list is taken whole or not at all: a single empty or non-text id keeps the default
        // placements.
        bool ok = p.is_array() && !p.empty();
        if (ok)
            for (const auto& id : p) ok = ok && id.is_string() && !id.get<std::string>().empty();
        if (ok)
            s.placements = p.get<std::vector<std::string>>();
        else
            fault("placements", "expected a list of placement ids");
    }
    return s;
}

// ---------------------------------------------------------------- the service

RewardedVideo::RewardedVideo(Engine& engine) : engine_(engine), random_(engine.config().seed * 2654435761u + 17u) {
    std::vector<std::string> errors;
    settings_ = AdvertSettings::Load(JoinPath(engine.config().contentDir, AdvertSettings::kFile), errors);
    for (const auto& e : errors) Log::Errorf("Advert settings: {}", e);
}

RewardedVideo::~RewardedVideo() = default;

// Wraps a listener so that an answer can run later. The cast looks for LifeTracked on the
// listener's real object, since the listener interfaces do not derive from it. A listener that is
// not tracked is kept as a plain pointer and must outlive its answers. A null listener is allowed:
// get() then returns null and the answer skips the call.
template <class L>
RewardedVideo::Weak<L> RewardedVideo::Hold(L* listener) {
    Weak<L> w;
    w.listener = listener;
    if (const auto* tracked = dynamic_cast<const LifeTracked*>(listener)) {
        w.tracked = true;
        w.life = tracked->LifeToken();
    }
    return w;
}

// An answer has to pass two gates, real time and frame number. The frame count is raised to at
// least 1, so nothing is answered in the frame that asked. Asked in frame 100 at 20.0 s with a
// delay of 1.5 s, it may run from frame 101 on, once real time reaches 21.5 s.
void RewardedVideo::Schedule(double delaySeconds, long long frames, std::function<void()> run) {
    const Time& t = engine_.time();
    answers_.push_back({t.realtime + delaySeconds, t.frameCount + std::max(1LL, frames), std::move(run)});
}

// Callers record before they check anything, so refused requests are listed too. The consent is
// read at the time of the request; a later change does not alter earlier entries. The 65th entry
// pushes out the oldest.
void RewardedVideo::Record(const char* kind, const std::string& placementId) {
    const Consent& consent = ConsentOf(engine_);
    requests_.push_back({kind, placementId, consent.Given(), consent.PlayerId()});
    if (requests_.size() > kKeptRequests) requests_.erase(requests_.begin());
    Log::Infof("Advert request: {} {}({})", kind, placementId.empty() ? "" : placementId + " ",
               consent.Given() ? "personalised" : "not personalised, no player id");
}

void RewardedVideo::Initialize(const std::string& gameId, bool testMode, bool perPlacement,
                               IAdsInitializationListener* listener) {
    (void)testMode;
    (void)perPlacement;
    Record("initialize", "");
    auto l = Hold(listener);
    if (!settings_.supported) {
        Schedule(0.0, 1, [l] {
            if (auto* p = l.get()) p->OnInitializationFailed(AdsInitializationError::InternalError, "not supported");
        });
        return;
    }
    // A repeated call succeeds without looking at the game identifier again.
    if (initialized_) {
        Schedule(0.0, 1, [l] {
            if (auto* p = l.get()) p->OnInitializationComplete();
        });
        return;
    }
    std::string why;
    AdsInitializationError error = AdsInitializationError::Unknown;
    if (gameId.empty()) {
        error = AdsInitializationError::InvalidArgument;
        why = "an empty game identifier";
    } else if (gameId != settings_.gameId) {
        error = AdsInitializationError::InvalidArgument;
        why = "unknown game identifier " + gameId;
    } else if (settings_.initializationFails) {
        error = AdsInitializationError::InternalError;
        why = "the service did not start";
    }
    // Lets Load accept requests made between this call and its answer in a later frame.
    initializing_ = why.empty();
    Schedule(0.0, 1, [this, l, error, why] {
        if (why.empty()) {
            // The flags change before the listener is called, so it can go straight on to Load
            // from inside its callback.
            initialized_ = true;
            initializing_ = false;
            if (auto* p = l.get()) p->OnInitializationComplete();
        } else if (auto* p = l.get()) {
            p->OnInitializationFailed(error, why);
        }
    });
}

// Wrong state or an unknown placement is answered in the next frame, while a missing video and a
// success both take loadSeconds. The placement counts as loaded from the moment the success answer
// runs, not from this call.
void RewardedVideo::Load(const std::string& placementId, IAdsLoadListener* listener) {
    Record("load", placementId);
    auto l = Hold(listener);
    // The outer lambda borrows the locals, but the queued one copies what it needs, because it
    // runs after this call has returned.
    auto fail = [&](AdsLoadError error, std::string why, double after) {
        Schedule(after, 1, [l, placementId, error, why] {
            if (auto* p = l.get()) p->OnAdsFailedToLoad(placementId, error, why);
        });
    };
    if (!initialized_ && !initializing_)
        return fail(AdsLoadError::Initialization, "the service is not initialised", 0.0);
    if (std::find(settings_.placements.begin(), settings_.placements.end(), placementId) == settings_.placements.end())
        return fail(AdsLoadError::InvalidArgument, "no placement " + placementId, 0.0);
    // The draw is made now so that the answers do not depend on when frames fall.
    const bool noFill = settings_.loadFailureChance > 0.0f && random_.NextDouble() < settings_.loadFailureChance;
    if (noFill) return fail(AdsLoadError::NoFill, "no video is available", settings_.loadSeconds);
    Schedule(settings_.loadSeconds, 1, [this, l, placementId] {
        // The load may have been accepted while initialisation was still pending, so the state is
        // checked again now.
        if (!initialized_) {
            if (auto* p = l.get()) p->OnAdsFailedToLoad(placementId, AdsLoadError::Initialization, "not initialised");
            return;
        }
        // Loads do not add up: two loads of one placement are both answered but allow one show.
        if (!IsLoaded(placementId)) loaded_.push_back(placementId);
        if (auto* p = l.get()) p->OnAdsAdLoaded(placementId);
    });
}

bool RewardedVideo::IsLoaded(const std::string& placementId) const {
    return std::find(loaded_.begin(), loaded_.end(), placementId) != loaded_.end();
}

// A refused show leaves loaded_ untouched. An accepted one claims showing_ at once and opens the
// overlay in a later frame, through the same queue as the answers.
void RewardedVideo::Show(const std::string& placementId, ShowOptions options, IAdsShowListener* listener) {
    Record("show", placementId);
    auto l = Hold(listener);
    // The result callback has its own owner, separate from the listener. Without an owner it is
    // treated as untracked and is called regardless.
    std::weak_ptr<char> resultLife;
    const bool resultTracked = options.owner != nullptr;
    if (options.owner) resultLife = options.owner->LifeToken();
    // The result callback trails the listener by resultCallbackFrames. With 1, a show refused in
    // frame 100 tells the listener in frame 101 and the callback in frame 102.
    auto fail = [&](AdsShowError error, std::string why) {
        const int frames = settings_.resultCallbackFrames;
        Schedule(0.0, 1, [l, placementId, error, why] {
            if (auto* p = l.get()) p->OnAdsShowFailure(placementId, error, why);
        });
        if (options.resultCallback)
            Schedule(0.0, 1 + frames, [cb = options.resultCallback, resultLife, resultTracked] {
                if (!resultTracked || !resultLife.expired()) cb(ShowResult::Failed);
            });
    };
    if (!initialized_) return fail(AdsShowError::NotInitialized, "the service is not initialised");
    // Tested before the loaded check because a running show has already used up its load; asking
    // again for the same placement would otherwise be answered NotReady.
    if (showing_.active) return fail(AdsShowError::AlreadyShowing, "a video is on screen");
    if (!IsLoaded(placementId)) return fail(AdsShowError::NotReady, "nothing is loaded for " + placementId);
    // A shown video is used up: the next show needs a new load.
    std::erase(loaded_, placementId);
    // The draw comes after the load was used up, so a show that fails here needs a new load as
    // well.
    if (settings_.showFailureChance > 0.0f && random_.NextDouble() < settings_.showFailureChance)
        return fail(AdsShowError::InternalError, "the video could not be played");

    showing_ = Showing{};
    // Set before the overlay exists, so a second Show in the same frame is refused.
    showing_.active = true;
    showing_.placementId = placementId;
    showing_.listener = l;
    showing_.result = std::move(options.resultCallback);
    showing_.resultLife = resultLife;
    showing_.resultTracked = resultTracked;
    showing_.length = settings_.videoSeconds;
    // The queued closure uses this object, so it holds a weak token and does nothing once the
    // service is gone.
    std::weak_ptr<char> me = life_;
    Schedule(0.0, 1, [this, me] {
        if (!me.expired()) OpenOverlay();
    });
}

void RewardedVideo::OpenOverlay() {
    // Leaves a show that has ended, or already has its overlay, alone.
    if (!showing_.active || showing_.overlay) return;
    GameObject* overlay = nullptr;
    if (auto t = engine_.templates().Get(settings_.overlay)) overlay = engine_.Spawn(t.get());
    if (!overlay || !overlay->GetComponent<VideoOverlay>()) {
        if (overlay) engine_.Destroy(overlay);
        Log::Errorf("Advert settings: overlay: \"{}\" is not a template with a VideoOverlay on its root",
                    settings_.overlay);
        auto l = showing_.listener;
        auto result = std::move(showing_.result);
        const std::string id = showing_.placementId;
        // What the answers need was copied out above; clearing the state here lets the game ask
        // for another show.
        showing_ = Showing{};
        // Schedule raises the 0 to 1, so this failure still arrives in a later frame.
        Schedule(0.0, 0, [l, id] {
            if (auto* p = l.get()) p->OnAdsShowFailure(id, AdsShowError::VideoPlayerError, "no video overlay");
        });
        if (result) Schedule(0.0, settings_.resultCallbackFrames, [result] { result(ShowResult::Failed); });
        return;
    }
    showing_.overlay = overlay;
    // Remembers that an overlay once existed, which lets LateUpdate tell a lost overlay from one
    // not yet spawned.
    showing_.opened = true;
    // The countdown starts here and not at Show, so the frame spent waiting for the overlay does
    // not shorten the video.
    showing_.startReal = engine_.time().realtime;
    // The game beneath stands still and hears nothing until the video ends.
    showing_.timeScaleBefore = engine_.time().timeScale;
    engine_.time().timeScale = 0.0f;
    engine_.input().Capture(overlay, overlay->LifeToken());
    // Called last, when the state is complete, so the listener may query or skip the video from
    // inside this callback.
    if (auto* p = showing_.listener.get()) p->OnAdsShowStart(showing_.placementId);
}

// Before the overlay opens the full length is left. After that it is length minus elapsed real
// time, not below 0: a 15 s video opened at 20.0 s has 9 s left at 26.0 s and 0 from 35.0 s on.
float RewardedVideo::SecondsLeft() const {
    if (!showing_.active) return 0.0f;
    if (!showing_.opened) return showing_.length;
    const double left = showing_.length - (engine_.time().realtime - showing_.startReal);
    return static_cast<float>(std::max(0.0, left));
}

void RewardedVideo::Skip() {
    if (showing_.active && showing_.opened) EndShow(ShowCompletionState::Skipped);
}

// A click does not end the video. The placement id is copied because showing_ may be cleared
// before the answer runs.
void RewardedVideo::Click() {
    if (!showing_.active || !showing_.opened) return;
    auto l = showing_.listener;
    const std::string id = showing_.placementId;
    Schedule(0.0, 1, [l, id] {
        if (auto* p = l.get()) p->OnAdsShowClick(id);
    });
}

// Has to run before showing_ is cleared, since it needs the overlay and the saved time scale. The
// overlay may be gone already; the time scale is put back either way.
void RewardedVideo::RestoreGame() {
    if (GameObject* overlay = showing_.overlay.get()) {
        engine_.input().Release(overlay);
        engine_.Destroy(overlay);
    }
    engine_.time().timeScale = showing_.timeScaleBefore;
}

// The single way out for a video that has opened: skipped, watched to the end or its overlay lost.
// The game is restored at once, while the answers follow in later frames.
void RewardedVideo::EndShow(ShowCompletionState state) {
    RestoreGame();
    auto l = showing_.listener;
    auto result = std::move(showing_.result);
    auto resultLife = showing_.resultLife;
    const bool resultTracked = showing_.resultTracked;
    const std::string id = showing_.placementId;
    // Cleared before the answers are queued, so IsShowing() is already false when the listener
    // hears the end and it may ask for the next show.
    showing_ = Showing{};
    Schedule(0.0, 1, [l, id, state] {
        if (auto* p = l.get()) p->OnAdsShowComplete(id, state);
    });
    if (result) {
        // Anything but Completed counts as Skipped here, including the Unknown of a lost overlay,
        // so a result of Finished means the whole length ran.
        const ShowResult r = state == ShowCompletionState::Completed ? ShowResult::Finished : ShowResult::Skipped;
        Schedule(0.0, 1 + settings_.resultCallbackFrames, [result, r, resultLife, resultTracked] {
            if (!resultTracked || !resultLife.expired()) result(r);
        });
    }
}

// Ends a finished show first, then runs the due answers. Those EndShow has just queued are due a
// frame later at the earliest, so they are not part of this pass.
void RewardedVideo::LateUpdate() {
    // The overlay went away without an answer (its scene was unloaded): the show ends unwatched.
    if (showing_.active && showing_.opened && !showing_.overlay) {
        EndShow(ShowCompletionState::Unknown);
    } else if (showing_.active && showing_.overlay && SecondsLeft() <= 0.0f) {
        EndShow(ShowCompletionState::Completed);
    }
    const Time& t = engine_.time();
    // Answers may schedule more answers: take the due ones out first, run them in order.
    std::vector<Answer> due;
    for (auto it = answers_.begin(); it != answers_.end();) {
        // The small tolerance keeps rounding in the sum of time and delay from holding an answer
        // back for one more frame.
        if (t.frameCount >= it->dueFrame && t.realtime + 1e-9 >= it->dueReal) {
            due.push_back(std::move(*it));
            // Erasing in place keeps the rest in the order they were asked, which is also the
            // order in which answers due in the same frame run.
            it = answers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : due) a.run();
}

}  // namespace engine
