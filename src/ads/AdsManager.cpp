#include "ads/AdsManager.h"

#include "platform/Reflect.h"

AdsManager::AdsManager(const AdsManager& other) : engine::Component(other), placementId(other.placementId) {}

void AdsManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "placementId", placementId); }

void AdsManager::Update() {
    if (!needReward) return;
    RewardPlayer();
    needReward = false;
}

void AdsManager::RewardPlayer() {
    if (bonus)
        bonusVideoCompletedEvent.Raise();
    else
        extraLifeVideoCompletedEvent.Raise();
}
