#pragma once
// Runs the game's executable with arguments and collects what it printed: the exit status, the
// whole output and its JSON status lines in order. Also readies a data folder the way a player's
// would look after buying levels and choosing a map. Header-only: the executable's path is the
// REGOLITH_EXECUTABLE of the test program that includes it.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <sstream>

#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int status = -1;
    std::string out;
    std::vector<nlohmann::json> lines;  ///< the status lines, in order

    /// The index of the first status line at or after FROM with STATE on STAGE; -1 when none.
    int Find(size_t from, const std::string& state, int stage) const;
    /// The end of the output, for failure messages.
    std::string Tail() const;
};

inline int GameRun::Find(size_t from, const std::string& state, int stage) const {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].value("state", "") == state && lines[i].value("stage", -1) == stage) return static_cast<int>(i);
    return -1;
}

inline std::string GameRun::Tail() const { return out.size() > 3000 ? out.substr(out.size() - 3000) : out; }

/// Runs the executable with ARGS (stderr joined to stdout).
inline GameRun RunGame(const std::vector<std::string>& args) {
    std::string command = std::string("'") + REGOLITH_EXECUTABLE + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"frame\"", 0) != 0) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) r.lines.push_back(j);
    }
    return r;
}

/// Writes the default records into DATA with a short first run, then owns every level of every
/// map and stores MAP at LEVEL as the selection, as a player's menu choice would (a player who
/// has accepted the consent panel, so the pictures show the course).
/// False (with the reason in WHY) when a step fails.
inline bool SelectMap(const TempDir& data, int map, int level, std::string& why) {
    GameRun first = RunGame({"--headless", "--frames", "2", "--data-dir", data.path()});
    if (first.status != 0) {
        why = first.Tail();
        return false;
    }
    auto save = engine::ReadFile(data.File("GameData.json"));
    auto settings = engine::ReadFile(data.File("settings.json"));
    if (!save || !settings) {
        why = "no records after the first run";
        return false;
    }
    nlohmann::json progress = nlohmann::json::parse(*save);
    for (auto& m : progress["maps"])
        for (auto& l : m["levels"]) l["unlocked"] = true;
    nlohmann::json stored = nlohmann::json::parse(*settings);
    stored["values"]["MapToPlay"] = map;
    stored["values"]["MapLevelToPlay"] = level;
    stored["values"]["GDPR"] = 0;  // a returning player: the consent panel was accepted
    if (!engine::WriteFileAtomic(data.File("GameData.json"), progress.dump(2)) ||
        !engine::WriteFileAtomic(data.File("settings.json"), stored.dump(2))) {
        why = "the records cannot be written";
        return false;
    }
    return true;
}

}  // namespace testing_support
