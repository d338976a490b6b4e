/*
 * Resolves a fixed list of constant names to identifiers and achievement kinds through one table
 * shared by the whole program. Load empties that table, takes the identifiers entry by entry from
 * a JSON file, then hands the same parsed JSON to LoadKinds for the kinds. Faults are gathered as
 * text, and an entry at fault does not stop the ones after it. EnsureLoaded skips the read when
 * the table already came from that file. Get and KindOf only look things up and never start a
 * read, so a load or a setter must come first.
 */
#include "progress/GPGSIds.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>

namespace {

// The split point in kNames: positions 0 to 21 are achievements, 22 ("leaderboard_map_classic")
// and up are leaderboards. A new achievement goes before that position and raises this number.
constexpr int kAchievements = 22;
// The array size must match the number of names: a slot left over would hold a null pointer, which
// IndexOf cannot compare with a string.
constexpr std::array<const char*, 40> kNames{
    // achievements: tank kills, saucer kills, virus kills, jumping, map finished
    "achievement_tank_killer_bronze", "achievement_tank_killer_silver", "achievement_tank_killer_gold",
    "achievement_tank_killer_platinum", "achievement_ufo_destroyer_bronze", "achievement_ufo_destroyer_silver",
    "achievement_ufo_destroyer_gold", "achievement_ufo_destroyer_platinum", "achievement_virus_killer_bronze",
    "achievement_virus_killer_silver", "achievement_virus_killer_gold", "achievement_virus_killer_platinium",
    "achievement_bunny_hopper_bronze", "achievement_bunny_hopper_silver", "achievement_bunny_hopper_gold",
    "achievement_bunny_hopper_platinum", "achievement_mission_completed_on_map_classic",
    "achievement_mission_completed_on_map_city", "achievement_mission_completed_on_map_vulcano",
    "achievement_mission_completed_on_map_jungle", "achievement_mission_completed_on_winter_map",
    "achievement_mission_completed_on_virus_city_map",
    // leaderboards: maps, then vehicles
    "leaderboard_map_classic", "leaderboard_map_city", "leaderboard_map_vulcano", "leaderboard_map_jungle",
    "leaderboard_map_winter", "leaderboard_map_virus_city", "leaderboard_map_randomized", "leaderboard_regolith",
    "leaderboard_moon_walker", "leaderboard_lunar_vehicle", "leaderboard_p50", "leaderboard_zaporozhets",
    "leaderboard_ambulance", "leaderboard_army_truck", "leaderboard_truck_optimus", "leaderboard_monster_truck",
    "leaderboard_santa_claus", "leaderboard_tank"};

// Compares the text, not the pointers, and the match is exact, including case. An unknown name
// gives -1, which the callers tell apart from position 0.
int IndexOf(const std::string& name) {
    auto it = std::find(kNames.begin(), kNames.end(), name);
    return it == kNames.end() ? -1 : static_cast<int>(it - kNames.begin());
}

struct Table {
    std::map<std::string, std::string> ids;
    std::map<std::string, GPGSIds::AchievementKind> kinds;
    std::string loadedFrom;
    bool loaded = false;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

std::span<const char* const> GPGSIds::Names() { return kNames; }

bool GPGSIds::IsName(const std::string& name) { return IndexOf(name) >= 0; }
bool GPGSIds::IsAchievement(const std::string& name) {
    int i = IndexOf(name);
    return i >= 0 && i < kAchievements;
}
// An unknown name needs no check of its own here, since -1 is below the split point.
bool GPGSIds::IsLeaderboard(const std::string& name) { return IndexOf(name) >= kAchievements; }

std::string GPGSIds::Get(const std::string& name) {
    if (!IsName(name)) return {};
    auto& ids = TheTable().ids;
    auto it = ids.find(name);
    return it == ids.end() ? std::string() : it->second;
}

void GPGSIds::Load(const std::string& file, std::vector<std::string>& errors) {
    Table& table = TheTable();
    table.ids.clear();
    table.kinds.clear();
    table.loadedFrom = file;
    // Set before the file is read, so a failed load counts as well: EnsureLoaded does not read and
    // report the same broken file again on every call.
    table.loaded = true;
    auto text = engine::ReadFile(file);
    if (!text) {
        errors.push_back(file + ": the game-services identifiers cannot be read");
        return;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back(file + ": not valid JSON");
        return;
    }
    if (!j.is_object() || !j.contains("ids") || !j["ids"].is_object()) {
        errors.push_back(file + ": ids: expected an object of constant names and identifiers");
        return;
    }
    // A wrong version is reported but does not end the load; the entries below are still taken.
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != 1)
        errors.push_back(file + ": version: expected 1");
    for (auto& [name, id] : j["ids"].items()) {
        if (!IsName(name)) {
            errors.push_back(file + ": ids." + name + ": not a game-services constant name");
        } else if (!id.is_string() || id.get<std::string>().empty()) {
            errors.push_back(file + ": ids." + name + ": expected a non-empty identifier");
        } else {
            table.ids[name] = id.get<std::string>();
        }
    }
    // Reports just the names absent from the file. One that is present with a bad value was
    // already reported in the loop above and would otherwise appear twice.
    for (const char* name : kNames)
        if (!table.ids.count(name) && !j["ids"].contains(name))
            errors.push_back(file + ": ids." + std::string(name) + ": missing");
    LoadKinds(j, file, errors);
}

void GPGSIds::LoadKinds(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors) {
    Table& table = TheTable();
    if (!j.contains("achievements") || !j["achievements"].is_object()) {
        errors.push_back(file + ": achievements: expected an object of achievement names and their kinds");
        return;
    }
    for (auto& [name, def] : j["achievements"].items()) {
        const std::string where = file + ": achievements." + name;
        if (!IsAchievement(name)) {
            errors.push_back(where + ": not an achievement constant name");
            continue;
        }
        // Anything but an object with a text "kind" becomes an empty string, which falls through
        // to the last branch. Both named branches can therefore rely on def being an object.
        const std::string kind = def.is_object() && def.contains("kind") && def["kind"].is_string()
                                     ? def["kind"].get<std::string>()
                                     : std::string();
        if (kind == "standard") {
            // Surplus steps are reported, yet the kind is still recorded, with 0 steps.
            if (def.contains("steps")) errors.push_back(where + ".steps: a standard achievement has no steps");
            table.kinds[name] = AchievementKind{false, 0};
        } else if (kind == "incremental") {
            // The range is tested on the wide type before the value is narrowed to int. So 10 is
            // stored as {true, 10}, while 0, 1000001 and 2.5 are reported and leave the
            // achievement without a kind.
            if (!def.contains("steps") || !def["steps"].is_number_integer() || def["steps"].get<long long>() < 1 ||
                def["steps"].get<long long>() > 1000000) {
                errors.push_back(where + ".steps: expected a whole number of steps from 1 to 1000000");
                continue;
            }
            table.kinds[name] = AchievementKind{true, def["steps"].get<int>()};
        } else {
            errors.push_back(where + ".kind: expected \"standard\" or \"incremental\"");
        }
    }
    for (int i = 0; i < kAchievements; ++i)
        if (!j["achievements"].contains(kNames[static_cast<size_t>(i)]))
            errors.push_back(file + ": achievements." + std::string(kNames[static_cast<size_t>(i)]) + ": missing");
}

std::optional<GPGSIds::AchievementKind> GPGSIds::KindOf(const std::string& name) {
    auto& kinds = TheTable().kinds;
    auto it = kinds.find(name);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

void GPGSIds::SetKind(const std::string& name, AchievementKind kind) {
    TheTable().loaded = true;
    TheTable().kinds[name] = kind;
}

void GPGSIds::EnsureLoaded(const std::string& file) {
    // Both conditions matter: a different file name forces a reload, which replaces the whole
    // table.
    if (TheTable().loaded && TheTable().loadedFrom == file) return;
    std::vector<std::string> errors;
    Load(file, errors);
    for (const auto& e : errors) engine::Log::Error(e);
}

void GPGSIds::Set(const std::string& name, const std::string& id) {
    TheTable().loaded = true;
    TheTable().ids[name] = id;
}

// Also resets the loaded flag and the file name, so the next EnsureLoaded reads the file again.
void GPGSIds::Clear() { TheTable() = Table(); }
