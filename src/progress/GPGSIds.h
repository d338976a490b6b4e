#pragma once
// The game-services identifiers by constant name. The game names achievements and leaderboards
// by constant name only ("leaderboard_map_classic"); the identifiers behind the 40 names are
// settings supplied with the build, read from content/services.json:
//   {"version": 1, "ids": {"achievement_tank_killer_bronze": "regolith.achievement.tank_killer_bronze", ...}}
#include <span>
#include <string>
#include <vector>

class GPGSIds {
public:
    /// The content file of the identifiers, under content/.
    static constexpr const char* kFile = "services.json";

    /// The 40 constant names: 22 achievements, then 18 leaderboards.
    static std::span<const char* const> Names();
    static bool IsName(const std::string& name);
    static bool IsAchievement(const std::string& name);
    static bool IsLeaderboard(const std::string& name);

    /// The identifier of constant NAME; empty when NAME is not one of the 40 or has no value.
    static std::string Get(const std::string& name);

    /// Reads the identifiers from FILE (content/services.json) into the table, replacing what was
    /// there. Every fault (file, member) is added to ERRORS; good entries still load.
    static void Load(const std::string& file, std::vector<std::string>& errors);
    /// Loads FILE unless it is the file the table was last loaded from; faults go to the log.
    static void EnsureLoaded(const std::string& file);
    /// Sets one identifier (tests).
    static void Set(const std::string& name, const std::string& id);
    static void Clear();
};
