// The server's config names exactly the game's achievements (with their step totals) and
// leaderboards, by the service identifiers the game sends.
#include "Config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace server_tests {
namespace {

// The comparison runs both ways: each of the game's ids is looked up in the server's config, then
// the sizes are compared, so an entry that only the server has fails too.
TEST(ServerConfigTest, TheServersConfigNamesEveryAchievementAndLeaderboardOfTheGame) {
    services::ServicesConfig config;
    std::string why;
    ASSERT_TRUE(services::LoadConfig(REGOLITH_SERVICES_CONFIG, config, why)) << why;
    // If the file cannot be opened the stream yields no text and parse throws, so a wrong path
    // fails the test instead of comparing nothing.
    std::ifstream in(std::string(REGOLITH_SOURCE_CONTENT) + "/services.json");
    const nlohmann::json game = nlohmann::json::parse(in);
    const auto& ids = game["ids"];

    size_t leaderboards = 0;
    for (const auto& [constant, id] : ids.items()) {
        // rfind from position 0 matches only a prefix. The ids table mixes constants of several
        // kinds; the achievements are checked in the second loop.
        if (constant.rfind("leaderboard_", 0) != 0) continue;
        ++leaderboards;
        const services::LeaderboardRule* board = config.FindLeaderboard(id);
        ASSERT_NE(board, nullptr) << constant << " (" << id << ") is not in the server's config";
        EXPECT_EQ(board->minScore, 0) << id;
        EXPECT_GT(board->maxScore, 1000000) << id;
    }
    EXPECT_EQ(config.leaderboards.size(), leaderboards) << "the server knows a leaderboard the game does not";

    for (const auto& [constant, def] : game["achievements"].items()) {
        // ids is const, so operator[] cannot add a missing key: each constant under "achievements"
        // must also stand in "ids".
        const std::string id = ids[constant];
        const services::AchievementRule* rule = config.FindAchievement(id);
        ASSERT_NE(rule, nullptr) << constant << " (" << id << ") is not in the server's config";
        EXPECT_EQ(rule->incremental, def["kind"] == "incremental") << id;
        // Only an incremental achievement's "steps" is read from the game's file.
        if (rule->incremental) {
            EXPECT_EQ(rule->totalSteps, def["steps"].get<int>()) << id;
        }
    }
    EXPECT_EQ(config.achievements.size(), game["achievements"].size());
}

// Each case pairs a config text with a fragment its refusal must contain. Matching a fragment
// leaves the rest of the wording free to change.
TEST(ServerConfigTest, ABrokenConfigIsRefusedNamingTheField) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[", "config.json: not valid JSON"},
        {R"({"achievements": {}})", "\"version\" must be 1"},
        {R"({"version": 1, "extra": 1})", "unknown field \"extra\""},
        {R"({"version": 1, "achievements": {"a": {"kind": "incremental"}}})", "achievements.a.steps"},
        {R"({"version": 1, "achievements": {"a": {"kind": "incremental", "steps": 0}}})", "achievements.a.steps"},
        {R"({"version": 1, "achievements": {"a": {"kind": "standard", "steps": 3}}})", "has no steps"},
        {R"({"version": 1, "achievements": {"a": {"kind": "secret"}}})", "achievements.a.kind"},
        {R"({"version": 1, "leaderboards": {"b": {"minScore": 0}}})", "leaderboards.b.maxScore"},
        {R"({"version": 1, "leaderboards": {"b": {"minScore": 0, "maxScore": 1.5}}})", "leaderboards.b.maxScore"},
    };
    for (const auto& [text, says] : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy a later one.
        services::ServicesConfig config;
        std::string why;
        EXPECT_FALSE(services::ParseConfig(text, "config.json", config, why)) << text;
        EXPECT_NE(why.find(says), std::string::npos) << text << ": " << why;
    }
}

}  // namespace
}  // namespace server_tests
