// The game's own sounds: every recipe builds, stays clear of clipping and has the shape the game
// expects, and the catalogue lists each of them exactly once.

#include "RecipeError.h"
#include "RecipeParser.h"
#include "Synthesiser.h"
#include "VorbisWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Regolith::Sfx;

namespace {

const std::filesystem::path k_ContentDir = REGOLITH_SOUND_CONTENT_DIR;

// Gives the file names without their extension, sorted because a directory is listed in no fixed
// order. A folder that cannot be opened gives an empty list instead of an exception, and then
// EveryRequiredSoundHasARecipe fails for each name.
std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(k_ContentDir / "recipes", error)) {
        if (entry.path().extension() == ".sfx") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the file anew on each call. A missing or malformed catalogue makes the parser throw, which
// fails the calling test.
nlohmann::json Catalogue() {
    std::ifstream in(k_ContentDir / "catalogue.json");
    return nlohmann::json::parse(in);
}

// This is a minimum: recipes beyond these names are allowed here, but the catalogue must still
// list them.
const char* const k_RequiredSounds[] = {
    "Theme1",     "Theme2", "Fanfare1",    "Fanfare2",  "BonusTimeSound", "Beep",        "BeepLast", "Jump",  "Fire",
    "KonamiStep", "Konami", "KonamiError", "Explosion", "BigExplosion",   "PlayerDeath", "Hit",      "Bonus", "Coin",
    "Click",      "UFOHum", "SpeederHum",  "VirusHum",  "TankRumble",     "EnemyFire",   "RockFall",
};

// Both sets hold catalogue names, so a map's own clip has to go through SoundOf before it is
// looked up. Music need not loop: the fanfares are in this set but not in k_Loops.
const std::set<std::string> k_Music = {"Theme1", "Theme2", "Fanfare1", "Fanfare2", "AdVideo"};
const std::set<std::string> k_Loops = {
    "Theme1",       "Theme2",          "UFOHum",          "SpeederHum",       "VirusHum",           "TankRumble",
    "TankEngine",   "AdVideo",         "EngineBuggy",     "EngineMoonWalker", "EngineLunarVehicle", "EngineBubbleCar",
    "EngineSaloon", "EngineAmbulance", "EngineArmyTruck", "EngineBigRig",     "EngineMonsterTruck", "EngineSleigh"};

/// The sound a recipe is played as: its own name, or the catalogue entry that plays it as a
/// map's own clip (Theme1City is Theme1 on the City map).
std::string SoundOf(const std::string& recipe) {
    // The parsed catalogue needs a name of its own: looping straight over Catalogue().at("sounds")
    // could leave the loop reading a destroyed temporary.
    const nlohmann::json catalogue = Catalogue();
    for (const auto& entry : catalogue.at("sounds"))
        for (const auto& c : entry.value("mapClips", nlohmann::json::array()))
            if (c.at("clip") == recipe) return entry.at("name");
    return recipe;
}

class SoundRecipe : public testing::TestWithParam<std::string> {};

TEST_P(SoundRecipe, BuildsCleanlyToThePeakLevel) {
    const std::string name = GetParam();
    const Recipe recipe = LoadRecipeFile(k_ContentDir / "recipes" / (name + ".sfx"));
    const RenderedSound sound = Render(recipe);
    // This has to stop the test, because the code below dereferences the lowest and highest sample
    // and reads the first one.
    ASSERT_FALSE(sound.samples.empty());
    const auto [low, high] = std::minmax_element(sound.samples.begin(), sound.samples.end());
    EXPECT_GT(*low, -32768) << name << " touches full scale";
    EXPECT_LT(*high, 32767) << name << " touches full scale";
    EXPECT_NEAR(PeakDbfs(sound.samples), recipe.peakDb, 0.05) << name;
    // A peak of -0.5 dB is about 94% of full scale.
    EXPECT_LE(recipe.peakDb, -0.5) << name << " leaves no headroom";
    // Theme1City is looked up as Theme1, so a map's clip must loop exactly when the sound it
    // stands in for does.
    EXPECT_EQ(sound.loop, k_Loops.count(SoundOf(name)) == 1) << name;
    // Music is stored compressed (and streamed); so are the longer effects (decoded once).
    if (k_Music.count(SoundOf(name))) {
        EXPECT_EQ(recipe.format, Recipe::Format::Ogg) << name;
    }
    // A sound played once starts out of silence, so a first sample other than zero would be a
    // sudden jump. A loop is exempt, as its start also follows its own end.
    if (!sound.loop) {
        EXPECT_EQ(sound.samples.front(), 0) << name << " starts with a click";
    }
}

// What the game plays is the file the build writes: a WAV holds the rendered samples, an Ogg
// file their coded form, which overshoots a little. Neither comes near clipping.
TEST_P(SoundRecipe, ItsFilePeaksBelowOneDecibelUnderFullScale) {
    const std::string name = GetParam();
    const Recipe recipe = LoadRecipeFile(k_ContentDir / "recipes" / (name + ".sfx"));
    const RenderedSound sound = Render(recipe);
    std::vector<std::int16_t> played = sound.samples;
    if (recipe.format == Recipe::Format::Ogg) {
        // The coding is lossy, so the peak has to be measured on samples that were encoded and
        // decoded again, not on the rendered ones.
        played = DecodeVorbis(EncodeVorbisBelow(sound.samples, recipe.sampleRate, recipe.quality, kVorbisCeilingDb));
        ASSERT_FALSE(played.empty()) << name << ": the Ogg file does not decode";
    }
    // This is stricter than the headroom check above: a WAV recipe with its peak at -0.7 dB passes
    // there and fails here.
    EXPECT_LT(PeakDbfs(played), -1.0) << name;
}

// The recipe's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, so recipe files must be named within those. A new recipe file gets both tests
// without a change here.
INSTANTIATE_TEST_SUITE_P(Content, SoundRecipe, testing::ValuesIn(RecipeNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SoundContent, EveryRequiredSoundHasARecipe) {
    const std::vector<std::string> names = RecipeNames();
    for (const char* required : k_RequiredSounds) {
        EXPECT_TRUE(std::find(names.begin(), names.end(), required) != names.end()) << required;
    }
}

// Bounds on the length of one rendered sound; both ends are allowed values.
struct DurationRule {
    const char* name;
    double atLeast;  ///< seconds
    double atMost;
};

TEST(SoundContent, TunesAndCuesLastAsLongAsTheGameNeeds) {
    const DurationRule rules[] = {
        {"Theme1", 30.0, 90.0},
        {"Theme2", 30.0, 90.0},
        {"Fanfare1", 3.0, 4.8},
        {"Fanfare2", 1.5, 2.6},
        {"Beep", 0.05, 0.4},
        {"BeepLast", 0.2, 1.0},
        {"BonusTimeSound", 0.02, 0.2},  // replayed every 0.2 s by the
                                        // tally
        {"Click", 0.005, 0.1},
    };
    for (const auto& rule : rules) {
        const RenderedSound sound =
            Render(LoadRecipeFile(k_ContentDir / "recipes" / (std::string(rule.name) + ".sfx")));
        // The cast keeps the fraction: 22050 samples at a rate of 44100 last 0.5 s, where
        // whole-number division would give 0. That length suits BeepLast but is too long for Beep.
        const double seconds = static_cast<double>(sound.samples.size()) / sound.sampleRate;
        EXPECT_GE(seconds, rule.atLeast) << rule.name;
        EXPECT_LE(seconds, rule.atMost) << rule.name;
    }
}

// Compares the parsed recipes without rendering them; tempo and loop length must both differ.
TEST(SoundContent, TheThemesAreDifferentTunes) {
    const Recipe first = LoadRecipeFile(k_ContentDir / "recipes" / "Theme1.sfx");
    const Recipe second = LoadRecipeFile(k_ContentDir / "recipes" / "Theme2.sfx");
    EXPECT_NE(first.tempo, second.tempo);
    EXPECT_NE(LoopLengthSamples(first), LoopLengthSamples(second));
}

// Each map has a pair of themes of its own: no two of all the themes share their tempo and
// length, and every map's pair is a loop of at least 25 seconds.
TEST(SoundContent, EveryMapHasItsOwnPairOfThemes) {
    // Maps a tempo and loop length to the first clip found with them. A second clip with the same
    // pair is not inserted, so the failure message can name the earlier one.
    std::map<std::pair<double, long long>, std::string> seen;
    std::set<std::string> maps;
    const nlohmann::json catalogue = Catalogue();
    for (const auto& entry : catalogue.at("sounds")) {
        const std::string name = entry.at("name");
        if (name != "Theme1" && name != "Theme2") continue;
        // The sound's own recipe goes in first, so the default themes are compared with the maps'
        // themes too.
        std::vector<std::string> clips{name};
        for (const auto& c : entry.value("mapClips", nlohmann::json::array())) {
            clips.push_back(c.at("clip"));
            // A set, because a map that has a clip under both Theme1 and Theme2 must count once.
            maps.insert(c.at("map").get<std::string>());
        }
        for (const std::string& clip : clips) {
            const Recipe r = LoadRecipeFile(k_ContentDir / "recipes" / (clip + ".sfx"));
            EXPECT_TRUE(r.loop) << clip;
            // The length comes from the recipe alone: 1102500 samples at a rate of 44100 are
            // exactly 25 s and pass.
            EXPECT_GE(static_cast<double>(LoopLengthSamples(r)) / r.sampleRate, 25.0) << clip;
            auto [it, fresh] = seen.emplace(std::make_pair(r.tempo, LoopLengthSamples(r)), clip);
            EXPECT_TRUE(fresh) << clip << " has the tempo and length of " << it->second;
        }
    }
    EXPECT_EQ(maps.size(), 6u) << "the six maps after Classic";
}

TEST(SoundContent, TheCatalogueListsEveryRecipeOnceWithValidSettings) {
    const nlohmann::json catalogue = Catalogue();
    EXPECT_EQ(catalogue.at("version"), 1);
    const std::vector<std::string> recipes = RecipeNames();
    // Counts sound names and map clips in one tally, so a clip listed under two sounds, or also as
    // a sound of its own, reaches 2 and fails in the last loop.
    std::map<std::string, int> seen;
    for (const auto& entry : catalogue.at("sounds")) {
        const std::string name = entry.at("name");
        ++seen[name];
        // Since the clip equals the name, counting the name above also counts the recipe it plays.
        EXPECT_EQ(entry.at("clip"), name) << name;
        EXPECT_TRUE(std::find(recipes.begin(), recipes.end(), entry.at("clip").get<std::string>()) != recipes.end())
            << name << " has no recipe";
        const std::string channel = entry.at("audioChannel");
        EXPECT_EQ(channel, k_Music.count(name) ? "MUSIC" : "SFX") << name;
        const double volume = entry.at("volume");
        EXPECT_GT(volume, 0.0) << name;
        EXPECT_LE(volume, 1.0) << name;
        const double pitch = entry.at("pitch");
        EXPECT_GE(pitch, 0.1) << name;
        EXPECT_LE(pitch, 3.0) << name;
        EXPECT_EQ(entry.at("loop").get<bool>(), k_Loops.count(name) == 1) << name;
        // A map's own clips of the sound.
        for (const auto& c : entry.value("mapClips", nlohmann::json::array())) {
            const std::string clip = c.at("clip");
            ++seen[clip];
            EXPECT_TRUE(std::find(recipes.begin(), recipes.end(), clip) != recipes.end()) << clip << " has no recipe";
        }
    }
    for (const std::string& recipe : recipes) {
        // Looking up a recipe the catalogue leaves out inserts it with a count of 0, which fails
        // the comparison.
        EXPECT_EQ(seen[recipe], 1) << recipe << " should be in the catalogue exactly once";
    }
    // By now each recipe is a key, so a larger tally means the catalogue names something without a
    // recipe: 40 recipes and one unknown clip give 41.
    EXPECT_EQ(seen.size(), recipes.size());
}

}  // namespace
