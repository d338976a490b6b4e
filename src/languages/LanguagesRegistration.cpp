/*
 * Ties text names to the component classes and cursor operations of this subsystem, and forwards
 * its content check. Both functions work only on the registries, engine and list passed in and
 * keep no state.
 */
#include "languages/LanguagesRegistration.h"

#include "languages/FixArabicLabel.h"
#include "languages/FixTextCS.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "languages/LocalizationCheck.h"
#include "languages/LocalizedLabel.h"
#include "languages/RightToLeftLayout.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

void RegisterLanguagesComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<Localization>("Localization");
    components.Add<LanguageManager>("LanguageManager");
    components.Add<LocalizedLabel>("LocalizedLabel");
    components.Add<FixArabicLabel>("FixArabicLabel");
    components.Add<FixTextCS>("FixTextCS");
    components.Add<RightToLeftLayout>("RightToLeftLayout");

    // The operation name is a plain string, separate from the method pointer: renaming the method
    // does not change the name it is bound under.
    operations.Bind<LanguageManager>("LanguageManager.NextLanguage", &LanguageManager::NextLanguage);
    operations.Bind<LanguageManager>("LanguageManager.PrevLanguage", &LanguageManager::PrevLanguage);
    operations.Bind<LanguageManager>("LanguageManager.ChamgeLanguage", &LanguageManager::ChamgeLanguage);
}

void CheckLanguagesContent(engine::Engine& engine, std::vector<std::string>& faults) {
    // Faults are appended, so entries already in the list stay.
    LocalizationCheck::Run(engine, faults);
}
