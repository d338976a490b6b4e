#pragma once
// The join check over the game's content: every join between two pieces of a map's ground, hills
// or far ranges that a course can show, drawn at the game's sizes and measured; and every picture
// of a map's pieces looked at for shapes cut off by the picture's edges.
#include <filesystem>
#include <string>
#include <vector>

namespace svgsheet {

struct JoinOptions {
    /// Pixels per world unit to draw at: the game shows 12 units of height, so 60 at 720 lines
    /// and 90 at 1080.
    std::vector<int> ppus{60, 90};
    /// Only the map of this name (its file name in maps/); all maps when empty.
    std::string onlyMap;
};

/// Checks the maps of the content folder CONTENT (its maps/, templates/ and sprites/). Writes a
/// line for every join and picture looked at to OUT ("-" for the standard output), and each fault
/// to the standard output. Returns 0 when nothing is wrong, 1 when a join steps or breaks, a
/// picture is cut or a file cannot be read.
int RunJoins(const std::filesystem::path& content, const std::string& out, const JoinOptions& options);

}  // namespace svgsheet
