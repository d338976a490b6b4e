#pragma once
// One map of the catalogue (authored content, content/maps/<Name>.json): a themed landscape with
// its pieces, colours and stage layouts, played at five difficulty levels. The record also carries
// run-time state in memory: `index`, `owned`, the menu's `difficulty` cursor, `levelToPlay`, `seed`.
//
// File shape (every field optional; "version" is 1):
//   {"version": 1, "mapName": "Maps.Classic", "icon": "ui/map_icon_classic.svg",
//    "difficulty": 0, "levelToPlay": 0, "skyColor": "#101830", ...,
//    "prefabs": ["ground/Flat", ...], "backgroundPrefabs": [...], "farBackgroundPrefabs": [...],
//    "stages": [{"menu": true, "level": [0, 0, 104], ...}, ... at least seven],
//    "prices": [0, 100, 200, 400, 800], "random": false, "seed": "",
//    "leaderboardName": "leaderboard_map_classic",
//    "achievementName": "achievement_mission_completed_on_map_classic"}
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "world/Stage.h"

#include <array>
#include <string>
#include <vector>

struct Map {
    /// Stage records every map needs: the attract stage, the five stages, a second stage-1 layout.
    static constexpr int kMinStages = 7;
    /// Levels that can be owned (0 to 5); only 0 to 4 are bought or unlocked.
    static constexpr int kOwnedSlots = 6;

    /// The record's object name (its file name, "Classic"); for messages, not a field of the file.
    std::string name;

    int index = 0;                             ///< position in the catalogue and the progress store; set by MapManager
    std::string mapName;                       ///< localisation key of the display name; item id of the purchase event
    engine::SpriteRef icon;                    ///< shown in the map menu
    int difficulty = 0;                        ///< the level shown in the map menu (0 to 4)
    int levelToPlay = 0;                       ///< the level selected for play on this map (0 to 4)
    engine::Color foregroundColor;             ///< not read by the game
    engine::Color backgroundColor;             ///< not read by the game
    engine::Color farBackgroundColor;          ///< not read by the game
    engine::Color skyColor;                    ///< the camera's clear colour while the map is played
    engine::Color milestoneColor;              ///< not read by the game (each stage has its own)
    std::vector<engine::TemplateRef> prefabs;  ///< ground pieces by piece id
    std::vector<engine::TemplateRef> backgroundPrefabs;     ///< background pieces by id
    std::vector<engine::TemplateRef> farBackgroundPrefabs;  ///< far-background pieces by id
    std::vector<Stage> stages;              ///< 0 the attract stage, 1 to 5 the stages, 6 a second stage-1 layout
    std::vector<int> prices;                ///< price in coins of each level, by level
    std::array<bool, kOwnedSlots> owned{};  ///< levels that may be played; rebuilt from the progress store
    bool random = false;                    ///< the course is generated from a typed name
    std::string seed;                       ///< the typed name of a generated map (memory only)
    std::string leaderboardName;            ///< GPGSIds constant name of the map's leaderboard
    std::string achievementName;            ///< GPGSIds constant name unlocked when a level is completed

    /// The fields of the content file (not `name`, `index` or `owned`).
    void Reflect(engine::FieldVisitor& v);
};
