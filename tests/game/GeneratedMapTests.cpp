// The generated map: its courses come from the typed name and the level, the same on every run
// and build (a digest of each course is kept below), and every course is passable: the
// self-driving vehicle drives stages 1 and 2 of courses of many names at the Beginner level and
// dies no more often than on the Classic map, and never twice at the same place.
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"
#include "vehicle/Player.h"
#include "world/GroundAnimator.h"
#include "world/Map.h"
#include "world/MapManager.h"
#include "world/StageGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRandomMap = 5;

/// The generated map's record as the content has it.
Map RandomMap(engine::Engine& engine) {
    std::vector<Map> maps;
    std::vector<std::string> errors;
    MapManager::ReadCatalogue(engine, MapManager().catalogue, maps, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(maps.size(), static_cast<size_t>(kRandomMap));
    return maps.size() > kRandomMap ? maps[kRandomMap] : Map{};
}

/// The layouts the ground scroller builds for the text of a name and a level (the name
/// followed by the level), as one 64-bit FNV-1a digest of every stage's entries.
std::uint64_t CourseDigest(Map map, const std::string& text) {
    std::vector<std::vector<int>*> layouts;
    for (size_t i = 1; i < map.stages.size(); ++i) layouts.push_back(&map.stages[i].level);
    StageGenerator::GenerateStage(StageGenerator::ConvertMapNameToSeed(text), static_cast<int>(map.prefabs.size()),
                                  layouts);
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const auto* layout : layouts) {
        add(static_cast<std::uint32_t>(layout->size()));
        for (int v : *layout) add(static_cast<std::uint32_t>(v));
    }
    return h;
}

struct Course {
    const char* text;  // the typed name followed by the level
    std::uint64_t digest;
};

// The courses of these names and levels. A change here means that players who share a name no
// longer share a course: change the generator, the map's piece list or its layouts' lengths only
// on purpose, and write the new digests in.
const Course kCourses[] = {
    {"ROCK1", 0x4c97caa595d4ac13ull},     {"ROCK2", 0xce79efe35ec8a5e4ull},
    {"0", 0xfab24d4df41c1871ull},         {"MOON0", 0x6f93b122be42c6a5ull},
    {"MOON4", 0xea5cc661469546f7ull},     {"TRANQUILITY BASE3", 0xde943ab87d9f28b5ull},
    {"ZZZZZZZZ0", 0xba08ec8920bb4663ull}, {"A B C2", 0xd716a2563bc5bb36ull},
};

TEST(GeneratedMapTest, EqualNamesAndLevelsGiveTheCoursesWrittenDown) {
    auto engine = testing_support::MakeEngine();
    const Map map = RandomMap(*engine);
    ASSERT_TRUE(map.random);
    for (const Course& c : kCourses) {
        SCOPED_TRACE(c.text);
        const std::uint64_t d = CourseDigest(map, c.text);
        EXPECT_EQ(d, CourseDigest(map, c.text)) << "the same text twice";
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(d));
        EXPECT_EQ(d, c.digest) << "the course of " << c.text << " is now " << hex;
    }
}

TEST(GeneratedMapTest, DifferentNamesOrLevelsGiveDifferentCourses) {
    auto engine = testing_support::MakeEngine();
    const Map map = RandomMap(*engine);
    std::map<std::uint64_t, std::string> seen;
    for (const Course& c : kCourses) {
        const std::uint64_t d = CourseDigest(map, c.text);
        auto [it, fresh] = seen.emplace(d, c.text);
        EXPECT_TRUE(fresh) << c.text << " and " << it->second << " give the same course";
    }
}

// ---------------------------------------------------------------- driving the courses

/// Fifty-two names as players type them (capitals and spaces, up to 16 characters).
const char* const kNames[] = {
    "",          "ROCK",         "MOON",        "LUNA",     "APOLLO",
    "ARMSTRONG", "SEA OF RAINS", "CRATER",      "REGOLITH", "BUGGY",
    "DUST",      "ORBIT",        "ECLIPSE",     "TYCHO",    "COPERNICUS",
    "KEPLER",    "SHACKLETON",   "PEARY",       "MARE",     "HIGHLANDS",
    "RILLE",     "BASALT",       "ANORTHOSITE", "HELIUM",   "TRANQUILITY",
    "SERENITY",  "STORMS",       "NECTAR",      "CRISIUM",  "FECUNDITY",
    "VAPORS",    "CLOUDS",       "ISLANDS",     "WAVES",    "FOAM",
    "MOSCOW",    "AITKEN",       "ZEEMAN",      "A",        "ZZZZZZZZZZZZZZZZ",
    "A A A A",   "JUMP",         "FIRE",        "SAUCER",   "VIRUS",
    "TANK",      "BUNKER",       "SPEEDER",     "MY MAP",   "HELLO WORLD",
    "GOOD LUCK", "LAST ONE",
};

struct Drive {
    int deaths = 0;
    float driven = 0.0f;         // units of course covered, over every try
    bool finished = false;       // reached the summary of stage 2
    bool sameSpotTwice = false;  // died twice at one place of one stage
    std::string where;
};

/// Plays MAP at level 0 with the self-driving vehicle (the generated map with NAME) until the
/// summary of stage 2, a game over or the frame limit.
Drive DriveCourse(int mapIndex, const std::string& name, std::uint32_t seed) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.autoplay = true;
    o.seed = seed;
    auto engine = testing_support::MakeEngine(o);
    auto scene = testing_support::ContentTemplate(*engine, "scenes/Game.json");
    if (!scene) return {};
    engine->LoadScene(*scene);
    engine->RunFrames(1);
    Drive d;
    MapManager* maps = engine->Get<MapManager>();
    auto* game = engine->Get<Regolith::GameManager>();
    auto* ground = engine->FindObjectOfType<GroundAnimator>();
    if (!maps || !game || !ground || maps->GetMapCount() <= mapIndex) {
        ADD_FAILURE() << "no game scene";
        return d;
    }
    // The menu's choice: the map at level 0, and the name typed on the map-name screen.
    maps->mapToPlayIndex = mapIndex;
    maps->GetMapToPlay().levelToPlay = 0;
    maps->GetMapToPlay().seed = name;

    std::string last;
    float lastDistance = 0.0f;
    std::map<int, std::vector<float>> deathsByStage;
    for (int frame = 0; frame < 60 * 400; ++frame) {
        engine->RunFrames(1);
        const std::string state = game->StateName();
        if (state == "play") lastDistance = ground->LastDistance();
        if (state == "dead" && last != "dead") {
            ++d.deaths;
            auto& spots = deathsByStage[game->stage];
            for (float s : spots)
                if (std::abs(s - lastDistance) < 20.0f) {
                    d.sameSpotTwice = true;
                    d.where = "stage " + std::to_string(game->stage) + " at " + std::to_string(lastDistance) +
                              ", over the pieces";
                    // The pieces under and just ahead of the vehicle (it stands over entry 2 at the start).
                    const Map& m = maps->GetMapToPlay();
                    const auto& layout = m.stages[static_cast<size_t>(game->stage)].level;
                    const int k = static_cast<int>(
                        (lastDistance - 1000.0f * static_cast<float>(game->stage - 1) + 20.0f) / 10.0f);
                    for (int j = k - 4; j <= k + 1; ++j)
                        if (j >= 0 && j < static_cast<int>(layout.size()))
                            d.where += " " + std::to_string(layout[static_cast<size_t>(j)]);
                }
            spots.push_back(lastDistance);
        }
        if ((state == "dead" || state == "summary") && last == "play")
            d.driven += lastDistance - 1000.0f * static_cast<float>(game->stage - 1);
        if (state == "summary" && game->stage == 2) {
            d.finished = true;
            break;
        }
        if (state == "gameover") break;
        last = state;
    }
    return d;
}

class GeneratedCourseTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

// The names in four shards, so that the courses drive side by side.
TEST_P(GeneratedCourseTest, TheSelfDrivingVehiclePassesEveryCourseAsOftenAsOnClassic) {
    const int shard = GetParam();
    const int shards = 4;
    // Classic's rate, over the same number of drives with different game seeds.
    int classicDeaths = 0;
    float classicDriven = 0.0f;
    int drives = 0;
    for (size_t i = static_cast<size_t>(shard); i < std::size(kNames); i += shards) ++drives;
    for (int k = 0; k < drives; ++k) {
        Drive c = DriveCourse(0, "", static_cast<std::uint32_t>(100 + 10 * shard + k));
        classicDeaths += c.deaths;
        classicDriven += c.driven;
    }
    int deaths = 0;
    float driven = 0.0f;
    for (size_t i = static_cast<size_t>(shard); i < std::size(kNames); i += shards) {
        SCOPED_TRACE(std::string("name \"") + kNames[i] + "\"");
        Drive d = DriveCourse(kRandomMap, kNames[i], 7);
        EXPECT_TRUE(d.finished) << "stage 2 was not finished: " << d.deaths << " deaths";
        EXPECT_FALSE(d.sameSpotTwice) << "the vehicle died twice in one place, " << d.where;
        deaths += d.deaths;
        driven += d.driven;
    }
    const float classicRate = classicDeaths / std::max(1.0f, classicDriven / 1000.0f);
    const float rate = deaths / std::max(1.0f, driven / 1000.0f);
    RecordProperty("generated_deaths_per_1000_units", std::to_string(rate));
    RecordProperty("classic_deaths_per_1000_units", std::to_string(classicRate));
    std::printf("generated: %d deaths over %.0f units; Classic: %d deaths over %.0f units\n", deaths, driven,
                classicDeaths, classicDriven);
    // One death a drive more than Classic's rate leaves room for the luck of a few drives.
    EXPECT_LE(rate, classicRate + 1000.0f / std::max(1.0f, driven / drives));
}

INSTANTIATE_TEST_SUITE_P(Names, GeneratedCourseTest, ::testing::Range(0, 4));

}  // namespace
