#include "game/Game.h"

#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"
#include "platform/PlatformComponents.h"

namespace Regolith {

engine::GameSetup MakeGameSetup() {
    engine::GameSetup setup;
    setup.registerGame = [](engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
        engine::RegisterPlatformComponents(components, operations);
        // Each game subsystem adds its registration call here (RegisterFlowComponents, ...).
    };
    return setup;
}

}  // namespace Regolith
