/*
 * Turns the JSON config into the lists of achievement and leaderboard rules, and looks rules up by
 * id. Loading reads the whole file as text and hands it to the parser, which checks the top level
 * first and then passes each section to its own reader. The first problem found stops the work:
 * the function returns false and leaves in "why" a sentence that names the file and, for a bad
 * entry, its path. The rules are added to "out" as they are read, so its content counts only when
 * true came back.
 */
#include "Config.h"

#include "Encoding.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Counted in bytes, not characters, and applied to achievement and leaderboard ids alike.
constexpr size_t kIdBytes = 200;

bool ReadAchievements(const Json& list, const std::string& where, ServicesConfig& out, std::string& why) {
    if (!list.is_object()) {
        why = where + ": \"achievements\" must be an object of id: {\"kind\", \"steps\"}";
        return false;
    }
    // ordered_json keeps the order of the file, so the rules, and the lists built from them, come
    // in the order the config was written.
    for (const auto& [id, value] : list.items()) {
        const std::string at = where + ": achievements." + id;
        if (const std::string problem = NameProblem(id, kIdBytes); !problem.empty()) {
            why = at + ": the id " + problem;
            return false;
        }
        // The order of these tests matters: operator[] on a const object must not be given a
        // missing key, so contains comes first.
        if (!value.is_object() || !value.contains("kind") || !value["kind"].is_string()) {
            why = at + ": needs \"kind\": \"standard\" or \"incremental\"";
            return false;
        }
        AchievementRule rule{id, false, 0};
        const std::string kind = value["kind"];
        if (kind == "incremental") {
            rule.incremental = true;
            // The type is tested before the value is read. 5.0 is not an integer to the parser and
            // is refused like a text. The upper bound also makes the later read as int fit, and
            // equals the most steps one request may send.
            if (!value.contains("steps") || !value["steps"].is_number_integer() ||
                value["steps"].get<long long>() < 1 || value["steps"].get<long long>() > 1000000) {
                why = at + ".steps: an incremental achievement needs a whole number of steps from 1 to 1000000";
                return false;
            }
            rule.totalSteps = value["steps"].get<int>();
        } else if (kind != "standard") {
            why = at + ".kind: \"" + kind + "\" is neither \"standard\" nor \"incremental\"";
            return false;
        } else if (value.contains("steps")) {
            // Refused rather than ignored, so an entry meant to be incremental but given the wrong
            // kind is noticed at load.
            why = at + ".steps: a standard achievement has no steps";
            return false;
        }
        out.achievements.push_back(rule);
    }
    return true;
}

bool ReadLeaderboards(const Json& list, const std::string& where, ServicesConfig& out, std::string& why) {
    if (!list.is_object()) {
        why = where + ": \"leaderboards\" must be an object of id: {\"minScore\", \"maxScore\"}";
        return false;
    }
    for (const auto& [id, value] : list.items()) {
        const std::string at = where + ": leaderboards." + id;
        if (const std::string problem = NameProblem(id, kIdBytes); !problem.empty()) {
            why = at + ": the id " + problem;
            return false;
        }
        if (!value.is_object()) {
            why = at + ": must be an object with \"minScore\" and \"maxScore\"";
            return false;
        }
        LeaderboardRule rule{id, 0, 0};
        // Both fields are required and there is no default; the message names the first one that
        // fails.
        for (const char* field : {"minScore", "maxScore"}) {
            if (!value.contains(field) || !value[field].is_number_integer()) {
                why = at + "." + field + ": must be a whole number";
                return false;
            }
        }
        rule.minScore = value["minScore"].get<std::int64_t>();
        rule.maxScore = value["maxScore"].get<std::int64_t>();
        // Equal bounds pass and allow exactly one score. Reversed bounds would make PostScore
        // refuse whatever is sent.
        if (rule.minScore > rule.maxScore) {
            why = at + ": minScore is above maxScore";
            return false;
        }
        out.leaderboards.push_back(rule);
    }
    return true;
}

}  // namespace

// The pointer leads into the achievements vector and is good only until that vector changes. An id
// the config does not name gives null, which the caller has to test.
const AchievementRule* ServicesConfig::FindAchievement(const std::string& id) const {
    for (const auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

const LeaderboardRule* ServicesConfig::FindLeaderboard(const std::string& id) const {
    for (const auto& l : leaderboards)
        if (l.id == id) return &l;
    return nullptr;
}

bool ParseConfig(const std::string& text, const std::string& where, ServicesConfig& out, std::string& why) {
    // Cleared first, so rules from an earlier load cannot mix with the new ones. A failed parse
    // therefore does not leave the old config in place.
    out = ServicesConfig();
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        why = where + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    if (!root.is_object()) {
        why = where + ": must be a JSON object";
        return false;
    }
    // contains goes first because root is not const here: reading a missing key with [] would add
    // it as null.
    if (!root.contains("version") || root["version"] != 1) {
        why = where + ": \"version\" must be 1";
        return false;
    }
    // A misspelt section, say "leaderboard", is an error instead of a silently empty list.
    // "comment" is let through and not read.
    for (const auto& [key, value] : root.items()) {
        if (key != "version" && key != "achievements" && key != "leaderboards" && key != "comment") {
            why = where + ": unknown field \"" + key + "\"";
            return false;
        }
    }
    // Both sections may be absent, which leaves their lists empty. With faults in both, the one in
    // the achievements is reported.
    if (root.contains("achievements") && !ReadAchievements(root["achievements"], where, out, why)) return false;
    if (root.contains("leaderboards") && !ReadLeaderboards(root["leaderboards"], where, out, why)) return false;
    return true;
}

bool LoadConfig(const std::string& path, ServicesConfig& out, std::string& why) {
    // Binary mode passes the bytes on unchanged, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read the config " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file arrives as an empty text and fails as invalid JSON. The path serves as
    // "where", so messages name the file.
    return ParseConfig(text.str(), path, out, why);
}

}  // namespace services
