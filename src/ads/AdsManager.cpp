/*
 * Turns button presses into rewarded videos or house promotions, and finished videos into reward
 * events. A press records its kind in bonus and goes to Request, which either starts a show or
 * falls back to a promotion that also begins a load. The service's answers only change flags:
 * loaded decides what the next request shows, and needReward asks Update to raise the event and
 * load again. Start must run before the first request, as it resets those flags and initialises
 * the service.
 */
#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/ui/UIButton.h"

// Only the bases are copied, and with them the scene's settings. The game identifier, the reward
// events and the run's flags start at their defaults, so a copy has no subscribers, loaded video
// or pending reward of the original.
AdsManager::AdsManager(const AdsManager& other)
    : engine::Component(other),
      engine::IAdsInitializationListener(other),
      engine::IAdsLoadListener(other),
      engine::IAdsShowListener(other),
      AdsManagerDef(other) {}

void AdsManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "m_ButtonBonus", m_ButtonBonus);
    engine::Field(v, "m_ButtonExtraLife", m_ButtonExtraLife);
    engine::Field(v, "m_QuillfenPromo", m_QuillfenPromo);
    engine::Field(v, "m_DunvaryPromo", m_DunvaryPromo);
    engine::Field(v, "placementId", placementId);
}

// Looked up at each use and may be null, so callers test it; Request may skip the test because
// isReady() has just made it.
engine::RewardedVideo* AdsManager::Service() const { return engine().GetSystem<engine::RewardedVideo>(); }

void AdsManager::Awake() {
    // The game identifier is configuration supplied with the build, beside the advert settings.
    std::vector<std::string> errors;  // the service reports the file's faults itself
    gameId = engine::AdvertSettings::Load(engine::JoinPath(engine().config().contentDir, engine::AdvertSettings::kFile),
                                          errors)
                 .gameId;
}

void AdsManager::Start() {
    loaded = false;
    tarnwickAddShow = false;
    registeredAdListener = false;
    testMode = false;
    needReward = false;
    dunvaryToShow = true;
    enablePerPlacementMode = true;
    awaitingShowReport_ = false;
    engine::RewardedVideo* service = Service();
    // Without a service nothing is initialised and isReady() stays false, so the buttons still
    // work but lead to promotions only.
    if (!service)
        engine::Log::Warning("AdsManager: there is no advertising service; every request shows a house promotion");
    else if (service->IsSupported())
        service->Initialize(gameId, testMode, enablePerPlacementMode, this);
    if (engine::UIButton* b = m_ButtonBonus.get()) b->clicked.Subscribe(this, &AdsManager::ShowBonusAd);
    if (engine::UIButton* b = m_ButtonExtraLife.get()) b->clicked.Subscribe(this, &AdsManager::ShowExtraLifeAd);
}

void AdsManager::Update() {
    if (!needReward) return;
    // From the main loop, a frame after the service's answer, never from inside it.
    RewardPlayer();
    // The video just watched is spent. LoadAd clears loaded, so a request made before the new
    // video arrives shows a promotion.
    LoadAd();
    needReward = false;
}

// ---------------------------------------------------------------- requests

void AdsManager::ShowBonusAd() {
    // Set before Request because RewardPlayer reads it later, when the video has ended, to choose
    // between the two events.
    bonus = true;
    Request();
}

void AdsManager::ShowExtraLifeAd() {
    bonus = false;
    Request();
}

void AdsManager::Request() {
    // This test comes before isReady(), so the first request shows a promotion even when a video
    // is already loaded.
    if (!tarnwickAddShow) {
        // The first request of a run always shows a house promotion and grants nothing.
        ShowTarnwickAdd();
        tarnwickAddShow = true;
        return;
    }
    if (!isReady()) {
        ShowTarnwickAdd();
        return;
    }
    engine::ShowOptions options;
    options.resultCallback = [this](engine::ShowResult r) { OnShowResult(r); };
    options.owner = this;
    // Raised before Show, so that a report made from inside that call is still counted as the
    // first. Set afterwards, it would miss such a report and stay raised with no show behind it.
    awaitingShowReport_ = true;
    // This component is passed as listener until OnAdsShowStart has been called once; later shows
    // pass null. The result callback goes with every show.
    Service()->Show(placementId, std::move(options), registeredAdListener ? nullptr : this);
}

bool AdsManager::isReady() const {
    engine::RewardedVideo* service = Service();
    return service && service->IsInitialized() && loaded;
}

void AdsManager::LoadAd() {
    engine::Log::Info("Loading Ad: " + placementId);
    // Cleared before the call to Load, so that an OnAdsAdLoaded arriving during that call is not
    // overwritten.
    loaded = false;
    if (engine::RewardedVideo* service = Service()) service->Load(placementId, this);
}

void AdsManager::RewardPlayer() {
    if (bonus)
        bonusVideoCompletedEvent.Raise();
    else
        extraLifeVideoCompletedEvent.Raise();
}

void AdsManager::ShowTarnwickAdd() {
    // Starting from true, three promotions in a row show Dunvary, Quillfen and Dunvary. The flag
    // flips even when the panel is not set in the scene.
    if (dunvaryToShow) {
        ShowDunvaryAd();
        dunvaryToShow = false;
    } else {
        ShowQuillfenAd();
        dunvaryToShow = true;
    }
}

void AdsManager::ShowQuillfenAd() {
    if (engine::GameObject* o = m_QuillfenPromo.get())
        o->SetActive(true);
    else
        engine::Log::Warningf("AdsManager on {}: no Quillfen promotion panel is set (m_QuillfenPromo)",
                              gameObject().name);
    // Loads whether or not a panel was shown, so a missing panel does not keep the next request
    // from having a video.
    LoadAd();
}

void AdsManager::ShowDunvaryAd() {
    if (engine::GameObject* o = m_DunvaryPromo.get())
        o->SetActive(true);
    else
        engine::Log::Warningf("AdsManager on {}: no Dunvary promotion panel is set (m_DunvaryPromo)",
                              gameObject().name);
    LoadAd();
}

// ---------------------------------------------------------------- answers

bool AdsManager::TakeShowReport() { return std::exchange(awaitingShowReport_, false); }

void AdsManager::OnInitializationComplete() { engine::Log::Info("Ads initialization complete"); }

void AdsManager::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
    engine::Log::Warning(std::string("Ads initialization failed error=") + engine::NameOf(error) +
                         ", message =" + message);
}

void AdsManager::OnAdsAdLoaded(const std::string& adUnitId) {
    engine::Log::Info("Ad Loaded: " + adUnitId);
    // Other placements may report here too; only our own makes isReady() true.
    if (adUnitId == placementId) {
        loaded = true;
        engine::Log::Info(std::string("Loaded: ") + (loaded ? "true" : "false"));
    }
}

void AdsManager::OnAdsFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                                   const std::string& message) {
    engine::Log::Warning("Error loading Ad Unit " + adUnitId + ": " + engine::NameOf(error) + " - " + message);
    loaded = false;
}

void AdsManager::OnAdsShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) {
    engine::Log::Warning("Error showing Ad Unit " + adUnitId + ": " + engine::NameOf(error) + " - " + message);
    loaded = false;
    // A show that failed has had its report, so a result callback arriving later for it grants
    // nothing.
    if (adUnitId == placementId) TakeShowReport();
}

void AdsManager::OnAdsShowStart(const std::string& adUnitId) {
    engine::Log::Info("OnAdsShowStart: " + adUnitId);
    registeredAdListener = true;
}

void AdsManager::OnAdsShowClick(const std::string& adUnitId) { engine::Log::Info("OnAdsShowClick: " + adUnitId); }

void AdsManager::OnAdsShowComplete(const std::string& adUnitId, engine::ShowCompletionState state) {
    engine::Log::Info("OnAdsShowComplete: " + adUnitId + " " + engine::NameOf(state));
    if (adUnitId != placementId) return;  // another placement's video is none of ours
    // Taken before the state is looked at, so a skipped video uses up the report as well.
    const bool first = TakeShowReport();
    if (state == engine::ShowCompletionState::Completed) {
        if (first) needReward = true;
    } else {
        loaded = false;  // the video is used up: the next request shows a promotion and loads
    }
}

void AdsManager::OnShowResult(engine::ShowResult showResult) {
    engine::Log::Info(std::string("OnShowResult: ") + engine::NameOf(showResult));
    // Suppose OnAdsShowComplete came first: it took true, lowered the flag and set needReward.
    // This call then gets false and leaves needReward alone, so there is no second reward even if
    // Update has already paid the first. In the opposite order the roles are swapped. No placement
    // is checked, because Request made this callback for its own show.
    const bool first = TakeShowReport();
    if (showResult == engine::ShowResult::Finished) {
        if (first) needReward = true;
    } else {
        loaded = false;
    }
}

void AdsManager::OnAdsReady(const std::string& placement) { engine::Log::Info("OnAdsReady: " + placement); }

void AdsManager::OnAdsDidStart(const std::string& placement) { engine::Log::Info("OnAdsDidStart: " + placement); }

void AdsManager::OnAdsDidFinish(const std::string& placement, engine::ShowResult result) {
    engine::Log::Info("OnAdsDidFinish: " + placement + " " + engine::NameOf(result));
}

void AdsManager::OnAdsDidError(const std::string& message) { engine::Log::Info("OnAdsDidError: " + message); }
