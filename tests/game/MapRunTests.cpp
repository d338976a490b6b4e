// Whole runs of the game on every map, through the executable, each from a stored selection
// (the settings' selected map and level, with the map's levels bought): the self-driving vehicle
// finishes stage 1 of the Beginner level and reaches its summary, and every stage of every map is
// drawn. The pictures are left beside the test program, so that two builds testing at once never
// share them: regolith-map-pictures/<Map>/stageN.png, and one play picture of each map side by
// side in regolith-map-pictures/contact/ for a look at the seven worlds.
#include "platform/io/FileIO.h"
#include "support/GameRun.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameRun;
using testing_support::RunGame;

struct MapCase {
    int index;
    const char* name;
};

// The catalogue in the order of the progress store's map records.
const MapCase kMaps[] = {{0, "Classic"}, {1, "City"},   {2, "Vulcano"},  {3, "Jungle"},
                         {4, "Winter"},  {5, "Random"}, {6, "VirusCity"}};

class MapRunTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapRunTest, TheSelfDrivingVehicleFinishesBeginnerStageOneFromAStoredSelection) {
    const MapCase m = GetParam();
    testing_support::TempDir data;
    std::string why;
    ASSERT_TRUE(testing_support::SelectMap(data, m.index, 0, why)) << why;
    GameRun r = RunGame({"--headless", "--autoplay", "--seed", "5", "--frames", "9000", "--status-every", "30",
                         "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.Tail();
    ASSERT_FALSE(r.lines.empty()) << r.Tail();
    // The stored selection is the map played, from the menu's attract stage on.
    for (const json& line : r.lines) {
        ASSERT_EQ(line.value("map", -1), m.index) << line.dump();
        ASSERT_EQ(line.value("level", -1), 0) << line.dump();
    }
    const int play = r.Find(0, "play", 1);
    ASSERT_GE(play, 0) << "stage 1 never began\n" << r.Tail();
    const int summary = r.Find(static_cast<size_t>(play), "summary", 1);
    ASSERT_GE(summary, 0) << "no summary of stage 1\n" << r.Tail();
    const json& end = r.lines[static_cast<size_t>(summary)];
    EXPECT_GE(end.value("distance", 0.0), 1000.0) << end.dump();
    EXPECT_GT(end.value("score", 0), 0) << "the stage bonus and the hits count";
    EXPECT_GE(end.value("lives", 0), 1) << end.dump();
    // The game goes on from the summary into stage 2.
    EXPECT_GE(r.Find(static_cast<size_t>(summary), "play", 2), 0) << r.Tail();
}

// The five stages one after another, each drawn some seconds after it began, with the
// self-driving vehicle at the wheel so that it lives to see them.
TEST_P(MapRunTest, EveryStageIsDrawn) {
    const MapCase m = GetParam();
    const fs::path pictures = fs::read_symlink("/proc/self/exe").parent_path() / "regolith-map-pictures";
    const fs::path folder = pictures / m.name;
    fs::create_directories(folder);
    fs::create_directories(pictures / "contact");
    testing_support::TempDir data;
    std::string why;
    ASSERT_TRUE(testing_support::SelectMap(data, m.index, 0, why)) << why;
    std::string script = "840 screenshot " + (folder / "stage1.png").string() + "\n";
    for (int s = 2; s <= 5; ++s) {
        const int at = 840 + 500 * (s - 1);
        script += std::to_string(at - 420) + " call GameManager.NewStage\n";
        script +=
            std::to_string(at) + " screenshot " + (folder / ("stage" + std::to_string(s) + ".png")).string() + "\n";
    }
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("stages.txt"), script));
    GameRun r = RunGame({"--headless", "--autoplay", "--seed", "2", "--frames", "2850", "--status-every", "10",
                         "--input-script", data.File("stages.txt"), "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.Tail();
    for (int s = 1; s <= 5; ++s) {
        const fs::path png = folder / ("stage" + std::to_string(s) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 20000u) << png << " looks empty";
        const int frame = 840 + 500 * (s - 1);
        bool seen = false;
        for (const json& line : r.lines)
            if (line.value("frame", 0) == frame) {
                seen = true;
                EXPECT_EQ(line.value("map", -1), m.index) << line.dump();
                EXPECT_EQ(line.value("stage", 0), s) << line.dump();
                EXPECT_EQ(line.value("state", ""), "play") << line.dump();
            }
        EXPECT_TRUE(seen) << "no status line at frame " << frame;
    }
    fs::copy_file(folder / "stage1.png", pictures / "contact" / (std::to_string(m.index) + "_" + m.name + ".png"),
                  fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapRunTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

}  // namespace
