/*
 * Loads the map catalogue from JSON, tracks which levels may be played, and handles browsing,
 * buying and choosing a map and level. Awake fills `maps` and repairs what the course code relies
 * on; Start then copies the unlock flags from the progress store and restores the stored
 * selection, in that order, because a selection counts only if its level is owned. `index` with
 * each map's `difficulty` is the menu's cursor, while `mapToPlayIndex` with `levelToPlay` is the
 * choice in force. SetMapToPlay carries the first pair over to the second and writes it to the
 * settings. A map's position in the catalogue is also its record number in the progress store.
 */
#include "world/MapManager.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "progress/CashManager.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "progress/ProgressStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

MapManager::~MapManager() = default;

void MapManager::Reflect(engine::FieldVisitor& v) { engine::Field(v, "catalogue", catalogue); }

// ---------------------------------------------------------------- the catalogue

void MapManager::ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Map>& out,
                               std::vector<std::string>& errors) {
    // Faults are collected in `errors` rather than thrown. An unreadable file, bad JSON or a
    // missing "maps" list ends the read; later faults are only noted, so one run reports as many
    // as possible.
    const std::string contentDir = engine.config().contentDir;
    const std::string path = engine::JoinPath(contentDir, file);
    auto text = engine::ReadFile(path);
    if (!text) {
        errors.push_back(path + ": the map catalogue cannot be read");
        return;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which has to be
    // tested before the result is used.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return;
    }
    if (!j.is_object() || !j.contains("maps") || !j["maps"].is_array()) {
        errors.push_back(path + ": maps: expected a list of map names");
        return;
    }
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != 1)
        errors.push_back(path + ": version: expected 1");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "version" && it.key() != "maps") errors.push_back(path + ": " + it.key() + ": unknown field");
    // Map files sit beside the list.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const auto& names = j["maps"];
    // Too many names is reported but the surplus maps are still loaded. EnabledOwnedMaps later
    // passes over those that have no record in the store.
    if (static_cast<int>(names.size()) > CustomData::kDefaultMaps)
        errors.push_back(path + ": maps: " + std::to_string(names.size()) + " maps, but the progress store keeps " +
                         std::to_string(CustomData::kDefaultMaps) + " map records");
    engine::ContentContext ctx = engine.Content();
    for (size_t i = 0; i < names.size(); ++i) {
        Map map;
        // A bad entry still adds a placeholder map. Dropping it would shift every later map down
        // by one and pair it with another map's progress record.
        if (!names[i].is_string() || names[i].get<std::string>().empty()) {
            errors.push_back(path + ": maps[" + std::to_string(i) + "]: expected a map name");
            map.name = "map " + std::to_string(i);
            out.push_back(std::move(map));
            continue;
        }
        map.name = names[i].get<std::string>();
        const std::string mapFile = engine::JoinPath(folder, map.name + ".json");
        auto mapText = engine::ReadFile(mapFile);
        if (!mapText) {
            errors.push_back(mapFile + ": the map record cannot be read");
        } else {
            nlohmann::json mj = nlohmann::json::parse(*mapText, nullptr, false);
            if (mj.is_discarded()) {
                errors.push_back(mapFile + ": not valid JSON");
            } else {
                // The object test comes first because looking up a key in a JSON value that is not
                // an object would fail.
                if (mj.is_object() && (!mj.contains("version") || mj["version"] != 1))
                    errors.push_back(mapFile + ": version: expected 1");
                engine::ReadRecord(mj, map, mapFile, "map", ctx, errors);
                CheckMap(map, mapFile, errors);
            }
        }
        // The map is added even when its file was unreadable or invalid; it then keeps its default
        // fields, and the maps after it keep their positions.
        out.push_back(std::move(map));
    }
    if (names.empty()) errors.push_back(path + ": maps: the catalogue lists no map");
    // The first map is the one a new player starts on; every later one is bought, for more.
    for (size_t i = 1; i < out.size(); ++i) {
        // Each later map is compared with the first one only, level by level, over the levels both
        // price. If the first map asks 100 for level 1, a later map asking 100 is reported and one
        // asking 101 passes.
        const Map& m = out[i];
        const Map& first = out[0];
        for (size_t level = 0; level < m.prices.size() && level < first.prices.size(); ++level)
            if (m.prices[level] <= first.prices[level])
                errors.push_back(engine::JoinPath(folder, m.name + ".json") + ": map.prices[" + std::to_string(level) +
                                 "]: " + std::to_string(m.prices[level]) +
                                 " coins; a map after the first costs more than " + first.name + "'s " +
                                 std::to_string(first.prices[level]));
    }
}

// Only reports: the map is const and nothing is returned, so a faulty map stays in the catalogue.
// Awake repairs the stage count and the two level fields afterwards, and BuyMap checks for a
// missing price itself.
void MapManager::CheckMap(const Map& map, const std::string& file, std::vector<std::string>& errors) {
    auto fault = [&](const std::string& field, const std::string& why) {
        errors.push_back(file + ": map." + field + ": " + why);
    };
    if (static_cast<int>(map.stages.size()) < Map::kMinStages)
        fault("stages",
              std::to_string(map.stages.size()) + " stages; a map needs at least " + std::to_string(Map::kMinStages));
    if (!map.stages.empty() && !map.stages[0].menu)
        fault("stages[0].menu", "the first stage is the menu's and must be marked menu");
    if (static_cast<int>(map.prices.size()) < kLastLevel + 1)
        fault("prices", "one price per level 0 to " + std::to_string(kLastLevel) + " is needed");
    for (size_t i = 0; i < map.prices.size(); ++i)
        if (map.prices[i] < 0) fault("prices[" + std::to_string(i) + "]", "a price cannot be negative");
    if (map.difficulty < 0 || map.difficulty > kLastLevel) fault("difficulty", "expected a level from 0 to 4");
    if (map.levelToPlay < 0 || map.levelToPlay > kLastLevel) fault("levelToPlay", "expected a level from 0 to 4");
    if (map.prefabs.empty()) fault("prefabs", "a map needs at least one ground piece");
    if (map.backgroundPrefabs.empty()) fault("backgroundPrefabs", "a map needs at least one background piece");
    if (map.farBackgroundPrefabs.empty())
        fault("farBackgroundPrefabs", "a map needs at least one far-background piece");
    if (map.icon.path.empty()) fault("icon", "a map needs its icon for the map menu");
    // Each level costs more than the one below it.
    for (size_t i = 1; i < map.prices.size(); ++i)
        if (map.prices[i] <= map.prices[i - 1])
            fault("prices[" + std::to_string(i) + "]", std::to_string(map.prices[i]) + " is not more than level " +
                                                           std::to_string(i - 1) + "'s " +
                                                           std::to_string(map.prices[i - 1]));
    // A stage's tints colour its scenery: a clear or black one would hide it.
    for (size_t s = 0; s < map.stages.size(); ++s) {
        // A tint passes with alpha of at least 0.5 and its brightest channel at least 0.25. An
        // opaque (0.1, 0.1, 0.3) is accepted because of its blue, while an opaque (0.2, 0.2, 0.2)
        // is reported.
        const Stage& stage = map.stages[s];
        const std::pair<const char*, engine::Color> tints[] = {{"foregroundColor", stage.foregroundColor},
                                                               {"backgroundColor", stage.backgroundColor},
                                                               {"farBackgroundColor", stage.farBackgroundColor},
                                                               {"milestoneColor", stage.milestoneColor}};
        for (const auto& [field, c] : tints)
            if (c.a < 0.5f || std::max({c.r, c.g, c.b}) < 0.25f)
                fault("stages[" + std::to_string(s) + "]." + field,
                      "too dark or too clear a tint: what it colours would not be seen");
    }
    if (!GPGSIds::IsLeaderboard(map.leaderboardName))
        fault("leaderboardName", "\"" + map.leaderboardName + "\" is not a leaderboard constant name");
    // The generated map has no achievement of its own; every other map has one.
    if (!map.achievementName.empty() && !GPGSIds::IsAchievement(map.achievementName))
        fault("achievementName", "\"" + map.achievementName + "\" is not an achievement constant name");
    if (map.achievementName.empty() && !map.random)
        fault("achievementName", "a map with authored courses needs the achievement of completing it");
    if (!map.achievementName.empty() && map.random)
        fault("achievementName", "the generated map has no achievement of its own");
}

// ---------------------------------------------------------------- lifecycle

void MapManager::Awake() {
    // When this instance is not the one kept, it stops before reading any map. `duplicate_` makes
    // Start stop as well, which matters because EnabledOwnedMaps writes to `maps[0]`.
    if (!engine::BecomeRunLongInstance(*this)) {
        duplicate_ = true;
        return;
    }
    index = 0;
    mapToPlayIndex = 0;
    currentStage = 0;
    // Must come before ReadCatalogue, since CheckMap looks up the leaderboard and achievement
    // names through GPGSIds.
    GPGSIds::EnsureLoaded(engine::JoinPath(engine().config().contentDir, GPGSIds::kFile));
    if (!catalogue.empty()) {
        std::vector<std::string> errors;
        std::vector<Map> loaded;
        ReadCatalogue(engine(), catalogue, loaded, errors);
        for (const auto& e : errors) engine::Log::Error(e);
        for (Map& m : loaded) maps.push_back(std::move(m));
    }
    // From here on the catalogue is never empty, which Entry asserts and the direct uses of
    // `maps[0]` depend on.
    if (maps.empty()) {
        engine::Log::Error("MapManager: no map in the catalogue; a default map stands in");
        maps.emplace_back();
        maps.back().name = "Default";
    }
    for (Map& m : maps) {
        // The course reads stages 0 to 6 of every map.
        while (static_cast<int>(m.stages.size()) < Map::kMinStages) m.stages.emplace_back();
        // An out-of-range level falls back to 0, so both fields are valid before they serve as
        // array indices.
        if (m.difficulty < 0 || m.difficulty > kLastLevel) m.difficulty = 0;
        if (m.levelToPlay < 0 || m.levelToPlay > kLastLevel) m.levelToPlay = 0;
    }
    for (size_t i = 0; i < maps.size(); ++i) maps[i].index = static_cast<int>(i);
    // The provider reads `mapToPlayIndex` each time it is called, so the status line follows later
    // changes of selection.
    engine().status().AddProvider([this](nlohmann::ordered_json& line) { line["map"] = mapToPlayIndex; }, this);
}

void MapManager::Start() {
    if (duplicate_) return;
    // Ownership has to be filled in first: SelectStoredMap refuses a level whose `owned` flag is
    // still false.
    EnabledOwnedMaps();
    SelectStoredMap();
    if (engine().Get<GameData>())
        engine().Get<GameData>()->dataReplacedEvent.Subscribe(this, &MapManager::OnProgressReplaced);
}

// Returns true only when the stored pair was applied. On false nothing has been changed, so the
// caller can decide whether the present selection may stay.
bool MapManager::SelectStoredMap() {
    engine::Settings& settings = engine().settings();
    const int mapIndex = settings.GetInt(kMapToPlayKey, 0);
    const int level = settings.GetInt(kMapLevelToPlayKey, 0);
    // A selection the catalogue cannot hold (the content changed since it was stored) is a fault
    // told once here; a level that is not owned (any more) is refused without a word.
    if (mapIndex < 0 || mapIndex >= GetMapCount()) {
        engine::Log::Warningf("MapManager: the stored {} {} names no map of the {} in the catalogue; map 0 is played",
                              kMapToPlayKey, mapIndex, GetMapCount());
        return false;
    }
    if (level < 0 || level >= Map::kOwnedSlots) {
        engine::Log::Warningf("MapManager: the stored {} {} is no level (0 to {}); map 0 is played", kMapLevelToPlayKey,
                              level, Map::kOwnedSlots - 1);
        return false;
    }
    // Level 5 passes the range test above, as there are six slots, but is refused here because no
    // code in this file ever sets its flag.
    if (!maps[static_cast<size_t>(mapIndex)].owned[static_cast<size_t>(level)]) return false;
    // Only the choice in force moves; the menu's `index` and `difficulty` stay where they were.
    mapToPlayIndex = mapIndex;
    maps[static_cast<size_t>(mapIndex)].levelToPlay = level;
    return true;
}

// Runs when the whole progress is replaced. The stored selection is tried first, then the present
// one is kept if its level is still owned, and only then does play fall back to level 0 of map 0.
void MapManager::OnProgressReplaced() {
    EnabledOwnedMaps();
    if (SelectStoredMap()) return;
    const Map& m = GetMapToPlay();
    if (m.levelToPlay >= 0 && m.levelToPlay < Map::kOwnedSlots && m.owned[static_cast<size_t>(m.levelToPlay)]) return;
    // The chosen level is not owned any more (the progress was reset).
    mapToPlayIndex = 0;
    // The menu cursor returns to map 0 too, and the settings are overwritten so that the next
    // start does not try the lost selection again.
    index = 0;
    maps[0].levelToPlay = 0;
    maps[0].difficulty = 0;
    engine().settings().SetInt(kMapToPlayKey, 0);
    engine().settings().SetInt(kMapLevelToPlayKey, 0);
}

void MapManager::OnDestroy() { engine().Withdraw<MapManager>(this); }

// ---------------------------------------------------------------- browsing and selection

size_t MapManager::Entry(int i) const {
    REGOLITH_ASSERT(!maps.empty(), "the map catalogue is read (a default map stands in for an empty one)");
    // An index outside the catalogue reads as map 0: with three maps, 3 and -1 both give 0. The
    // four getters below can therefore always return a reference.
    return i >= 0 && i < GetMapCount() ? static_cast<size_t>(i) : 0;
}

const Map& MapManager::GetMap() const { return maps[Entry(index)]; }
Map& MapManager::GetMap() { return maps[Entry(index)]; }
const Map& MapManager::GetMapToPlay() const { return maps[Entry(mapToPlayIndex)]; }
Map& MapManager::GetMapToPlay() { return maps[Entry(mapToPlayIndex)]; }

Map& MapManager::NextMap() {
    // Browsing wraps around: with three maps, 2 is followed by 0, and PreviousMap goes from 0 to
    // 2.
    index = index + 1 >= GetMapCount() ? 0 : index + 1;
    return GetMap();
}

Map& MapManager::PreviousMap() {
    index = index - 1 < 0 ? GetMapCount() - 1 : index - 1;
    return GetMap();
}

// Unlike the map cursor, the level cursor stops at its ends. It moves over levels that are not
// owned too, so that they can be shown and bought.
void MapManager::NextDifficulty() {
    Map& m = GetMap();
    if (m.difficulty < kLastLevel) ++m.difficulty;
}

void MapManager::PrevDifficulty() {
    Map& m = GetMap();
    if (m.difficulty > 0) --m.difficulty;
}

// Makes the browsed map and level the ones to play. If the level is not owned, neither the
// selection nor the settings change.
void MapManager::SetMapToPlay() {
    Map& m = GetMap();
    if (m.difficulty < 0 || m.difficulty >= Map::kOwnedSlots || !m.owned[static_cast<size_t>(m.difficulty)]) return;
    mapToPlayIndex = static_cast<int>(Entry(index));
    m.levelToPlay = m.difficulty;
    engine().settings().SetInt(kMapToPlayKey, mapToPlayIndex);
    engine().settings().SetInt(kMapLevelToPlayKey, m.levelToPlay);
}

void MapManager::BuyMap() {
    Map& m = GetMap();
    // The level bought is the one under the menu cursor. With the cursor on level 2, level 1 must
    // be owned and level 2 must not be.
    const int d = m.difficulty;
    if (d < 0 || d > kLastLevel) return;
    const size_t level = static_cast<size_t>(d);
    // A level can only be bought once the level below it is owned.
    if (d >= 1 && !m.owned[level - 1]) return;
    // An owned level is not bought again (a refused payment would otherwise take it away).
    if (m.owned[level]) return;
    if (level >= m.prices.size()) {
        engine::Log::Errorf("MapManager.BuyMap: the map {} has no price for level {}", m.name, d);
        return;
    }
    if (!engine().Get<CashManager>()) {
        engine::Log::Error("MapManager.BuyMap: no CashManager in the scene");
        return;
    }
    // The result of the payment becomes the ownership flag directly, so a refused payment leaves
    // the level locked.
    m.owned[level] = engine().Get<CashManager>()->Buy(m.prices[level]);
    // Saved at the end of the frame whether the payment went through or not.
    if (GameData* store = engine().Get<GameData>()) {
        // Entry gives the same fallback as GetMap, so the record written belongs to the map whose
        // flag was just set.
        store->SetLevelUnlocked(static_cast<int>(Entry(index)), d, m.owned[level]);
        store->Changed(ProgressStore::Now);
    }
    // Has to follow the update of `owned`: a level just paid for is selected at once, while after
    // a refused payment this call does nothing.
    SetMapToPlay();
    engine::Log::Infof("Analytics ItemAcquired: currency=soft context=\"Buy Map\" amount=1 item={} type=Map level={}",
                       m.mapName, d);
    engine::AnalyticsOf(engine()).ItemAcquired("Buy Map", 1, m.mapName, "Map", std::to_string(d), time().frameCount);
}

// Unlocks a level of the map being played, not of the one browsed, without payment or a check of
// the level below. The flag in memory is set even when there is no store to save it.
void MapManager::EnableMapLevel(int level) {
    if (level < 0 || level > kLastLevel) return;
    GetMapToPlay().owned[static_cast<size_t>(level)] = true;
    if (GameData* store = engine().Get<GameData>()) {
        store->SetLevelUnlocked(mapToPlayIndex, level, true);
        store->Changed(ProgressStore::Now);
    }
}

void MapManager::EnabledOwnedMaps() {
    GameData* store = engine().Get<GameData>();
    // Without a store the count is 0, so each map is skipped below and the null pointer is never
    // followed.
    const int records = store ? static_cast<int>(store->GetCustomData().maps.size()) : 0;
    for (int i = 0; i < GetMapCount(); ++i) {
        Map& m = maps[static_cast<size_t>(i)];
        m.index = i;
        if (i >= records) {
            if (store)
                engine::Log::Errorf("MapManager: the map {} ({}) has no record in the progress store", i, m.name);
            // A map without a record keeps the flags it had, which are all false after loading.
            continue;
        }
        // Flags are copied in both directions, so progress that was reset also locks levels again.
        // Only levels 0 to `kLastLevel` are touched.
        for (int level = 0; level <= kLastLevel; ++level)
            m.owned[static_cast<size_t>(level)] = store->GetLevelData(i, level).unlocked;
    }
    maps[0].owned[0] = true;  // the first level of the first map is always playable
}

// Sets the menu cursor and the chosen level of every map to 0. Which map is played, the ownership
// flags and the stored settings stay as they are.
void MapManager::ResetDifficultyLevel() {
    for (Map& m : maps) {
        m.difficulty = 0;
        m.levelToPlay = 0;
    }
}

std::string MapManager::GetMapLeaderboardId() { return GetMapLeaderboardId(mapToPlayIndex); }

// The record holds a constant name, which PlayGamesScript is asked to resolve. An index outside
// the catalogue is logged and gives an empty string, with no fallback to map 0 as in Entry.
std::string MapManager::GetMapLeaderboardId(int mapIndex) {
    if (mapIndex < 0 || mapIndex >= GetMapCount()) {
        engine::Log::Errorf("MapManager.GetMapLeaderboardId: no map {}", mapIndex);
        return {};
    }
    return PlayGamesScript::GetGPSIdId(maps[static_cast<size_t>(mapIndex)].leaderboardName);
}
