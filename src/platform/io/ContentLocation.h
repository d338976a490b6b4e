#pragma once
// Where the game's read-only files are found: the content folder and the generated sounds.
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The read-only folders a running game reads.
struct ContentLocation {
    std::string contentDir;    ///< scenes, templates, sprites, maps, sheets, ...
    std::string generatedDir;  ///< what the build made from the content (generated/sounds/*.wav)
};

/// The folder of the running executable, or empty when the system cannot tell.
std::string ExecutableDirectory();

/// Finds the content and the generated sounds, in this order:
/// 1. the folder named by the environment variable REGOLITH_CONTENT_DIR, when set (tests and
///    content work; the generated sounds are still found as below);
/// 2. beside the executable EXEDIR: an installed copy (EXEDIR/../share/games/regolith/content
///    and .../generated), then a build tree (EXEDIR/content and EXEDIR/generated);
/// 3. in development builds only, the source tree's folder compiled in (BUILTINCONTENT; empty
///    in packaged builds).
/// A content folder counts only when it holds a "scenes" folder. Returns nothing when none is
/// found, with every place it looked in SEARCHED.
std::optional<ContentLocation> FindContent(const std::string& exeDir, const char* environmentOverride,
                                           const std::string& builtInContent, const std::string& builtInGenerated,
                                           std::vector<std::string>& searched);

}  // namespace engine
