#pragma once
// The map catalogue: the maps in the order of the progress store's map records, the map browsed
// in the map menu, the map selected for play (remembered in the stored settings "MapToPlay" and
// "MapLevelToPlay"), and the stage being shown. It buys levels, unlocks levels reached by play and
// names each map's leaderboard.
//
// The catalogue is read on creation from `catalogue` (content/maps/maps.json), which lists the map
// records by name in catalogue order:
//   {"version": 1, "maps": ["Classic", "City", ...]}     each one is content/maps/<name>.json
// Faults are logged as errors naming the file and field. A map file that cannot be read keeps its
// place with a default record (so the indexes of the progress store still match); a map with
// fewer than seven stages gets default stages up to seven; an empty catalogue gets one default
// map. A catalogue with more maps than the progress store has records is a fault of the content.
#include "platform/core/Component.h"
#include "progress/RecordCatalogue.h"
#include "world/Map.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
}

class MapManager : public engine::Component, public RecordCatalogue {
public:
    /// Levels that can be bought, selected or unlocked by play: 0 to 4.
    static constexpr int kLastLevel = 4;
    /// The stored settings of the selection: the map's index and its level.
    static constexpr const char* kMapToPlayKey = "MapToPlay";
    static constexpr const char* kMapLevelToPlayKey = "MapLevelToPlay";

    MapManager() = default;
    MapManager(const MapManager& other) = default;
    ~MapManager() override;

    /// The live manager, set on creation; a second copy destroys its own object.

    std::vector<Map> maps;                     ///< the catalogue, in the order of the progress store's map records
    int index = 0;                             ///< the map browsed in the map menu
    int mapToPlayIndex = 0;                    ///< the map selected for play
    int currentStage = 0;                      ///< the stage now shown (0 in the menu); written by the ground scroller
    std::string catalogue = "maps/maps.json";  ///< set in the scene: the list of map records under content/

    void Reflect(engine::FieldVisitor& v) override;
    /// Becomes the instance, survives scene loads and reads the catalogue.
    void Awake() override;
    /// Rebuilds the owned levels from the progress store and restores the stored selection.
    void Start() override;
    void OnDestroy() override;

    /// The browsed map. Reads only: an index outside the catalogue (set by code) reads the first
    /// map and stays as it is. The catalogue is never empty once the manager woke.
    const Map& GetMap() const;
    Map& GetMap();
    /// The map selected for play; reads only, like GetMap. A stored selection outside the
    /// catalogue is repaired once, when it is read from the settings (Start).
    const Map& GetMapToPlay() const;
    Map& GetMapToPlay();
    int GetMapToPlayIndex() const { return mapToPlayIndex; }
    int GetMapCount() const { return static_cast<int>(maps.size()); }
    int GetCurrentStage() const { return currentStage; }
    void SetCurrentStage(int value) { currentStage = value; }
    /// The next map to browse, back to the first after the last.
    Map& NextMap();
    /// The previous map to browse, to the last before the first.
    Map& PreviousMap();
    /// The browsed map's difficulty + 1, at most 4.
    void NextDifficulty();
    /// The browsed map's difficulty − 1, at least 0.
    void PrevDifficulty();
    /// Selects the browsed map at its shown level, if that level is owned; otherwise nothing.
    void SetMapToPlay();
    /// Buys the shown level of the browsed map (once the level below it is owned), records and
    /// saves the result, selects it when bought and reports the purchase.
    void BuyMap();
    /// Unlocks level INDEX (0 to 4) of the selected map, records it and saves; a larger index
    /// changes nothing.
    void EnableMapLevel(int index);
    /// Rebuilds `index` and `owned` of every map from the progress store; level 0 of the first map
    /// is always owned.
    void EnabledOwnedMaps();
    /// Every map's difficulty and levelToPlay back to 0.
    void ResetDifficultyLevel();
    /// The progress record was replaced whole (an adopted cloud copy, a reset): the owned levels
    /// follow it, and a selection it no longer owns goes back to the first level of the first
    /// map (stored so).
    void OnProgressReplaced();
    std::string GetMapLeaderboardId();
    /// The identifier of the game-services constant named by that map's `leaderboardName`; empty
    /// when no constant has that name.
    std::string GetMapLeaderboardId(int mapIndex);

    // The progress bridge's view of the catalogue: the map records, their leaderboards, and the
    // difficulty levels reset on the very first start.
    Records CatalogueRecords() const override { return Records::Maps; }
    int RecordCount() const override { return GetMapCount(); }
    int RecordToPlay() const override { return mapToPlayIndex; }
    std::string RecordNameKey(int index) const override { return maps[static_cast<size_t>(index)].mapName; }
    std::string RecordAchievementName(int index) const override {
        return maps[static_cast<size_t>(index)].achievementName;
    }
    std::string RecordLeaderboardId(int index) override { return GetMapLeaderboardId(index); }
    void OnFirstRun() override { ResetDifficultyLevel(); }

    /// Reads the catalogue list FILE (under content/) and every map it names into OUT. Every fault
    /// is added to ERRORS; each listed map has a record in OUT (a default one when unreadable).
    static void ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Map>& out,
                              std::vector<std::string>& errors);
    /// The rules the game relies on for one map record (stages, prices, levels, constant names);
    /// each broken one is added to ERRORS, prefixed with FILE.
    static void CheckMap(const Map& map, const std::string& file, std::vector<std::string>& errors);

private:
    /// Selects the stored map and level when the progress owns them; false otherwise. A stored
    /// map or level that is no map or level at all is told in the log.
    bool SelectStoredMap();
    /// The entry INDEX names, or the first one when it names none.
    size_t Entry(int index) const;

    bool duplicate_ = false;
};
