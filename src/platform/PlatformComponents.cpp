#include "platform/PlatformComponents.h"

#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"

namespace engine {

void RegisterPlatformComponents(ComponentRegistry& components, OperationRegistry& operations) {
    // Each engine facility registers its kinds below (physics, drawing, UI, audio).
    components.Add<AudioSource>("AudioSource");
    (void)operations;
}

}  // namespace engine
