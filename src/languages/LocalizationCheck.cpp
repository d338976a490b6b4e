#include "languages/LocalizationCheck.h"

#include "languages/Localization.h"
#include "languages/LocalizationTable.h"
#include "languages/LocalizedLabel.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/ObjectTemplate.h"
#include "platform/TextLabel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Every LocalizedLabel of TMPL: its key must be in the sheets, and its object needs a text label.
void CheckLabels(const engine::ObjectTemplate& tmpl, LocalizationTable& table, std::vector<std::string>& faults) {
    for (const engine::ObjectDef& def : tmpl.Defs()) {
        bool hasText = false;
        for (const auto& p : def.prototypes) hasText = hasText || dynamic_cast<engine::TextLabel*>(p.get());
        for (const auto& p : def.prototypes) {
            auto* label = dynamic_cast<LocalizedLabel*>(p.get());
            if (!label) continue;
            std::string where = tmpl.File() + ": " + def.path + ": LocalizedLabel";
            if (label->LocalizationKey.empty())
                faults.push_back(where + ".LocalizationKey: no key given");
            else if (!table.HasKey(label->LocalizationKey))
                faults.push_back(where + ".LocalizationKey: \"" + label->LocalizationKey +
                                 "\" is not a key of the localisation sheets");
            if (!hasText) faults.push_back(where + ": the object has no TextLabel to show the text");
        }
    }
}

// Every string member named MEMBER anywhere in J must be a key of the sheets.
void CheckNameKeys(const nlohmann::json& j, const std::string& pointer, const std::string& member,
                   const std::string& file, LocalizationTable& table, std::vector<std::string>& faults) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string at = pointer + "/" + it.key();
            if (it.key() == member && it->is_string()) {
                std::string key = it->get<std::string>();
                if (!table.HasKey(key))
                    faults.push_back(file + ": " + at + ": \"" + key + "\" is not a key of the localisation sheets");
            } else {
                CheckNameKeys(*it, at, member, file, table, faults);
            }
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            CheckNameKeys(j[i], pointer + "/" + std::to_string(i), member, file, table, faults);
    }
}

void CheckRecords(const std::vector<std::string>& files, const std::string& member, LocalizationTable& table,
                  std::vector<std::string>& faults) {
    for (const auto& file : files) {
        auto text = engine::ReadFile(file);
        if (!text) continue;  // the catalogue's own check reports unreadable records
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) continue;
        CheckNameKeys(j, "", member, file, table, faults);
    }
}

}  // namespace

const std::vector<std::string>& LocalizationCheck::CodeKeys() {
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
    const std::string folder = engine::JoinPath(content, Localization::kSheetFolder);

    // A table of its own, so the check reports the faults of a fresh read.
    LocalizationTable table;
    table.Read(folder);
    for (const auto& f : table.Faults()) faults.push_back(f);

    for (const char* language : Localization::kGameLanguages)
        if (!table.HasLanguage(language))
            faults.push_back(folder + ": no sheet has a column for \"" + language +
                             "\"; every language the game offers needs one");

    for (const auto& key : table.Keys())
        if (table.Cell(key, LocalizationTable::kDefaultLanguage).empty())
            faults.push_back(table.KeyOrigin(key) + ": \"" + key + "\" has no English text");

    for (const auto& key : CodeKeys())
        if (!table.HasKey(key)) faults.push_back(folder + ": the game looks up \"" + key + "\", which no sheet holds");

    for (const auto& name : engine.templates().Names())
        if (auto tmpl = engine.templates().Get(name)) CheckLabels(*tmpl, table, faults);
    std::vector<std::string> ignored;  // the scenes' own faults are reported by the template check
    for (const auto& file : JsonFilesUnder(engine::JoinPath(content, "scenes"))) {
        auto text = engine::ReadFile(file);
        if (!text) continue;
        if (auto scene = engine::ObjectTemplate::Parse(*text, file, engine.Content(), ignored))
            CheckLabels(*scene, table, faults);
    }

    CheckRecords(JsonFilesUnder(engine::JoinPath(content, "maps")), "mapName", table, faults);
    std::vector<std::string> vehicleFiles = JsonFilesUnder(engine::JoinPath(content, "vehicles"));
    if (engine::FileExists(engine::JoinPath(content, "vehicles.json")))
        vehicleFiles.push_back(engine::JoinPath(content, "vehicles.json"));
    CheckRecords(vehicleFiles, "vehicleName", table, faults);
}
