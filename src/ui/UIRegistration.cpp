#include "ui/UIRegistration.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Operations.h"
#include "ui/MultiTextLetterByLetter.h"
#include "ui/StagePanel.h"
#include "ui/UIManager.h"

void RegisterUIComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<UIManager>("UIManager");
    components.Add<Regolith::StagePanel>("StagePanel");
    components.Add<MultiTextLetterByLetter>("MultiTextLetterByLetter");
    (void)operations;
}
