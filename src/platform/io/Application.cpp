/*
 * Passes addresses to the installed opener and works out which language the device asks for.
 * SystemLanguage returns the override or hands the environment and the preferred locales to
 * ChooseLanguage, which turns each locale code into an English name through LanguageFromLocale and
 * its table. An empty name means "not known" throughout, and the search then moves on, ending at
 * English.
 */
#include "platform/io/Application.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

// The address is recorded before the opener runs, so OpenedURLs also holds those that failed. With
// no opener set the answer is true.
bool Application::OpenURL(const std::string& url) {
    opened_.push_back(url);
    Log::Infof("Open address {}", url);
    if (opener_ && !opener_(url)) {
        Log::Warningf("The address {} could not be opened", url);
        return false;
    }
    return true;
}

// Cuts the code at its first separator and lowers its case: "pt_BR.UTF-8" becomes "pt" and gives
// "Portuguese".
std::string Application::LanguageFromLocale(const std::string& code) {
    std::string lang;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;  // "pl:en" lists: the first
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // cast.
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (auto& [c, name] : LanguageCodes())
        if (lang == c) return name;
    return {};
}

const std::vector<std::pair<std::string, std::string>>& Application::LanguageCodes() {
    // Built once, on the first call, so the reference stays valid. Names are not unique: "nb" and
    // "no" are both Norwegian.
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

// The override is returned as given, without asking OFFERED or the table.
std::string Application::SystemLanguage(const LanguageOffer& offered) const {
    if (!languageOverride_.empty()) return languageOverride_;
    return ChooseLanguage(environment_, locales_, offered);
}

namespace {

// "C", "POSIX", "C.UTF-8": the locale that asks for no translation.
bool UntranslatedLocale(const std::string& locale) {
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

}  // namespace

std::string Application::ChooseLanguage(const EnvironmentReader& environment, const std::vector<std::string>& preferred,
                                        const LanguageOffer& offered) {
    // Empty when the language is unknown or refused; without OFFERED every known language passes.
    auto take = [&](const std::string& code) -> std::string {
        std::string name = LanguageFromLocale(code);
        return !name.empty() && (!offered || offered(name)) ? name : std::string();
    };
    std::string locale;
    // A variable set to an empty string counts as unset, so the next one is tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = environment(var); v && *v) {
            locale = v;
            break;
        }
    if (locale.empty()) {
        for (const auto& code : preferred)
            if (auto name = take(code); !name.empty()) return name;
        return "English";
    }
    // Must come before LANGUAGE is read: LANG=C with LANGUAGE=pl stays English.
    if (UntranslatedLocale(locale)) return "English";
    if (const char* list = environment("LANGUAGE"); list && *list) {
        const std::string languages = list;
        // For "pl:de" the pieces are [0,2) and [3,5), then start is 6, past the size of 5, and the
        // loop ends. An empty piece matches no language and is skipped.
        for (size_t start = 0; start <= languages.size();) {
            size_t end = std::min(languages.find(':', start), languages.size());
            if (auto name = take(languages.substr(start, end - start)); !name.empty()) return name;
            start = end + 1;
        }
    }
    // The locale's own language, offered or not: the game tells which it does not offer.
    if (auto name = LanguageFromLocale(locale); !name.empty()) return name;
    return "English";
}

}  // namespace engine
