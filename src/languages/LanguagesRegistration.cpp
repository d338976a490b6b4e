#include "languages/LanguagesRegistration.h"

#include "languages/Localization.h"
#include "languages/LocalizationCheck.h"
#include "languages/LocalizedLabel.h"
#include "platform/ComponentRegistry.h"

void RegisterLanguagesComponents(engine::ComponentRegistry& components, engine::OperationRegistry& /*operations*/) {
    components.Add<Localization>("Localization");
    components.Add<LocalizedLabel>("LocalizedLabel");
}

void CheckLanguagesContent(engine::Engine& engine, std::vector<std::string>& faults) {
    LocalizationCheck::Run(engine, faults);
}
