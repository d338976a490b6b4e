#pragma once
// The rewarded-video advertising service, served locally. It keeps the asynchronous contract of
// a phone's advert service: every request answers later, on the main thread, after the hooks
// of a later frame, through the listener that made it.
//
//   supported?  -> IsSupported()
//   initialise  -> OnInitializationComplete / OnInitializationFailed (next frame)
//   load        -> OnAdsAdLoaded / OnAdsFailedToLoad (after `loadSeconds` of real time)
//   show        -> OnAdsShowStart, then OnAdsShowClick for clicks on the video, then
//                  OnAdsShowComplete(Completed or Skipped) or OnAdsShowFailure; the show
//                  options' result callback answers Finished, Skipped or Failed
//                  `resultCallbackFrames` frames after the listener's last answer.
//
// The video is the game's own: a full-screen overlay spawned from the template named by the
// advert settings (a VideoOverlay on its root). While it plays, the game beneath is paused (time
// scale 0) and the overlay has the input; both are given back when it ends.
//
// Every request tells the service about the player only as far as the engine's Consent allows:
// with consent it carries the player's id and asks for personalised adverts, without it neither
// (the adverts still load and play). Requests() keeps what the last requests told.
//
// Advert settings come from content/ads.json (see AdvertSettings): placement ids, video length,
// load delay, the chances that a load or a show fails and whether the service is supported, so
// that tests can force every path.
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class LifeTracked;

enum class AdsInitializationError : int {
    Unknown,          ///< no better reason
    InternalError,    ///< the service failed inside
    InvalidArgument,  ///< an empty game identifier
    AdBlockerDetected,
};
enum class AdsLoadError : int {
    Unknown,
    Initialization,   ///< the service is not initialised
    InternalError,    ///< the service failed inside
    InvalidArgument,  ///< the placement id is not one of the settings' placements
    NoFill,           ///< no video was available (the settings' failure chance)
    Timeout,
};
enum class AdsShowError : int {
    NotInitialized,  ///< the service is not initialised
    NotReady,        ///< nothing is loaded for the placement
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,  ///< a video is on screen already
    InternalError,   ///< the settings' show failure chance
    Unknown,
};
/// How a show ended, as the show listener hears it.
enum class ShowCompletionState : int {
    Completed,  ///< watched to the end
    Skipped,    ///< the player skipped it
    Unknown,
};
/// How a show ended, as the show options' result callback hears it.
enum class ShowResult : int {
    Failed,
    Skipped,
    Finished,
};
std::span<const char* const> EnumNames(AdsInitializationError);
std::span<const char* const> EnumNames(AdsLoadError);
std::span<const char* const> EnumNames(AdsShowError);
std::span<const char* const> EnumNames(ShowCompletionState);
std::span<const char* const> EnumNames(ShowResult);
/// The enumeration value's name ("NoFill", "Completed", ...).
template <class E>
const char* NameOf(E value) {
    auto names = EnumNames(value);
    const auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : "Unknown";
}

/// Listeners. A listener that is also a component (or anything LifeTracked) is held weakly: once
/// it is freed, its answers are dropped.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};
class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) = 0;
};
class IAdsShowListener {
public:
    virtual ~IAdsShowListener() = default;
    virtual void OnAdsShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

/// What a show is asked with: the result callback, answered once per show.
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
    /// Held weakly like a listener: the callback is dropped once this is freed (may be null).
    const LifeTracked* owner = nullptr;
};

/// The advert settings (content/ads.json).
struct AdvertSettings {
    bool supported = true;                                    ///< false: the device has no advert service
    std::string gameId = "regolith-local";                    ///< the game identifier initialise expects
    std::vector<std::string> placements{"Android_Rewarded"};  ///< the placements that can load
    float videoSeconds = 15.0f;                               ///< length of a video (real seconds)
    float loadSeconds = 1.5f;                                 ///< delay before a load answers (real seconds)
    float loadFailureChance = 0.0f;                           ///< 0 to 1: a load answers NoFill
    float showFailureChance = 0.0f;                           ///< 0 to 1: a show fails before the video starts
    bool initializationFails = false;                         ///< initialise answers failed
    int resultCallbackFrames = 1;           ///< frames between the listener's answer and the result callback
    std::string overlay = "ui/VideoPanel";  ///< the template of the video overlay

    /// Reads FILE; faults (named with the file and field) go to ERRORS and leave the defaults.
    static AdvertSettings Load(const std::string& file, std::vector<std::string>& errors);
    static constexpr const char* kFile = "ads.json";  ///< under content/
};

class VideoOverlay;

/// What one request told the advertising service about the player.
struct AdRequest {
    std::string kind;           ///< "initialize", "load" or "show"
    std::string placementId;    ///< empty for "initialize"
    bool personalised = false;  ///< adverts may be chosen for this player (the player consented)
    std::string playerId;       ///< the player's id; empty without consent
};

class RewardedVideo : public System {
public:
    /// Reads the settings from the engine's content folder (faults are logged as errors and the
    /// defaults used).
    explicit RewardedVideo(Engine& engine);
    ~RewardedVideo() override;

    AdvertSettings& settings() { return settings_; }

    // ---- what the game asks ----
    bool IsSupported() const { return settings_.supported; }
    /// Initialises the service; answers the listener in the next frame. TESTMODE and
    /// PERPLACEMENT are accepted as a phone's service takes them (the local one always loads per
    /// placement and has no test adverts).
    void Initialize(const std::string& gameId, bool testMode, bool perPlacement, IAdsInitializationListener* listener);
    bool IsInitialized() const { return initialized_; }
    /// Loads PLACEMENTID; answers after the load delay.
    void Load(const std::string& placementId, IAdsLoadListener* listener);
    /// Shows a loaded video of PLACEMENTID. LISTENER may be null: then only the result callback
    /// hears how it ended.
    void Show(const std::string& placementId, ShowOptions options, IAdsShowListener* listener = nullptr);
    /// A placement that loaded and was not shown since.
    bool IsLoaded(const std::string& placementId) const;
    /// A video is on screen.
    bool IsShowing() const { return showing_.active; }
    /// The overlay of the video on screen (null when none).
    GameObject* Overlay() const { return showing_.overlay.get(); }
    /// The last kKeptRequests requests, oldest first.
    const std::vector<AdRequest>& Requests() const { return requests_; }
    static constexpr std::size_t kKeptRequests = 64;

    // ---- what the overlay reports ----
    /// The player skipped the video; nothing is granted.
    void Skip();
    /// The player clicked the video.
    void Click();
    /// Real seconds left of the video on screen (0 when none).
    float SecondsLeft() const;
    /// Length of the video on screen (real seconds).
    float VideoSeconds() const { return showing_.length; }

    /// Ends a video whose time is up and delivers the answers that are due: after the frame's
    /// hooks, so a listener that turns an answer into a flag acts on it in its next Update.
    void LateUpdate() override;

private:
    template <class L>
    struct Weak {
        L* listener = nullptr;
        bool tracked = false;
        std::weak_ptr<char> life;
        L* get() const { return tracked && life.expired() ? nullptr : listener; }
    };
    template <class L>
    static Weak<L> Hold(L* listener);

    struct Answer {
        double dueReal = 0.0;  // real time from which it may run
        long long dueFrame = 0;
        std::function<void()> run;
    };
    void Schedule(double delaySeconds, long long frames, std::function<void()> run);
    /// Notes a request of KIND as the engine's consent lets it describe the player.
    void Record(const char* kind, const std::string& placementId);
    void OpenOverlay();
    void EndShow(ShowCompletionState state);
    void RestoreGame();

    Engine& engine_;
    AdvertSettings settings_;
    RandomGenerator random_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::string> loaded_;
    std::vector<Answer> answers_;
    std::vector<AdRequest> requests_;
    struct Showing {
        bool active = false;
        std::string placementId;
        Weak<IAdsShowListener> listener;
        std::function<void(ShowResult)> result;
        std::weak_ptr<char> resultLife;
        bool resultTracked = false;
        bool opened = false;  // the overlay was spawned
        double startReal = 0.0;
        float length = 0.0f;
        float timeScaleBefore = 1.0f;
        Ref<GameObject> overlay;
    } showing_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);  // answers scheduled by this service
};

}  // namespace engine
