#pragma once
// Localization: loads the sheets and picks the language from the device's language when it is
// created (the --language option stands in for the device's language). It also gives every
// component the engine's one localisation table.
#include "languages/LocalizationTable.h"
#include "platform/core/Component.h"

#include <array>
#include <string>

namespace engine {
class Engine;
}

class Localization : public engine::Component {
public:
    /// The languages the game offers, by their names in the sheets.
    static constexpr std::array<const char*, 9> kGameLanguages = {"English", "French",  "German",  "Italian", "Polish",
                                                                  "Russian", "Spanish", "Turkish", "Arabic"};
    /// The folder under content/ that holds the sheets.
    static constexpr const char* kSheetFolder = "localization";

    /// The engine's localisation table. Made on first use; a look-up before any read loads the
    /// sheets of the engine's content folder. It outlives every scene object.
    static LocalizationTable& Table(engine::Engine& engine);

    /// The table language for a device language: one of the offered languages (matched without
    /// regard to case, or given as a locale code such as "pl_PL"), "English" for any other.
    static std::string TableLanguageFor(const std::string& deviceLanguage);

    /// What is wrong with a --language OPTION, as told on the console; empty when the game offers
    /// it. A language the game does not offer ("Portuguese", "pt") is told apart from a name a few
    /// letters off an offered one ("Polsih": did you mean Polish?) and from any other word; each
    /// message lists the offered languages.
    static std::string LanguageOptionProblem(const std::string& option);

    /// Reads the sheets (the table is then English), then sets the device's language. Both
    /// steps raise the table's change event.
    void Awake() override;
};
