#pragma once
// The content check of the localisation sheets (run by --check-content).
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class LocalizationCheck {
public:
    /// Adds one line to FAULTS for each problem, naming the file (and line, object and field):
    ///   - every fault of reading the sheets under content/localization/;
    ///   - an offered language with no column in the sheets;
    ///   - a key with no English text (English is what every other language falls back to), and a
    ///     key with an empty cell in the column of any other offered language;
    ///   - a character of a text (as drawn: Arabic shaped) that a font asset has no glyph for;
    ///   - a key that the code looks up (CodeKeys) missing from the sheets;
    ///   - a LocalizedLabel in a template or scene whose key is empty or not in the sheets, or
    ///     which sits on an object without a text label or without a FixArabicLabel;
    ///   - a LanguageManager entry for a language the game does not offer or the sheets lack, with
    ///     `rtl` set for any language but Arabic (or not for Arabic), without a flag or a name, or
    ///     whose name its font cannot draw;
    ///   - a map or vehicle record whose name key (mapName, vehicleName) is not in the sheets.
    static void Run(engine::Engine& engine, std::vector<std::string>& faults);

    /// The keys the game's code looks up itself (the labels of the scene name their own).
    static const std::vector<std::string>& CodeKeys();
};
