#include "game/Game.h"

#include "audio/AudioRegistration.h"
#include "hazards/HazardsRegistration.h"
#include "languages/LanguagesRegistration.h"
#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"
#include "platform/PlatformComponents.h"

namespace Regolith {

engine::GameSetup MakeGameSetup() {
    engine::GameSetup setup;
    setup.registerGame = [](engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
        engine::RegisterPlatformComponents(components, operations);
        // Each game subsystem adds its registration call here (RegisterFlowComponents, ...).
        RegisterAudioComponents(components, operations);
        RegisterLanguagesComponents(components, operations);
        RegisterHazardsComponents(components, operations);
    };
    setup.contentChecks.push_back(CheckAudioContent);
    setup.contentChecks.push_back(CheckLanguagesContent);
    return setup;
}

}  // namespace Regolith
