#pragma once
// The game's own rules for its content, run by `regolith --check-content` after the engine has
// read every template and the scene (and after each subsystem's catalogue check):
//   - the course: every map's stage list (seven stages, the first one the menu's, layouts and
//     background lists that are not empty, a background list long enough for the entry the
//     stage starts at), the piece ids its layouts give on every level within its templates, and
//     slopes that bring the ground back to the same height each time a layout loops;
//   - the sounds: every name the code plays and every sound name set on a template or the scene
//     is in the sound catalogue, and every generated clip of the catalogue has a recipe;
//   - the game-services names: the achievement names of the hit and bonus handlers are among
//     the achievement constants (maps and vehicles are checked by their catalogues);
//   - the vehicles: each record's templates carry what the game flow and the controls rely on.
// Each fault names the file and the field, so it can be found and fixed.
#include <string>
#include <vector>

namespace engine {
class Engine;
}
struct Map;

struct Sound;

class ContentCheck {
public:
    /// Every check below, in order.
    static void Run(engine::Engine& engine, std::vector<std::string>& faults);

    /// The stage lists and piece ids of every map of the catalogue.
    static void CheckCourses(engine::Engine& engine, std::vector<std::string>& faults);
    /// The rules of one map's stages and layouts; FILE names it in the faults.
    static void CheckStages(const Map& map, const std::string& file, std::vector<std::string>& faults);
    /// Sound names against the catalogue, and the catalogue's clips against the recipes.
    static void CheckSounds(engine::Engine& engine, std::vector<std::string>& faults);
    /// A sound's clips for some maps: each names a map of the catalogue and a clip with a recipe.
    static void CheckMapClips(engine::Engine& engine, const std::string& file, const Sound& sound,
                              std::vector<std::string>& faults);
    /// Achievement names set on templates and the scene.
    static void CheckServiceNames(engine::Engine& engine, std::vector<std::string>& faults);
    /// The two templates of every vehicle record.
    static void CheckVehicleTemplates(engine::Engine& engine, std::vector<std::string>& faults);

    /// The sound names the game's code plays and stops.
    static const std::vector<std::string>& CodeSoundNames();
};
