// The content check: clean on the game's own content, and each kind of fault planted in a copy
// of the content folder is found and named with its file and field.
#include "game/ContentCheck.h"
#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"
#include "world/Map.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Puts a newline after each entry, the last one included, so a list of faults prints one per line
// in a failure message and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Builds a new Engine on contentDir for each call, so a caller can change the folder and check it
// again. Registration comes before the engine and the check. The returned lines are what the tests
// search for file and field names.
std::vector<std::string> CheckFolder(const std::string& contentDir) {
    testing_support::EnsureGameRegistered();
    engine::EngineConfig config;
    config.contentDir = contentDir;
    engine::Engine e(config);
    return engine::CheckContent(e, Regolith::MakeGameSetup());
}

// A file that cannot be read records a test failure and gives a null value, so the caller carries
// on. Text that is not valid JSON makes json::parse throw instead.
json ReadJson(const std::string& file) {
    auto text = engine::ReadFile(file);
    EXPECT_TRUE(text.has_value()) << file;
    return text ? json::parse(*text) : json();
}

// ASSERT_TRUE returns from the function it stands in, so a failed write ends only this helper. The
// failure is recorded, but Edit and the plant that called it go on.
void WriteJson(const std::string& file, const json& j) { ASSERT_TRUE(engine::WriteFileAtomic(file, j.dump(2))); }

/// Runs the executable; returns its exit status and what it printed.
std::pair<int, std::string> RunChecker(const std::string& contentDir) {
    // The assignment in front of the command sets the variable for that one process and leaves the
    // test's own environment alone. Single quotes let the paths hold spaces, though not a single
    // quote. popen captures standard output only, so 2>&1 is needed for text written to standard
    // error.
    std::string command =
        "REGOLITH_CONTENT_DIR='" + contentDir + "' '" + REGOLITH_EXECUTABLE + "' --check-content 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The loop above has read to the end of the output, so the child cannot be left blocked on a
    // full pipe. pclose then waits for it and returns a wait status, from which WEXITSTATUS takes
    // the exit code: a checker ending with 1 gives 1 here, not the raw status.
    int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

// Faults are joined into the message, so a failure lists what has to be corrected in the content.
// The planted-fault tests start from this same content.
TEST(ContentCheckTest, TheGamesContentIsClean) {
    auto faults = CheckFolder(REGOLITH_CONTENT_DIR);
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

// The check's list of the sounds the code plays must follow the code: every name written in a
// play or stop call, or as a default sound name, is on it.
TEST(ContentCheckTest, TheSoundsTheCodePlaysAreAllOnTheChecksList) {
    // The sources are looked for beside the content folder. The macro must not end in a slash,
    // since parent_path would then only strip the slash and src would be sought inside the content
    // folder.
    const fs::path src = fs::path(REGOLITH_CONTENT_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    // Matches a call whose only argument is a string literal and captures the name: Play("Jump")
    // gives Jump. A call with a second argument, or with a variable for the name, does not match.
    // The raw string's re delimiter is needed because the pattern itself contains a quote after a
    // closing parenthesis.
    const std::regex call(R"re(\b(?:Play|Stop|PlaySound|StopSound)\("([^"]+)"\))re");
    // Matches an assignment to a name ending in soundName or SoundName, with or without a prefix,
    // and captures the literal. An empty default is passed over, because the capture needs at
    // least one character.
    const std::regex field(R"re(\b\w*[sS]oundName\s*=\s*"([^"]+)")re");
    const auto& listed = ContentCheck::CodeSoundNames();
    const std::set<std::string> known(listed.begin(), listed.end());
    // Counts matches, repeats included, so that the test cannot pass merely because the patterns
    // or the folder walk stopped finding anything.
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // Compares the names of the two nearest folders, so files directly in a platform folder
        // and files one folder below it are skipped. A file two folders below it would be scanned.
        if (entry.path().parent_path().filename() == "platform" ||
            entry.path().parent_path().parent_path().filename() == "platform")
            continue;  // the engine plays clips, not catalogue names
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        // Both patterns run over the whole text of the file. The iterators refer to the text and
        // the regex without copying them, so code and the two patterns must outlive the loop. A
        // default-constructed iterator marks the end.
        for (const std::regex* r : {&call, &field})
            for (auto it = std::sregex_iterator(code.begin(), code.end(), *r); it != std::sregex_iterator(); ++it) {
                ++found;
                EXPECT_TRUE(known.count((*it)[1].str()))
                    << entry.path() << " plays \"" << (*it)[1].str()
                    << "\", which the content check does not ask the catalogue for";
            }
    }
    // At least eleven matches are required. If the sound calls change their form, this line fails
    // before the name check above quietly loses its meaning.
    EXPECT_GT(found, 10) << "the sound calls of the code were not found";
}

// Goes through the built program rather than the library call, so it also covers the command-line
// switch, the folder variable, the printed summary and the exit status.
TEST(ContentCheckTest, TheExecutableReportsCleanContentAndExitsWithZero) {
    auto [status, out] = RunChecker(REGOLITH_CONTENT_DIR);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("content is clean"), std::string::npos) << out;
}

// A copy of the game's content with one fault planted in it.
class PlantedFaultTest : public ::testing::Test {
public:
    // gtest makes a new fixture for each test, so each starts from its own copy and the content
    // folder itself is only read. The recursive option is needed to bring the subfolders along.
    void SetUp() override { fs::copy(REGOLITH_CONTENT_DIR, content.path(), fs::copy_options::recursive); }
    // Turns a name relative to the content folder into a path inside the copy. It is public, as is
    // Edit, because the plants are lambdas outside the class.
    std::string File(const std::string& name) const { return content.File(name); }
    // Reads the record, lets change alter it in place through the reference, and writes the whole
    // record back. Key order and spacing may differ from the source file afterwards; only the
    // values matter to the check.
    void Edit(const std::string& name, const std::function<void(json&)>& change) {
        json j = ReadJson(File(name));
        change(j);
        WriteJson(File(name), j);
    }
    testing_support::TempDir content;
};

// One row of the table: what labels a failure, plant damages a fresh copy of the content, and
// mentions are case-sensitive substrings that may stand in any order within the fault line.
struct Plant {
    const char* what;
    std::function<void(PlantedFaultTest&)> plant;
    std::vector<const char*> mentions;  // every one must appear in a single fault line
};

// Returns a reference, so assigning through it changes the map record. The index must name an
// existing stage: a non-const index past the end makes the JSON array grow with nulls instead of
// failing.
json& StageOf(json& map, int s) { return map["stages"][static_cast<size_t>(s)]; }

// Every kind of fault the check knows, one plant each.
std::vector<Plant> Plants() {
    // Turns a change to a map record into a plant on Classic.json. The change is captured by value
    // because the plant is called after Plants has returned.
    auto map = [](std::function<void(json&)> change) {
        return [change](PlantedFaultTest& t) { t.Edit("maps/Classic.json", change); };
    };
    // The mentions tie a plant to its exact place and amount, with indices counted from zero.
    // Erasing stage 6 from Classic's seven leaves stages 0 to 5, hence "6 stages" and "at least
    // 7". If the content changes size or order, the numbers here must follow.
    return {
        // ---- the stage list
        {"fewer than seven stages",
         map([](json& m) { m["stages"].erase(6); }),
         {"Classic.json", "map.stages", "6 stages", "at least 7"}},
        {"the first stage not the menu's",
         map([](json& m) { StageOf(m, 0)["menu"] = false; }),
         {"Classic.json", "map.stages[0].menu"}},
        {"a later stage marked menu",
         map([](json& m) { StageOf(m, 3)["menu"] = true; }),
         {"Classic.json", "map.stages[3].menu", "only the first stage"}},
        {"an empty ground layout",
         map([](json& m) { StageOf(m, 2)["level"] = json::array(); }),
         {"Classic.json", "map.stages[2].level", "empty"}},
        {"an empty background list",
         map([](json& m) { StageOf(m, 1)["background"] = json::array(); }),
         {"Classic.json", "map.stages[1].background", "empty"}},
        {"an empty far-background list",
         map([](json& m) { StageOf(m, 5)["farBackground"] = json::array(); }),
         {"Classic.json", "map.stages[5].farBackground", "empty"}},
        {"a background list too short for the stage's entry point",
         map([](json& m) {
             // Five entries fill indices 0 to 4. The stage is entered at entry 5, so the fault
             // must ask for at least 6.
             StageOf(m, 4)["background"] = json::array({0, 1, 2, 0, 1});
         }),
         {"Classic.json", "map.stages[4].background", "5 entries", "entry 5", "at least 6"}},
        // ---- piece ids
        {"a ground piece beyond the templates from level 2",
         map([](json& m) { StageOf(m, 1)["level"][7] = 299; }),
         {"Classic.json", "map.stages[1].level[7]", "299", "piece 99", "from level 2"}},
        {"a piece from a level the game never reaches",
         map([](json& m) { StageOf(m, 1)["level"][9] = 602; }),
         {"Classic.json", "map.stages[1].level[9]", "602", "from level 6", "never reaches"}},
        {"a negative layout entry",
         map([](json& m) { StageOf(m, 3)["level"][2] = -4; }),
         {"Classic.json", "map.stages[3].level[2]", "negative"}},
        {"a falling piece behind level hundreds",
         map([](json& m) {
             // Changes just the first plain 5 and stops. Its position depends on the shipped
             // layout, so the expected text ends at the opening bracket instead of naming an
             // index.
             auto& level = StageOf(m, 2)["level"];
             for (auto& v : level)
                 if (v == 5) {
                     // A layout entry holds a level in its hundreds and a piece in the rest: 105
                     // is piece 5 from level 1, just as 299 is piece 99 from level 2. The fault
                     // expected here is that piece 5 may be written only as a bare 5.
                     v = 105;
                     break;
                 }
         }),
         {"Classic.json", "map.stages[2].level[", "105", "only the entry 5"}},
        {"a layout that climbs at every loop",
         map([](json& m) { StageOf(m, 2)["level"].push_back(4); }),
         {"Classic.json", "map.stages[2].level", "on level 0", "rises 1 step", "drifts"}},
        {"a rise that only shows from level 3",
         map([](json& m) {
             // 308 is piece 8 from level 3, so on level 0 it does not offset the 5 added after it,
             // and the layout ends one step lower there. This shows that balance is judged level
             // by level and not over the whole list at once.
             StageOf(m, 5)["level"].push_back(308);
             StageOf(m, 5)["level"].push_back(5);
         }),
         {"Classic.json", "map.stages[5].level", "on level 0", "falls 1 step"}},
        {"a background piece beyond the templates",
         map([](json& m) { StageOf(m, 0)["background"][1] = 40; }),
         {"Classic.json", "map.stages[0].background[1]", "piece 40"}},
        {"a far-background piece below zero",
         map([](json& m) { StageOf(m, 6)["farBackground"][0] = -1; }),
         {"Classic.json", "map.stages[6].farBackground[0]", "piece -1"}},
        {"an empty ground template slot",
         map([](json& m) { m["prefabs"].push_back(""); }),
         {"Classic.json", "map.prefabs[", "empty template slot"}},
        // ---- the records of the maps after the first
        {"a map without its icon",
         [](PlantedFaultTest& t) { t.Edit("maps/Jungle.json", [](json& m) { m["icon"] = ""; }); },
         {"Jungle.json", "map.icon", "icon"}},
        {"a map icon that is not drawn",
         [](PlantedFaultTest& t) { t.Edit("maps/City.json", [](json& m) { m["icon"] = "ui/map_icon_nowhere.svg"; }); },
         {"City.json", "icon", "map_icon_nowhere.svg"}},
        {"a bought map whose first level is free",
         [](PlantedFaultTest& t) { t.Edit("maps/Winter.json", [](json& m) { m["prices"][0] = 0; }); },
         {"Winter.json", "map.prices[0]", "costs more"}},
        {"a level that costs no more than the one below",
         [](PlantedFaultTest& t) { t.Edit("maps/Vulcano.json", [](json& m) { m["prices"][3] = m["prices"][2]; }); },
         {"Vulcano.json", "map.prices[3]", "not more than level 2"}},
        {"a stage tint that hides its scenery",
         [](PlantedFaultTest& t) {
             // All channels are zero, alpha included, so the tint is fully transparent whichever
             // order the channels are read in.
             t.Edit("maps/VirusCity.json", [](json& m) { StageOf(m, 4)["backgroundColor"] = "#00000000"; });
         },
         {"VirusCity.json", "map.stages[4].backgroundColor", "tint"}},
        {"an authored map without its achievement",
         [](PlantedFaultTest& t) { t.Edit("maps/City.json", [](json& m) { m["achievementName"] = ""; }); },
         {"City.json", "map.achievementName", "needs the achievement"}},
        {"the generated map with an achievement",
         [](PlantedFaultTest& t) {
             // The expected fault is that the generated map has an achievement at all, which is a
             // different rule from the one for names that are not achievement constants.
             t.Edit("maps/Random.json",
                    [](json& m) { m["achievementName"] = "achievement_mission_completed_on_map_city"; });
         },
         {"Random.json", "map.achievementName", "no achievement of its own"}},
        {"a leaderboard that is not a constant",
         [](PlantedFaultTest& t) {
             t.Edit("maps/Random.json", [](json& m) { m["leaderboardName"] = "leaderboard_map_random"; });
         },
         {"Random.json", "map.leaderboardName", "leaderboard_map_random"}},
        {"a map name key that no sheet holds",
         [](PlantedFaultTest& t) { t.Edit("maps/Winter.json", [](json& m) { m["mapName"] = "Maps.Name.Summer"; }); },
         {"Winter.json", "Maps.Name.Summer"}},
        {"a layout of another map with a piece beyond its templates",
         [](PlantedFaultTest& t) { t.Edit("maps/VirusCity.json", [](json& m) { StageOf(m, 3)["level"][20] = 30; }); },
         {"VirusCity.json", "map.stages[3].level[20]", "piece 30"}},
        {"another map's layout that sinks at every loop",
         [](PlantedFaultTest& t) { t.Edit("maps/Winter.json", [](json& m) { StageOf(m, 1)["level"].push_back(5); }); },
         {"Winter.json", "map.stages[1].level", "falls 1 step", "drifts"}},
        // ---- template fields and references
        {"a ground template that does not exist",
         map([](json& m) { m["prefabs"][1] = "ground/NoSuchPiece"; }),
         {"Classic.json", "prefabs[1]", "ground/NoSuchPiece"}},
        // ---- sound names
        {"a hit sound that is not in the catalogue",
         [](PlantedFaultTest& t) {
             t.Edit("templates/hazards/Tank.json", [](json& j) {
                 // Components are found by type, so the plant does not depend on their order in
                 // the template. The loop variable must be a reference, or the change would be
                 // made to a copy and lost.
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "CollisionHandler") c["soundName"] = "Kaboom";
             });
         },
         {"hazards/Tank.json", "CollisionHandler.soundName", "\"Kaboom\"", "not in the sound catalogue"}},
        {"a death without a sound",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/Buggy.json", [](json& j) {
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "Player") c["soundName"] = "";
             });
         },
         {"vehicles/Buggy.json", "Player.soundName", "no sound named"}},
        {"a button that plays a sound not in the catalogue",
         [](PlantedFaultTest& t) {
             // Writes a new template instead of editing one, and adds no reference to it, so the
             // check has to come upon the file in the templates folder by itself. The raw string
             // needs its j delimiter because the text contains a closing parenthesis followed by a
             // quote, after Clik, which would end a plain raw string.
             engine::WriteFileAtomic(t.File("templates/test/ClickButton.json"), R"j({"version": 1, "root": {"name": "B",
               "components": [{"type": "RectTransform"}, {"type": "UIButton", "onClick": ["AudioManager.Play(Clik)"]}]}})j");
         },
         {"test/ClickButton.json", "UIButton.onClick[0]", "\"Clik\"", "not in the sound catalogue"}},
        {"a sound the code plays missing from the catalogue",
         [](PlantedFaultTest& t) {
             t.Edit("sounds/catalogue.json", [](json& j) {
                 auto& list = j["sounds"];
                 // Loops by index because erasing invalidates iterators, and stops right after the
                 // erase because later entries have moved down. The name must be one that the
                 // code's own sound list contains, or nothing would ask the catalogue for it.
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["name"] == "Jump") {
                         list.erase(i);
                         break;
                     }
             });
         },
         {"catalogue.json", "the game plays \"Jump\""}},
        {"a catalogue clip without a recipe",
         [](PlantedFaultTest& t) { fs::remove(t.File("sounds/recipes/Hit.sfx")); },
         {"catalogue.json", "sound \"Hit\".clip", "no recipe", "Hit.sfx"}},
        // ---- service constant names
        {"a saucer's achievement misspelt",
         [](PlantedFaultTest& t) {
             t.Edit("templates/hazards/Ufo.json", [](json& j) {
                 // Only the first name of the list is replaced, which is why the fault must point
                 // at index 0.
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "CollisionHandler") c["achievementNames"][0] = "achievement_ufo_destroyer_bronz";
             });
         },
         {"hazards/Ufo.json", "CollisionHandler.achievementNames[0]", "achievement_ufo_destroyer_bronz",
          "not an achievement constant"}},
        {"a map leaderboard that is not a constant",
         map([](json& m) { m["leaderboardName"] = "leaderboard_map_classics"; }),
         {"Classic.json", "leaderboardName", "leaderboard_map_classics"}},
        {"a map achievement that is a leaderboard",
         map([](json& m) { m["achievementName"] = "leaderboard_map_classic"; }),
         {"Classic.json", "achievementName", "not an achievement constant"}},
        {"a vehicle leaderboard that is not a constant",
         [](PlantedFaultTest& t) {
             t.Edit("vehicles.json", [](json& j) { j["vehicles"][1]["leaderboardName"] = "leaderboard_moonwalker"; });
         },
         {"vehicles.json", "vehicles[1].leaderboardName", "leaderboard_moonwalker"}},
        // ---- localisation keys
        {"a map name that no sheet holds",
         map([](json& m) { m["mapName"] = "Maps.Name.Nowhere"; }),
         {"Classic.json", "mapName", "Maps.Name.Nowhere"}},
        {"a vehicle name that no sheet holds",
         [](PlantedFaultTest& t) {
             t.Edit("vehicles.json", [](json& j) { j["vehicles"][2]["vehicleName"] = "Vehicles.Name.Nobody"; });
         },
         {"vehicles.json", "vehicleName", "Vehicles.Name.Nobody"}},
        // ---- vehicle templates
        {"a vehicle without its ground check",
         [](PlantedFaultTest& t) {
             // Points one vehicle at a template made just for this plant. Buggy.json stays whole,
             // so the vehicles that use it gain no fault and the expected line can belong only to
             // entry 2.
             t.Edit("vehicles.json", [](json& j) { j["vehicles"][2]["playerPrefab"] = "test/NoGroundCheck"; });
             json buggy = ReadJson(t.File("templates/vehicles/Buggy.json"));
             // A reference into buggy, so the erase below changes the record that is written out
             // at the end.
             auto& children = buggy["root"]["children"];
             // value("name", "") lets a child without a name be passed over instead of adding a
             // null name to it, as a plain index would.
             for (size_t i = 0; i < children.size(); ++i)
                 if (children[i].value("name", "") == "GroundCheck") {
                     children.erase(i);
                     break;
                 }
             WriteJson(t.File("templates/test/NoGroundCheck.json"), buggy);
         },
         {"vehicles.json", "vehicles[2].playerPrefab", "test/NoGroundCheck", "GroundCheck"}},
        {"a player's vehicle without its control source",
         [](PlantedFaultTest& t) {
             // Edits the template, yet the fault is expected under vehicles.json at entry 1,
             // because the requirement comes from the vehicle record that uses the template as its
             // playerPrefab. The plants below that edit vehicle templates follow the same pattern.
             t.Edit("templates/vehicles/MoonWalker.json", [](json& j) {
                 auto& list = j["root"]["components"];
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["type"] == "UserControl") {
                         list.erase(i);
                         break;
                     }
             });
         },
         {"vehicles.json", "vehicles[1].playerPrefab", "\"vehicles/MoonWalker\"", "UserControl"}},
        {"a vehicle without a rigid body",
         [](PlantedFaultTest& t) {
             // The same removal on a self-driving template, so the fault has to name aiPrefab: a
             // vehicle's two templates are checked separately.
             t.Edit("templates/vehicles/LunarVehicleAI.json", [](json& j) {
                 auto& list = j["root"]["components"];
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["type"] == "Rigidbody2D") {
                         list.erase(i);
                         break;
                     }
             });
         },
         {"vehicles.json", "vehicles[2].aiPrefab", "\"vehicles/LunarVehicleAI\"", "Rigidbody2D"}},
        {"a driving band the wrong way round",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/BuggyAI.json", [](json& j) {
                 // The plant works only while 5 lies above the upper end of the band in
                 // BuggyAI.json. If that end is raised past 5, this number must rise with it.
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "PlayerController") c["minPositionX"] = 5;
             });
         },
         {"vehicles.json", "vehicles[0].aiPrefab", "minPositionX"}},
        {"a self-driving vehicle without its sensor",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/BuggyAI.json", [](json& j) {
                 // The child object is called Sensor, while the fault must name AISensor, the
                 // thing the vehicle is found to lack.
                 auto& children = j["root"]["children"];
                 for (size_t i = 0; i < children.size(); ++i)
                     if (children[i].value("name", "") == "Sensor") {
                         children.erase(i);
                         break;
                     }
             });
         },
         {"vehicles.json", "vehicles[0].aiPrefab", "\"vehicles/BuggyAI\"", "AISensor"}},
        {"a vehicle without its forward muzzle",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/Tank.json", [](json& j) {
                 // Removes the key altogether rather than emptying it, so this covers a reference
                 // that was never written. Erasing a key that is not there would do nothing, so
                 // the spelling must match the template.
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "PlayerController") c.erase("m_FrontMuzzle");
             });
         },
         {"vehicles.json", "vehicles[10].playerPrefab", "\"vehicles/Tank\"", "m_FrontMuzzle"}},
        {"a vehicle with no animated parts",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/BigRigAI.json", [](json& j) {
                 for (auto& c : j["root"]["components"])
                     if (c["type"] == "PlayerController") c["wheelAnimators"] = json::array();
             });
         },
         {"vehicles.json", "vehicles[7].aiPrefab", "\"vehicles/BigRigAI\"", "wheelAnimators"}},
        {"reindeer without their leap",
         [](PlantedFaultTest& t) {
             t.Edit("templates/vehicles/Sleigh.json", [](json& j) {
                 // The animators sit on child objects, not on the root, hence the inner loop. The
                 // contains test keeps a child without components from being given a null entry by
                 // the index. The braces make a one-element array, leaving each animator a single
                 // frame, though only Reindeer0 has to be named.
                 for (auto& child : j["root"]["children"])
                     if (child.contains("components"))
                         for (auto& c : child["components"])
                             if (c["type"] == "ReindeerAnimator") c["sprites"] = {"vehicle/reindeer_0.svg"};
             });
         },
         {"vehicles.json", "vehicles[9].playerPrefab", "Reindeer0", "ReindeerAnimator.sprites"}},
        {"a catalogue longer than the progress record",
         [](PlantedFaultTest& t) {
             // Appends a second copy of the first vehicle. The expected count of 12 means the
             // catalogue holds 11, so one more vehicle is enough to pass the limit; adding a real
             // vehicle changes this number.
             t.Edit("vehicles.json", [](json& j) { j["vehicles"].push_back(j["vehicles"][0]); });
         },
         {"vehicles.json", "12 vehicles", "progress record"}},
    };
}

TEST_F(PlantedFaultTest, EachPlantedFaultIsFoundWithItsFileAndField) {
    for (const Plant& p : Plants()) {
        SCOPED_TRACE(p.what);
        // Starts over for each plant, so faults do not pile up and files that a plant added or
        // removed do not carry over. The old copy must go first, because fs::copy without an
        // overwrite option fails on files that already exist.
        fs::remove_all(content.path());
        fs::copy(REGOLITH_CONTENT_DIR, content.path(), fs::copy_options::recursive);
        // Two of the plants write a template of their own into this folder, so it is made before
        // any plant runs.
        fs::create_directories(File("templates/test"));
        p.plant(*this);
        auto faults = CheckFolder(content.path());
        // One fault line must hold all the parts; parts spread over two lines do not count.
        // Further faults are allowed, since one plant may break more than one rule.
        bool found = false;
        for (const auto& f : faults) {
            bool all = true;
            for (const char* m : p.mentions) all = all && f.find(m) != std::string::npos;
            found = found || all;
        }
        // EXPECT rather than ASSERT, so one missed fault does not keep the remaining plants from
        // being tried.
        EXPECT_TRUE(found) << p.what << ": no single fault names all of the expected parts; the faults were:\n"
                           << Join(faults);
    }
}

TEST_F(PlantedFaultTest, TheExecutableListsAPlantedFaultAndExitsWithOne) {
    // 777 splits into level 7 and piece 77. The position, the entry and both halves are then
    // looked for as one phrase in the printed output, a stricter match than the separate parts
    // used above.
    Edit("maps/Classic.json", [](json& m) { StageOf(m, 4)["level"][3] = 777; });
    auto [status, out] = RunChecker(content.path());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("map.stages[4].level[3]: 777 places ground piece 77 from level 7"), std::string::npos) << out;
    EXPECT_NE(out.find("fault(s)"), std::string::npos) << out;
}

// The rules of one map, on records made in memory: every level of a sound layout is clean.
TEST(StageRulesTest, ABalancedLayoutWithGatedHazardsIsClean) {
    Map map;
    // Twelve templates make 0 to 11 the valid pieces, so the 211 in the layout below, piece 11
    // from level 2, uses the last one.
    map.prefabs.resize(12);
    map.backgroundPrefabs.resize(3);
    map.farBackgroundPrefabs.resize(2);
    // resize leaves the slots with empty names, and an empty ground slot is itself a fault, so
    // every slot is given a name.
    for (auto* list : {&map.prefabs, &map.backgroundPrefabs, &map.farBackgroundPrefabs})
        for (auto& t : *list) t.name = "ground/Flat2";
    for (int s = 0; s < Map::kMinStages; ++s) {
        ::Stage stage;
        // Only stage 0 may carry the menu mark, and it must carry it.
        stage.menu = s == 0;
        // The 4 rises one step and the 5 falls one step, and both are present from level 0. The
        // entries 103, 211 and 409 join from levels 1, 2 and 4 and must not upset that balance on
        // any level.
        stage.level = {0, 2, 103, 4, 0, 211, 5, 409, 0};
        // Must reach past the entry point of the stages, so a list as short as the far
        // background's two entries would not do here.
        stage.background = {0, 1, 2, 0, 1, 2, 0, 1};
        stage.farBackground = {0, 1};
        map.stages.push_back(stage);
    }
    std::vector<std::string> faults;
    ContentCheck::CheckStages(map, "maps/Test.json", faults);
    EXPECT_TRUE(faults.empty()) << Join(faults);

    // The same layout with a piece id equal to the number of templates is out of range.
    map.stages[3].level.push_back(312);
    // The layout had nine entries, so the added one sits at index 9; 312 is piece 12 from level 3,
    // one past the last valid piece. The list is known to be empty before this call, and exactly
    // one fault may follow, so the extra entry must not be reported as a drift as well.
    ContentCheck::CheckStages(map, "maps/Test.json", faults);
    ASSERT_EQ(faults.size(), 1u) << Join(faults);
    EXPECT_NE(faults[0].find("maps/Test.json: map.stages[3].level[9]: 312 places ground piece 12 from level 3"),
              std::string::npos)
        << faults[0];
}

TEST(StageRulesTest, AGeneratedMapIsNotHeldToBalancedSlopes) {
    Map map;
    // This flag is what the test is about. The layout below has two rises and no fall, which on an
    // authored map would count as drifting two steps at every loop.
    map.random = true;
    map.prefabs.resize(6);
    map.backgroundPrefabs.resize(1);
    map.farBackgroundPrefabs.resize(1);
    for (auto* list : {&map.prefabs, &map.backgroundPrefabs, &map.farBackgroundPrefabs})
        for (auto& t : *list) t.name = "ground/Flat2";
    for (int s = 0; s < Map::kMinStages; ++s) {
        ::Stage stage;
        stage.menu = s == 0;
        stage.level = {0, 0, 4, 4, 0, 0};
        // The other rules are still met: eight background entries, and piece 0 as the only valid
        // id for a single template.
        stage.background = std::vector<int>(8, 0);
        stage.farBackground = {0};
        map.stages.push_back(stage);
    }
    std::vector<std::string> faults;
    ContentCheck::CheckStages(map, "maps/Random.json", faults);
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

}  // namespace

namespace {

/// Starts the game headless on CONTENTDIR for a few frames; its exit status and what it printed.
std::pair<int, std::string> RunGameOn(const std::string& contentDir, const std::string& dataDir) {
    // The frame limit makes the program end by itself, which the read loop relies on to reach the
    // end of the output. The data folder is passed in so that a run keeps to a folder the test
    // owns.
    std::string command = "REGOLITH_CONTENT_DIR='" + contentDir + "' '" + REGOLITH_EXECUTABLE +
                          "' --headless --frames 3 --data-dir '" + dataDir + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

}  // namespace

// A record the game reads at start that is broken stops the start, as the content check would
// report it: a game on a broken vehicle list would run without a player, on a broken sheet
// without texts.
TEST_F(PlantedFaultTest, ABrokenRecordStopsTheStartWithItsFaultsAndStatusTwo) {
    struct Case {
        const char* file;
        bool remove;  // else cut to its first half
    };
    // Half of a JSON record lacks its closing bracket and cannot be parsed, whereas half of a CSV
    // sheet may still read as rows. The sheet is therefore removed instead of cut.
    const Case cases[] = {
        {"vehicles.json", false},       {"maps/Classic.json", false},     {"maps/maps.json", false},
        {"fonts/European.json", false}, {"services.json", false},         {"sounds/catalogue.json", false},
        {"physics.json", false},        {"localization/Texts.csv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh copy for each case, so exactly one record is broken when the game starts.
        fs::remove_all(content.path());
        fs::copy(REGOLITH_CONTENT_DIR, content.path(), fs::copy_options::recursive);
        if (c.remove) {
            fs::remove(File(c.file));
        } else {
            auto text = engine::ReadFile(File(c.file));
            // Must be an ASSERT, because the next line dereferences the text.
            ASSERT_TRUE(text.has_value());
            ASSERT_TRUE(engine::WriteFileAtomic(File(c.file), text->substr(0, text->size() / 2)));
        }
        // A new data folder per case, so nothing stored by one run can affect the next.
        testing_support::TempDir data;
        auto [status, out] = RunGameOn(content.path(), data.path());
        // Status 2 sets a refused start apart from the content check, which ends with 1 when it
        // finds faults.
        EXPECT_EQ(status, 2) << out;
        EXPECT_NE(out.find("the game cannot start"), std::string::npos) << out;
        std::string name = fs::path(c.file).filename().string();
        // With the sheet gone, the output is searched for the localization folder's name instead
        // of Texts.csv.
        if (c.remove) name = "localization";
        EXPECT_NE(out.find(name), std::string::npos) << "the faults name the file:\n" << out;
        EXPECT_EQ(out.find("\"frame\":"), std::string::npos) << "no frame was played:\n" << out;
    }
}
