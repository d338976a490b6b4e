#pragma once
// Rewarded video adverts: the player watches a video for an extra life after the last life is
// lost, or for the stage bonus once more at a stage end. When a video has been watched to its
// end, the manager raises one of its two reward events on the next frame, from its own per-frame
// update; GameManager grants the reward. When no video is ready, one of the two house promotion
// panels is shown instead (Dunvary first, then Quillfen, and so on), and a video starts loading;
// the first request of every run always shows a promotion.
//
// One completed video grants exactly one reward. The service may report one video twice: through
// the show listener's completion and through the show options' result callback, possibly in
// different frames. Only the first report of each show started here may set `needReward`; the
// reports after it, and reports with no show of ours waiting, grant nothing.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/services/RewardedVideo.h"

#include <string>

namespace engine {
class UIButton;
}

/// What the scene sets on the advert manager; a spawned copy takes it whole.
struct AdsManagerDef {
    engine::ComponentLink<engine::UIButton> m_ButtonBonus;      ///< may be empty: starts a bonus request
    engine::ComponentLink<engine::UIButton> m_ButtonExtraLife;  ///< may be empty: starts an extra-life request
    engine::ObjectLink m_QuillfenPromo;                         ///< the first house promotion panel
    engine::ObjectLink m_DunvaryPromo;                          ///< the second house promotion panel
    std::string placementId = "Android_Rewarded";               ///< the rewarded placement asked for
};

class AdsManager : public engine::Component,
                   public AdsManagerDef,
                   public engine::IAdsInitializationListener,
                   public engine::IAdsLoadListener,
                   public engine::IAdsShowListener {
public:
    AdsManager() = default;
    AdsManager(const AdsManager& other);

private:
    std::string gameId;  ///< the advertising game identifier: "gameId" of content/ads.json

public:
    engine::Event<> bonusVideoCompletedEvent;      ///< a bonus video was watched to its end
    engine::Event<> extraLifeVideoCompletedEvent;  ///< an extra-life video was watched to its end
    bool loaded = false;                           ///< a video for placementId is loaded
    bool tarnwickAddShow = false;                  ///< a house promotion was already shown in this run
    bool bonus = false;                            ///< the current request is for a bonus (true) or an extra life
    bool registeredAdListener = false;             ///< a show with this component as its listener has started
    bool dunvaryToShow = true;                     ///< the next house promotion is m_DunvaryPromo
    bool testMode = false;                         ///< the service's test mode; false from the first frame
    bool enablePerPlacementMode = true;            ///< ask the service for per-placement loading
    bool needReward = false;                       ///< a completed video waits to be rewarded on the next frame

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Resets the run's state, initialises the service (when supported) and follows the buttons.
    void Start() override;
    /// Grants a pending reward, then loads the next video.
    void Update() override;

    /// A bonus request (bound to m_ButtonBonus).
    void ShowBonusAd();
    /// An extra-life request (bound to m_ButtonExtraLife).
    void ShowExtraLifeAd();
    /// The service is initialised and a video for placementId is loaded.
    bool isReady() const;
    void LoadAd();
    /// Raises the reward event of the current request.
    void RewardPlayer();
    /// Shows the next house promotion (alternating, Dunvary first) and loads a video.
    void ShowTarnwickAdd();
    void ShowQuillfenAd();
    void ShowDunvaryAd();

    // ---- the service's answers ----
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;
    void OnAdsAdLoaded(const std::string& adUnitId) override;
    void OnAdsFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                           const std::string& message) override;
    void OnAdsShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) override;
    void OnAdsShowStart(const std::string& adUnitId) override;
    void OnAdsShowClick(const std::string& adUnitId) override;
    void OnAdsShowComplete(const std::string& adUnitId, engine::ShowCompletionState state) override;
    /// The result callback of the show options.
    void OnShowResult(engine::ShowResult showResult);
    /// The older-style notices of an advert service; they are only logged.
    void OnAdsReady(const std::string& placement);
    void OnAdsDidStart(const std::string& placement);
    void OnAdsDidFinish(const std::string& placement, engine::ShowResult result);
    void OnAdsDidError(const std::string& message);

private:
    engine::RewardedVideo* Service() const;
    void Request();
    /// The first report of a show started here: true once per show.
    bool TakeShowReport();

    bool awaitingShowReport_ = false;  // a show of ours has not reported how it ended
};
