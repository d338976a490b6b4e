#include "platform/PlatformComponents.h"

#include "platform/Audio.h"
#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"
#include "platform/Rigidbody2D.h"

namespace engine {

void RegisterPlatformComponents(ComponentRegistry& components, OperationRegistry& operations) {
    // Each engine facility registers its kinds below (physics, drawing, UI, audio).
    components.Add<Rigidbody2D>("Rigidbody2D");
    components.Add<BoxCollider2D>("BoxCollider2D");
    components.Add<CircleCollider2D>("CircleCollider2D");
    components.Add<AudioSource>("AudioSource");
    (void)operations;
}

}  // namespace engine
