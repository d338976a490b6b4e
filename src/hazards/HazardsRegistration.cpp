#include "hazards/HazardsRegistration.h"

#include "hazards/Disable.h"
#include "platform/ComponentRegistry.h"
#include "platform/Operations.h"

void RegisterHazardsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<Disable>("Disable");
    (void)operations;  // nothing of this subsystem is bound to a control
}
