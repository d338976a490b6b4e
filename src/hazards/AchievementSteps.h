#pragma once
// Achievement progress of the hit and bonus handlers: every listed achievement (a constant name of
// the game-services table) advances by one step through the game-services bridge, which does
// nothing while the player is not signed in.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class AchievementSteps {
public:
    /// Where one step goes: the achievement's constant name and the number of steps.
    using Reporter = std::function<void(const std::string& name, int steps)>;

    /// Advances each of NAMES by one step, in order, through ENGINE's bridge (or its reporter).
    static void Increment(engine::Engine& engine, const std::vector<std::string>& names);
    /// Sends ENGINE's steps to REPORTER instead of the bridge (tests watch them this way); an
    /// empty reporter restores the bridge. Another engine keeps its own.
    static void SetReporter(engine::Engine& engine, Reporter reporter);
};
