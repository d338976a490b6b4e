/*
 * Builds the setup the application runner starts the game from: one callback that fills the
 * component and operation registries, and a list of content checks. MakeGameSetup itself registers
 * and checks nothing; it only stores functions for the runner to call later with its own
 * registries.
 */
#include "game/Game.h"

#include "ads/AdsRegistration.h"
#include "audio/AudioRegistration.h"
#include "flow/FlowRegistration.h"
#include "game/ContentCheck.h"
#include "hazards/HazardsRegistration.h"
#include "languages/LanguagesRegistration.h"
#include "platform/app/PlatformComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Operations.h"
#include "progress/ProgressRegistration.h"
#include "ui/UIRegistration.h"
#include "vehicle/VehicleRegistration.h"
#include "world/WorldRegistration.h"

namespace Regolith {

engine::GameSetup MakeGameSetup() {
    engine::GameSetup setup;
    // The lambda captures nothing, so it stays valid after this function has returned.
    setup.registerGame = [](engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
        // The platform's components go in ahead of the game's own.
        engine::RegisterPlatformComponents(components, operations);
        // Each game subsystem adds its registration call here (RegisterFlowComponents, ...).
        RegisterAudioComponents(components, operations);
        RegisterLanguagesComponents(components, operations);
        RegisterProgressComponents(components, operations);
        RegisterWorldComponents(components, operations);
        RegisterVehicleComponents(components, operations);
        RegisterAdsComponents(components, operations);
        RegisterFlowComponents(components, operations);
        RegisterHazardsComponents(components, operations);
        RegisterUIComponents(components, operations);
    };
    // Subsystem checks come first and ContentCheck::Run last, because its rules span several
    // subsystems and are meant to follow each one's catalogue check.
    setup.contentChecks.push_back(CheckAudioContent);
    setup.contentChecks.push_back(CheckLanguagesContent);
    setup.contentChecks.push_back(CheckProgressContent);
    setup.contentChecks.push_back(CheckWorldContent);
    setup.contentChecks.push_back(CheckVehicleContent);
    setup.contentChecks.push_back(CheckAdsContent);
    // The game's own rules across subsystems (courses, sounds, service names, vehicle templates).
    setup.contentChecks.push_back(ContentCheck::Run);
    return setup;
}

}  // namespace Regolith
