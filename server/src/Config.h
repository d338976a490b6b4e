#pragma once
// What the server knows of the game: its achievements (standard, or incremental with a total of
// steps) and its leaderboards with the scores a game can reach. Read once at start from a JSON
// file (server/config.json in the source tree); the ids are the game's service identifiers.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace services {

struct AchievementRule {
    std::string id;
    bool incremental = false;
    int totalSteps = 0;  ///< incremental only: unlocked when the steps reach it (1 or more)
};

struct LeaderboardRule {
    std::string id;
    std::int64_t minScore = 0;  ///< a score below is refused
    std::int64_t maxScore = 0;  ///< a score above is one no game can reach: refused
};

struct ServicesConfig {
    std::vector<AchievementRule> achievements;  ///< in the file's order
    std::vector<LeaderboardRule> leaderboards;  ///< in the file's order

    const AchievementRule* FindAchievement(const std::string& id) const;
    const LeaderboardRule* FindLeaderboard(const std::string& id) const;
};

/// Reads the config at PATH; false with WHY (naming the file and the field) when it cannot be
/// read or is not a valid config.
bool LoadConfig(const std::string& path, ServicesConfig& out, std::string& why);
/// The same from TEXT (WHERE names it in messages).
bool ParseConfig(const std::string& text, const std::string& where, ServicesConfig& out, std::string& why);

}  // namespace services
