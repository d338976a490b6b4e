#include "platform/io/Application.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

bool Application::OpenURL(const std::string& url) {
    opened_.push_back(url);
    Log::Infof("Open address {}", url);
    if (opener_ && !opener_(url)) {
        Log::Warningf("The address {} could not be opened", url);
        return false;
    }
    return true;
}

std::string Application::LanguageFromLocale(const std::string& code) {
    std::string lang;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;  // "pl:en" lists: the first
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (auto& [c, name] : LanguageCodes())
        if (lang == c) return name;
    return {};
}

const std::vector<std::pair<std::string, std::string>>& Application::LanguageCodes() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"en", "English"},   {"pl", "Polish"},     {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},
        {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"},    {"tr", "Turkish"},  {"ar", "Arabic"},
        {"uk", "Ukrainian"}, {"cs", "Czech"},      {"nl", "Dutch"},      {"sv", "Swedish"},  {"ja", "Japanese"},
        {"zh", "Chinese"},   {"ko", "Korean"},     {"hu", "Hungarian"},  {"ro", "Romanian"}, {"el", "Greek"},
        {"he", "Hebrew"},    {"hi", "Hindi"},      {"fa", "Persian"},    {"da", "Danish"},   {"fi", "Finnish"},
        {"nb", "Norwegian"}, {"no", "Norwegian"},  {"bg", "Bulgarian"},  {"sr", "Serbian"},  {"hr", "Croatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"vi", "Vietnamese"}, {"th", "Thai"},     {"id", "Indonesian"},
        {"ms", "Malay"},     {"ca", "Catalan"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},  {"et", "Estonian"},
    };
    return table;
}

std::string Application::SystemLanguage() const {
    if (!languageOverride_.empty()) return languageOverride_;
    for (const auto& code : locales_)
        if (auto name = LanguageFromLocale(code); !name.empty()) return name;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        if (auto name = LanguageFromLocale(v); !name.empty()) return name;
    }
    return "English";
}

}  // namespace engine
