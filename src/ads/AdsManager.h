#pragma once
// Rewarded video adverts: when the player has watched a video to its end, the manager raises one
// of its two reward events on the next frame, from its own per-frame update.
//
// What is here is what the game flow relies on: the two events and the reward raised from the
// frame update. The requests, the advertising service and the house promotion panels are the
// advertising issue's to add here.
#include "platform/Component.h"
#include "platform/Event.h"

#include <string>

class AdsManager : public engine::Component {
public:
    AdsManager() = default;
    AdsManager(const AdsManager& other);

    std::string placementId = "Android_Rewarded";  ///< the rewarded placement asked for
    engine::Event<> bonusVideoCompletedEvent;      ///< a bonus video was watched to its end
    engine::Event<> extraLifeVideoCompletedEvent;  ///< an extra-life video was watched to its end
    bool bonus = false;                            ///< the current request is for a bonus (true) or an extra life
    bool needReward = false;                       ///< a completed video waits to be rewarded on the next frame

    void Reflect(engine::FieldVisitor& v) override;
    /// Grants a pending reward.
    void Update() override;

    /// Raises the reward event of the current request.
    void RewardPlayer();
};
