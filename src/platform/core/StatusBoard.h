#pragma once
// The fields of the headless status line. Each subsystem writes its own fields; the line keeps
// a fixed field order so runs can be compared with diff.
#include "platform/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class StatusBoard {
public:
    /// A provider writes its fields into the line when it is printed. With an OWNER (a
    /// component) the provider is dropped once the owner is freed.
    void AddProvider(std::function<void(nlohmann::ordered_json&)> provider, const LifeTracked* owner = nullptr) {
        providers_.push_back({std::move(provider),
                              owner ? std::weak_ptr<char>(owner->LifeToken()) : std::weak_ptr<char>(),
                              owner != nullptr});
    }
    void ClearProviders() { providers_.clear(); }
    /// The line for FRAME: "frame", then state, map, level, stage, score, lives, distance, coins, vehicle,
    /// then any other fields in the order providers wrote them.
    std::string Line(long long frame) const;

private:
    struct Provider {
        std::function<void(nlohmann::ordered_json&)> fn;
        std::weak_ptr<char> owner;
        bool tracked = false;
    };
    std::vector<Provider> providers_;
};

}  // namespace engine
