/*
 * Lists the fields of a vehicle under the names they carry in the catalogue, for whichever visitor
 * walks the record.
 */
#include "vehicle/Vehicle.h"

void Vehicle::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "vehicleName", vehicleName);
    engine::Field(v, "leaderboardName", leaderboardName);
    engine::Field(v, "icon", icon);
    engine::Field(v, "lifeIcon", lifeIcon);
    engine::Field(v, "playerPrefab", playerPrefab);
    engine::Field(v, "aiPrefab", aiPrefab);
    engine::Field(v, "unlocked", unlocked);
    engine::Field(v, "price", price);
}
