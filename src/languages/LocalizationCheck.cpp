/*
 * Gathers the faults of the localised content as strings in one list, going on after each fault.
 * Run reads the sheets into a table first, since the later steps all ask that table. It then
 * checks columns and cells, glyphs, the keys named in code, the labels and language lists of
 * templates and scenes, and last the names in map and vehicle records. Templates and scenes are
 * examined through their component prototypes, records as raw JSON.
 */
#include "languages/LocalizationCheck.h"

#include "languages/FixArabicLabel.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "languages/LocalizationTable.h"
#include "languages/LocalizedLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/FileIO.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/Font.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that does not exist gives an empty list and no fault, so callers can pass optional
    // folders.
    if (!fs::is_directory(folder, ec)) return files;
    // The error_code overloads report failure without throwing. An error while opening or
    // advancing ends the walk, and the files found so far are still returned.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
    // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Every LocalizedLabel of TMPL: its key must be in the sheets, and its object needs a text label.
void CheckLabels(const engine::ObjectTemplate& tmpl, LocalizationTable& table, std::vector<std::string>& faults) {
    for (const engine::ObjectDef& def : tmpl.Defs()) {
        bool hasText = false, hasShaper = false;
        // A separate first pass, because a label can stand before the TextLabel or FixArabicLabel
        // of its object in the prototype list.
        for (const auto& p : def.prototypes) {
            hasText = hasText || dynamic_cast<engine::TextLabel*>(p.get());
            hasShaper = hasShaper || dynamic_cast<FixArabicLabel*>(p.get());
        }
        for (const auto& p : def.prototypes) {
            auto* label = dynamic_cast<LocalizedLabel*>(p.get());
            if (!label) continue;
            std::string where = tmpl.File() + ": " + def.path + ": LocalizedLabel";
            // An empty key gets its own message and is not looked up, so it yields one key fault
            // and not two.
            if (label->LocalizationKey.empty())
                faults.push_back(where + ".LocalizationKey: no key given");
            else if (!table.HasKey(label->LocalizationKey))
                faults.push_back(where + ".LocalizationKey: \"" + label->LocalizationKey +
                                 "\" is not a key of the localisation sheets");
            if (!hasText) faults.push_back(where + ": the object has no TextLabel to show the text");
            if (!hasShaper)
                faults.push_back(where + ": the object has no FixArabicLabel, so its Arabic text would not be shaped");
        }
    }
}

// Every string member named MEMBER anywhere in J must be a key of the sheets.
void CheckNameKeys(const nlohmann::json& j, const std::string& pointer, const std::string& member,
                   const std::string& file, LocalizationTable& table, std::vector<std::string>& faults) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The path grows with each level: in {"maps":[{"mapName":"A"}]} the name is reported
            // at /maps/0/mapName.
            std::string at = pointer + "/" + it.key();
            // A member with the right name that is not a string falls to the other branch and is
            // searched like any other value.
            if (it.key() == member && it->is_string()) {
                std::string key = it->get<std::string>();
                if (!table.HasKey(key))
                    faults.push_back(file + ": " + at + ": \"" + key + "\" is not a key of the localisation sheets");
            } else {
                CheckNameKeys(*it, at, member, file, table, faults);
            }
        }
    } else if (j.is_array()) {
        // Array elements add their index to the path. Plain values match neither branch, which
        // ends the recursion.
        for (size_t i = 0; i < j.size(); ++i)
            CheckNameKeys(j[i], pointer + "/" + std::to_string(i), member, file, table, faults);
    }
}

void CheckRecords(const std::vector<std::string>& files, const std::string& member, LocalizationTable& table,
                  std::vector<std::string>& faults) {
    for (const auto& file : files) {
        auto text = engine::ReadFile(file);
        if (!text) continue;  // the catalogue's own check reports unreadable records
        // The false argument turns exceptions off: text that does not parse comes back as a
        // discarded value, which the next line skips without a fault.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) continue;
        CheckNameKeys(j, "", member, file, table, faults);
    }
}

// Pads to at least four hex digits: 0x41 gives U+0041, while 0x1F600 keeps its five digits.
std::string CodePoint(char32_t c) { return fmt::format("U+{:04X}", static_cast<unsigned>(c)); }

// The font assets the game draws its texts in (content/fonts/*.json), by name.
std::map<std::string, std::shared_ptr<const engine::FontAsset>> FontAssets(const std::string& content) {
    std::map<std::string, std::shared_ptr<const engine::FontAsset>> fonts;
    std::error_code ec;
    const std::string folder = engine::JoinPath(content, "fonts");
    if (!fs::is_directory(folder, ec)) return fonts;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The file name without its extension is both the name to load and the map key, so
        // European.json is stored as "European".
        if (entry.path().extension() != ".json") continue;
        std::string why;  // a broken asset is reported by the font check
        if (auto font = engine::LoadFontAsset(content, entry.path().stem().string(), why))
            fonts[entry.path().stem().string()] = font;
    }
    return fonts;
}

// Every text of every offered language, as drawn (Arabic shaped), in every font asset: a label on
// a panel that is hidden when the language changes keeps its font, so each font must show every
// language. One look-up per language and font; the keys that hold a missing glyph are named.
void CheckGlyphs(LocalizationTable& table, const std::map<std::string, std::shared_ptr<const engine::FontAsset>>& fonts,
                 std::vector<std::string>& faults) {
    for (const char* language : Localization::kGameLanguages) {
        // Run has already reported a language without a column, so it is passed over here.
        if (!table.HasLanguage(language)) continue;
        std::vector<std::pair<std::string, std::string>> texts;  // key, text as drawn
        std::string all;
        for (const auto& key : table.Keys()) {
            std::string text = table.Cell(key, language);
            if (text.empty()) continue;
            // Shaping replaces letters by their contextual forms, so the glyphs to look for are
            // those of the shaped text, not of the cell.
            if (engine::ArabicShaper::HasArabic(text)) text = engine::ArabicShaper::Shape(text).Display();
            all += text;
            all += '\n';
            texts.emplace_back(key, std::move(text));
        }
        for (const auto& [name, font] : fonts) {
            // All texts are tested as one string first; the single texts are searched only for
            // code points found missing.
            for (char32_t missing : engine::MissingGlyphs(*font, all)) {
                // Each pairing of font, missing code point and key that holds it gives a fault, so
                // a text lacking two glyphs in one font is listed twice for that font.
                for (const auto& [key, text] : texts)
                    if (engine::DecodeUtf8(text).find(missing) != std::u32string::npos)
                        faults.push_back(fmt::format("{}: \"{}\" in {}: the font {} has no glyph for {}",
                                                     table.KeyOrigin(key), key, language, name, CodePoint(missing)));
            }
        }
    }
}

// The offered languages set on each LanguageManager: each one the game offers and the sheets hold,
// right to left for Arabic alone, with a flag and its own name drawn in glyphs its font has.
void CheckLanguageEntries(const engine::ObjectTemplate& tmpl, LocalizationTable& table, const std::string& content,
                          std::vector<std::string>& faults) {
    for (const engine::ObjectDef& def : tmpl.Defs()) {
        for (const auto& p : def.prototypes) {
            auto* manager = dynamic_cast<LanguageManager*>(p.get());
            if (!manager) continue;
            // The root object has an empty path, which would leave a gap in the message.
            const std::string where = tmpl.File() + ": " + (def.path.empty() ? std::string("(root)") : def.path) +
                                      ": LanguageManager.languages";
            if (manager->languages.empty()) faults.push_back(where + ": no language is offered");
            for (size_t i = 0; i < manager->languages.size(); ++i) {
                const Language& l = manager->languages[i];
                const std::string at = fmt::format("{}[{}]", where, i);
                // Compares the characters, not the pointers, and minds case: "arabic" is not
                // accepted, unlike in Localization's own matching of device languages.
                const bool offered = std::find(Localization::kGameLanguages.begin(), Localization::kGameLanguages.end(),
                                               l.language) != Localization::kGameLanguages.end();
                // The column is asked for only when the name is an offered one, so a wrong name
                // gives one fault here, not two.
                if (!offered)
                    faults.push_back(at + ".language: \"" + l.language + "\" is not one of the game's languages");
                else if (!table.HasLanguage(l.language))
                    faults.push_back(at + ".language: \"" + l.language + "\" has no column in the sheets");
                // This test and the next hold the flag to the rule that IsRightToLeft falls back
                // on: right to left for "Arabic" and for nothing else.
                if (l.rtl && l.language != "Arabic")
                    faults.push_back(at + ".rtl: set for " + l.language + "; only Arabic reads right to left");
                if (!l.rtl && l.language == "Arabic")
                    faults.push_back(at + ".rtl: not set for Arabic, which reads right to left");
                if (l.flag.empty()) faults.push_back(at + ".flag: no flag");
                if (l.name.empty()) {
                    faults.push_back(at + ".name: no name");
                    // Without a name there is nothing to draw, so the font is not examined for
                    // this entry.
                    continue;
                }
                std::string why;
                auto font = engine::LoadFontAsset(content, l.font.path, why);
                if (!font) {
                    // The loader's reason becomes the fault text, and the glyph test is skipped
                    // for want of a font.
                    faults.push_back(at + ".font: " + why);
                    continue;
                }
                // The entry's own rtl flag decides on shaping, so with the flag unset the name is
                // tested letter by letter as written.
                const std::string drawn = l.rtl ? engine::ArabicShaper::Shape(l.name).Display() : l.name;
                for (char32_t missing : engine::MissingGlyphs(*font, drawn))
                    faults.push_back(fmt::format("{}.name: the font {} has no glyph for {} of \"{}\"", at, l.font.path,
                                                 CodePoint(missing), l.name));
            }
        }
    }
}

}  // namespace

const std::vector<std::string>& LocalizationCheck::CodeKeys() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Run tests the keys listed here; a new key that code looks up by itself is covered only once
    // it is added.
    static const std::vector<std::string> keys = {
        "Game.CountDown",         "Game.Level",           "Maps.Difficulty.Beginner", "Maps.Difficulty.Easy",
        "Maps.Difficulty.Normal", "Maps.Difficulty.Hard", "Maps.Difficulty.Expert",   "Stage.TextInfo",
        "Stage.YourTime",         "Stage.AverageTime",    "Stage.TopRecord",          "Stage.Bonus",
        "Stage.SpecialBonus",     "Stage.NewRecord",
    };
    return keys;
}

void LocalizationCheck::Run(engine::Engine& engine, std::vector<std::string>& faults) {
    const std::string content = engine.config().contentDir;
    // Joined from the same two parts as the default folder in Localization::Table.
    // Localization::Awake compares the folder that was read with that default to decide whether to
    // read again, so the two must stay alike.
    const std::string folder = engine::JoinPath(content, Localization::kSheetFolder);

    // The faults of a fresh read: into the engine's own table when nothing was read into it yet
    // (at the start, so the game reads its sheets once), else into a table of the check's own.
    LocalizationTable own;
    LocalizationTable& shared = Localization::Table(engine);
    // Chosen before the read below: a table already in use keeps its contents, and the fresh read
    // goes into the local one.
    LocalizationTable& table = shared.IsLoaded() ? own : shared;
    table.Read(folder);
    // Faults met while reading come first in the report, ahead of those found by looking things
    // up.
    for (const auto& f : table.Faults()) faults.push_back(f);

    for (const char* language : Localization::kGameLanguages)
        if (!table.HasLanguage(language))
            faults.push_back(folder + ": no sheet has a column for \"" + language +
                             "\"; every language the game offers needs one");

    for (const auto& key : table.Keys()) {
        // English is tested first, and a key without it is reported once and left: the other
        // languages of that key are not looked at until it has an English text.
        if (table.Cell(key, LocalizationTable::kDefaultLanguage).empty()) {
            faults.push_back(table.KeyOrigin(key) + ": \"" + key + "\" has no English text");
            continue;
        }
        // An untranslated text would show in English: every offered language needs its own.
        for (const char* language : Localization::kGameLanguages)
            if (table.HasLanguage(language) && table.Cell(key, language).empty())
                faults.push_back(table.KeyOrigin(key) + ": \"" + key + "\" has no " + language + " text");
    }
    // Works on the same table, so it has to come after the read. Empty cells, reported above, are
    // skipped there.
    CheckGlyphs(table, FontAssets(content), faults);

    // A key that no sheet holds has no place of origin, so the fault names the sheet folder
    // instead.
    for (const auto& key : CodeKeys())
        if (!table.HasKey(key)) faults.push_back(folder + ": the game looks up \"" + key + "\", which no sheet holds");

    for (const auto& name : engine.templates().Names())
        if (auto tmpl = engine.templates().Get(name)) {
            CheckLabels(*tmpl, table, faults);
            CheckLanguageEntries(*tmpl, table, content, faults);
        }
    std::vector<std::string> ignored;  // the scenes' own faults are reported by the template check
    for (const auto& file : JsonFilesUnder(engine::JoinPath(content, "scenes"))) {
        auto text = engine::ReadFile(file);
        if (!text) continue;
        // Scenes are parsed into the same type as templates, which lets the two checks above serve
        // both. A scene that yields no object is skipped.
        if (auto scene = engine::ObjectTemplate::Parse(*text, file, engine.Content(), ignored)) {
            CheckLabels(*scene, table, faults);
            CheckLanguageEntries(*scene, table, content, faults);
        }
    }

    // The member name is what tells the two kinds of record apart: "mapName" is sought here and
    // "vehicleName" below, at whatever depth it stands.
    CheckRecords(JsonFilesUnder(engine::JoinPath(content, "maps")), "mapName", table, faults);
    std::vector<std::string> vehicleFiles = JsonFilesUnder(engine::JoinPath(content, "vehicles"));
    // Vehicle records may lie in the folder, in this single file or in both. The file is added
    // after the sorted list, so its faults come last.
    if (engine::FileExists(engine::JoinPath(content, "vehicles.json")))
        vehicleFiles.push_back(engine::JoinPath(content, "vehicles.json"));
    CheckRecords(vehicleFiles, "vehicleName", table, faults);
}
