#pragma once
// The game-services identifiers by constant name. The game names achievements and leaderboards
// by constant name only ("leaderboard_map_classic"); the identifiers behind the 40 names are
// settings supplied with the build, read from content/services.json:
//   {"version": 1, "ids": {"achievement_tank_killer_bronze": "regolith.achievement.tank_killer_bronze", ...},
//    "achievements": {"achievement_tank_killer_bronze": {"kind": "incremental", "steps": 10},
//                     "achievement_mission_completed_on_map_city": {"kind": "standard"}, ...}}
// Every achievement has a kind: "standard" (unlocked at once) or "incremental" (unlocked when its
// steps reach "steps", 1 or more).
#include <nlohmann/json_fwd.hpp>

#include <optional>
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

    /// How an achievement is earned.
    struct AchievementKind {
        bool incremental = false;
        int steps = 0;  ///< incremental: the steps that unlock it
    };
    /// The kind of achievement constant NAME; nothing when NAME is not an achievement or has none.
    static std::optional<AchievementKind> KindOf(const std::string& name);

    /// Reads the identifiers from FILE (content/services.json) into the table, replacing what was
    /// there. Every fault (file, member) is added to ERRORS; good entries still load.
    static void Load(const std::string& file, std::vector<std::string>& errors);
    /// Loads FILE unless it is the file the table was last loaded from; faults go to the log.
    static void EnsureLoaded(const std::string& file);
    /// Sets one identifier (tests).
    static void Set(const std::string& name, const std::string& id);
    static void SetKind(const std::string& name, AchievementKind kind);
    static void Clear();

private:
    static void LoadKinds(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors);
};
