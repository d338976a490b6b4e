#include "languages/LanguageManager.h"

#include "languages/Localization.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RunLongInstance.h"

LanguageManager::LanguageManager(const LanguageManager& other)
    : engine::Component(other), languages(other.languages), index(other.index) {}

LanguageManager::~LanguageManager() { instance.Release(this); }

void LanguageManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "languages", languages); }

void LanguageManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this, instance)) {
        duplicate_ = true;
        return;
    }
    index = 0;
    if (languages.empty())
        engine::Log::Errorf("LanguageManager on \"{}\": no languages set in the scene; only English is offered",
                            gameObject().name);
}

void LanguageManager::OnDestroy() { instance.Release(this); }

void LanguageManager::NextLanguage() {
    index += 1;
    if (index >= static_cast<int>(languages.size())) index = 0;
}

void LanguageManager::PrevLanguage() {
    index -= 1;
    if (index < 0) index = languages.empty() ? 0 : static_cast<int>(languages.size()) - 1;
}

void LanguageManager::ChamgeLanguage() { Localization::Table(engine()).SetLanguage(CurrentLanguage().language); }

Language LanguageManager::CurrentLanguage() const {
    if (index >= 0 && index < static_cast<int>(languages.size())) return languages[static_cast<size_t>(index)];
    engine::Log::Warningf("LanguageManager: index out of range index={}", index);
    if (!languages.empty()) return languages.front();
    Language english;
    english.language = english.name = LocalizationTable::kDefaultLanguage;
    return english;
}

bool LanguageManager::CursorIsRightToLeft() { return instance && instance->CurrentLanguage().rtl; }

bool LanguageManager::IsRightToLeft(const std::string& language) {
    if (instance)
        for (const Language& l : instance->languages)
            if (l.language == language) return l.rtl;
    return language == "Arabic";
}
