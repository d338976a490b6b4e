#pragma once
// One stage record of a map (authored content): its ground layout, its background lists and the
// tints of its scenery and marker posts.
#include "platform/core/Math.h"

#include <vector>

namespace engine {
class FieldVisitor;
}

struct Stage {
    bool menu = false;  ///< the menu's attract stage: no marker posts are placed
    /// Ground layout, one entry per piece of 10 world units, read in a loop: 100 × L + piece id,
    /// the piece being placed from level L up (flat ground below).
    std::vector<int> level;
    std::vector<int> background;       ///< background piece ids, read in a loop
    std::vector<int> farBackground;    ///< far-background piece ids, read in a loop
    engine::Color foregroundColor;     ///< first tint of the scenery objects
    engine::Color backgroundColor;     ///< second tint of the scenery objects
    engine::Color farBackgroundColor;  ///< third tint of the scenery objects
    engine::Color skyColor;            ///< not read by the game (the map's sky is used)
    engine::Color milestoneColor;      ///< text colour of the marker posts

    void Reflect(engine::FieldVisitor& v);
};
