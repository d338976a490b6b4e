/*
 * Matches a device language or option to one of the offered names and sets it on the engine's
 * table. Awake makes sure the sheets are read, asks the application for the device language, maps
 * it with TableLanguageFor and applies the result last. LanguageOptionProblem only words a
 * warning; it has no influence on the choice.
 */
#include "languages/Localization.h"

#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/format.h>

namespace {

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together: "Pol" against "Polish" stops at i = 3 with letters left in
    // b, so it is no match.
    return i == a.size() && !b[i];
}

const char* OfferedLanguage(const std::string& name) {
    // Returns the list's own spelling, so "polish" becomes "Polish", the form used as a column
    // name.
    for (const char* language : Localization::kGameLanguages)
        if (SameLetters(name, language)) return language;
    return nullptr;
}

std::string Lower(const std::string& s) {
    std::string out;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits (insert, delete, change, swap two neighbours) from A to B.
size_t EditDistance(const std::string& a, const std::string& b) {
    // Cell d[i][j] holds the cost of turning the first i bytes of a into the first j bytes of b;
    // row 0 and column 0 are pure inserts and deletes.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Two swapped neighbours cost 1 instead of 2 changes: "polsih" to "polish" is 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string OfferedList() {
    std::string list;
    for (const char* language : Localization::kGameLanguages) {
        if (!list.empty()) list += ", ";
        list += language;
    }
    return list;
}

// The engine's table, kept as an engine service so each engine (and each test) has its own.
struct LocalizationService {
    LocalizationTable table;
};

}  // namespace

LocalizationTable& Localization::Table(engine::Engine& engine) {
    LocalizationTable& table = engine.Service<LocalizationService>().table;
    // The folder is filled in only while empty, so one that was set earlier is kept.
    if (table.DefaultFolder().empty())
        table.SetDefaultFolder(engine::JoinPath(engine.config().contentDir, kSheetFolder));
    return table;
}

std::string Localization::TableLanguageFor(const std::string& deviceLanguage) {
    // The plain name is tried first, then the text as a locale code; the default is the answer
    // when neither matches.
    if (const char* offered = OfferedLanguage(deviceLanguage)) return offered;
    if (const char* offered = OfferedLanguage(engine::Application::LanguageFromLocale(deviceLanguage))) return offered;
    return LocalizationTable::kDefaultLanguage;
}

std::string Localization::LanguageOptionProblem(const std::string& option) {
    // The same two tests as in TableLanguageFor, so a message is given just when that function
    // would fall back to English.
    if (OfferedLanguage(option) || OfferedLanguage(engine::Application::LanguageFromLocale(option))) return {};
    // A language the game knows of but does not offer, by name or by code ("Portuguese", "pt_BR").
    std::string known = engine::Application::LanguageFromLocale(option);
    // LanguageFromLocale covers codes; this loop covers full names, without regard to case.
    for (const auto& [code, name] : engine::Application::LanguageCodes())
        if (SameLetters(option, name.c_str())) known = name;
    if (!known.empty())
        return fmt::format("--language {}: the game does not offer {}; it offers {}. English is used.", option, known,
                           OfferedList());
    // Otherwise a slip of the keyboard, when an offered name is a couple of letters away.
    const char* nearest = nullptr;
    // With the strict comparison below, starting at 3 accepts distances of 0 to 2. On a tie the
    // earlier name in kGameLanguages stays.
    size_t best = 3;
    for (const char* language : kGameLanguages)
        if (size_t d = EditDistance(Lower(option), Lower(language)); d < best) {
            best = d;
            nearest = language;
        }
    if (nearest)
        return fmt::format("--language {}: no such language; did you mean {}? The game offers {}. English is used.",
                           option, nearest, OfferedList());
    return fmt::format("--language {}: no such language; the game offers {}. English is used.", option, OfferedList());
}

void Localization::Awake() {
    LocalizationTable& table = Table(engine());
    // The start's content check read the sheets into this table already: they are read once.
    if (table.ReadFolder() != table.DefaultFolder()) table.Read(table.DefaultFolder());

    std::string device =
        engine().app().SystemLanguage([](const std::string& name) { return OfferedLanguage(name) != nullptr; });
    std::string language = TableLanguageFor(device);
    // This only logs; the language was already settled above.
    if (const std::string& option = engine().config().language; !option.empty())
        if (std::string problem = LanguageOptionProblem(option); !problem.empty()) engine::Log::Warning(problem);
    engine::Log::Infof("Localization: language {} (device language {})", language, device);
    // Must follow the read, which leaves the table in English.
    table.SetLanguage(language);
}
