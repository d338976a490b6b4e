#pragma once
// The fields of the headless status line. Each subsystem writes its own fields; the line keeps
// a fixed field order so runs can be compared with diff.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class StatusBoard {
public:
    /// A provider writes its fields into the line when it is printed.
    void AddProvider(std::function<void(nlohmann::ordered_json&)> provider) { providers_.push_back(std::move(provider)); }
    void ClearProviders() { providers_.clear(); }
    /// The line for FRAME: "frame", then state, map, level, stage, score, lives, distance, coins,
    /// then any other fields in the order providers wrote them.
    std::string Line(long long frame) const;

private:
    std::vector<std::function<void(nlohmann::ordered_json&)>> providers_;
};

}  // namespace engine
