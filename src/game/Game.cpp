#include "game/Game.h"

#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"

namespace Regolith {

engine::GameSetup MakeGameSetup() {
    engine::GameSetup setup;
    setup.registerGame = [](engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
        (void)components;
        (void)operations;
    };
    return setup;
}

}  // namespace Regolith
