#pragma once
// The whole progress of a player as one plain record, and its stored text.
//
// Stored text (the local save and the cloud copy alike), members in this order:
//   {"updated": 12, "coins": 340,
//    "maps": [{"levels": [{"unlocked": true, "completed": false, "highScore": 5200,
//                          "timeRecords": [100, 64, 100, 100, 100, 100]}, ... six levels],
//              "highscore": 0}, ... one per map],
//    "vehicles": [{"unlocked": true, "highScore": 5200}, ... one per vehicle]}
// The reader takes the members in any order and any spacing (also the compact one-line form other
// tools write) and gives missing ones their defaults. Members it does not know (written by a newer
// game) are kept and written back in place, so an older game never drops them. Map names
// are labels only and are not stored. `updated` is read and written as an exact unsigned 64-bit
// number (also above 2^53).
#include "progress/MapData.h"
#include "progress/VehicleData.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CustomData {
    static constexpr int kDefaultMaps = 7;
    static constexpr int kDefaultVehicles = 11;
    /// The labels of the default map records, in catalogue order.
    static constexpr std::array<const char*, kDefaultMaps> kMapNames{"Classic", "City",   "Vulcano",  "Jungle",
                                                                     "Winter",  "Random", "VirusCity"};

    std::uint64_t updated = 0;          ///< save counter: +1 on every local save; compared as unsigned
    int coins = 0;                      ///< the coin balance
    std::vector<MapData> maps;          ///< one per map of the catalogue, by position
    std::vector<VehicleData> vehicles;  ///< one per vehicle of the catalogue, by position
    /// The record as it was read (null for a new one): ToText writes the known members into it,
    /// so members this game does not know survive in their places. Not part of the comparison.
    std::shared_ptr<const nlohmann::ordered_json> stored;

    /// The default record: 7 named maps of 6 locked levels, 11 locked vehicles, 0 coins, counter 0.
    CustomData();

    /// The stored text (two-space indented JSON).
    std::string ToText() const;
    /// Reads a stored text into OUT. False, with WHY naming the member at fault, when the text is
    /// not JSON or not a progress record (a member of the wrong kind, a number out of range, more
    /// than six levels or time records); OUT is then untouched. Lists shorter than the default
    /// record are filled up with default entries, so every catalogue index has a record.
    static bool FromText(std::string_view text, CustomData& out, std::string& why);
    static bool FromJson(const nlohmann::json& j, CustomData& out, std::string& why);

    /// Anything earned: coins, a level or vehicle flag, a best score or time record, or a member
    /// this game does not know (a newer game's progress). The save counter alone is not progress.
    bool HoldsProgress() const;
    /// The same progress as O, the save counter aside (members this game does not know included).
    bool SameProgress(const CustomData& o) const;

    bool operator==(const CustomData& o) const {
        return updated == o.updated && coins == o.coins && maps == o.maps && vehicles == o.vehicles;
    }
};
