#include "languages/Localization.h"

#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"

#include <cctype>

namespace {

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

const char* OfferedLanguage(const std::string& name) {
    for (const char* language : Localization::kGameLanguages)
        if (SameLetters(name, language)) return language;
    return nullptr;
}

// The engine's table, kept as an engine service so each engine (and each test) has its own.
struct LocalizationService {
    LocalizationTable table;
};

}  // namespace

LocalizationTable& Localization::Table(engine::Engine& engine) {
    LocalizationTable& table = engine.Service<LocalizationService>().table;
    if (table.DefaultFolder().empty())
        table.SetDefaultFolder(engine::JoinPath(engine.config().contentDir, kSheetFolder));
    return table;
}

std::string Localization::TableLanguageFor(const std::string& deviceLanguage) {
    if (const char* offered = OfferedLanguage(deviceLanguage)) return offered;
    if (const char* offered = OfferedLanguage(engine::Application::LanguageFromLocale(deviceLanguage))) return offered;
    return LocalizationTable::kDefaultLanguage;
}

void Localization::Awake() {
    LocalizationTable& table = Table(engine());
    table.Read(table.DefaultFolder());

    std::string device = engine().app().SystemLanguage();
    std::string language = TableLanguageFor(device);
    if (!engine().config().language.empty() && !OfferedLanguage(device) &&
        language == LocalizationTable::kDefaultLanguage)
        engine::Log::Warningf("--language {}: not one of the game's languages; English is used", device);
    engine::Log::Infof("Localization: language {} (device language {})", language, device);
    table.SetLanguage(language);
}
