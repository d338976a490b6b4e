#include "ads/AdsRegistration.h"

#include "ads/AdsManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"

void RegisterAdsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<AdsManager>("AdsManager");
    (void)operations;
}
