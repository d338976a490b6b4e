/*
 * Keeps a cursor into the list of offered languages. Moving the cursor leaves the localisation
 * table alone; ChamgeLanguage is the step that passes the entry's name on. The two static queries
 * find the manager through the engine and have a fixed answer when there is none.
 */
#include "languages/LanguageManager.h"

#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/Log.h"

LanguageManager::~LanguageManager() = default;

void LanguageManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "languages", languages); }

void LanguageManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this)) {
        duplicate_ = true;
        return;
    }
    index = 0;
    if (languages.empty())
        engine::Log::Errorf("LanguageManager on \"{}\": no languages set in the scene; only English is offered",
                            gameObject().name);
}

void LanguageManager::OnDestroy() { engine().Withdraw<LanguageManager>(this); }

void LanguageManager::NextLanguage() {
    index += 1;
    // An empty list also lands here: 1 >= 0 puts the cursor back on 0.
    if (index >= static_cast<int>(languages.size())) index = 0;
}

void LanguageManager::PrevLanguage() {
    index -= 1;
    if (index < 0) index = languages.empty() ? 0 : static_cast<int>(languages.size()) - 1;
}

// CurrentLanguage returns an entry even for a bad cursor, so a language name is passed on in that
// case too.
void LanguageManager::ChamgeLanguage() { Localization::Table(engine()).SetLanguage(CurrentLanguage().language); }

Language LanguageManager::CurrentLanguage() const {
    // Both bounds are tested because index is a public field that other code can set.
    if (index >= 0 && index < static_cast<int>(languages.size())) return languages[static_cast<size_t>(index)];
    engine::Log::Warningf("LanguageManager: index out of range index={}", index);
    if (!languages.empty()) return languages.front();
    Language english;
    english.language = english.name = LocalizationTable::kDefaultLanguage;
    return english;
}

bool LanguageManager::CursorIsRightToLeft(engine::Engine& engine) {
    const LanguageManager* languages = engine.Get<LanguageManager>();
    return languages && languages->CurrentLanguage().rtl;
}

bool LanguageManager::IsRightToLeft(engine::Engine& engine, const std::string& language) {
    // Searches by name, so the answer does not depend on where the cursor stands.
    if (const LanguageManager* languages = engine.Get<LanguageManager>())
        for (const Language& l : languages->languages)
            if (l.language == language) return l.rtl;
    return language == "Arabic";
}
