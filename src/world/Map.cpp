/*
 * Ties each JSON key of a map record to the member it fills, for whichever visitor is passed in.
 * The quoted names are the keys used in the content files, so renaming one here without changing
 * those files leaves its member unread from them.
 */
#include "world/Map.h"

void Map::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "mapName", mapName);
    engine::Field(v, "icon", icon);
    engine::Field(v, "difficulty", difficulty);
    engine::Field(v, "levelToPlay", levelToPlay);
    engine::Field(v, "foregroundColor", foregroundColor);
    engine::Field(v, "backgroundColor", backgroundColor);
    engine::Field(v, "farBackgroundColor", farBackgroundColor);
    engine::Field(v, "skyColor", skyColor);
    engine::Field(v, "milestoneColor", milestoneColor);
    engine::Field(v, "prefabs", prefabs);
    engine::Field(v, "backgroundPrefabs", backgroundPrefabs);
    engine::Field(v, "farBackgroundPrefabs", farBackgroundPrefabs);
    engine::Field(v, "stages", stages);
    engine::Field(v, "prices", prices);
    engine::Field(v, "random", random);
    engine::Field(v, "seed", seed);
    engine::Field(v, "leaderboardName", leaderboardName);
    engine::Field(v, "achievementName", achievementName);
}
