// Whole runs of the game on the Classic map, through the executable: the self-driving vehicle
// plays on by itself past the summary of stage 1 and on to the summary of stage 2, and every
// stage and every vehicle is drawn (the pictures are left in the test's folder for a look).
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
    int status = -1;
    std::string out;
    std::vector<json> lines;  // the status lines, in order
};

GameRun RunGame(const std::vector<std::string>& args) {
    std::string command = std::string("'") + REGOLITH_EXECUTABLE + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"frame\"", 0) != 0) continue;
        auto j = json::parse(line, nullptr, false);
        if (!j.is_discarded()) r.lines.push_back(j);
    }
    return r;
}

/// The first status line at or after FROM with STATE on STAGE; -1 when there is none.
int Find(const GameRun& r, size_t from, const std::string& state, int stage) {
    for (size_t i = from; i < r.lines.size(); ++i)
        if (r.lines[i].value("state", "") == state && r.lines[i].value("stage", -1) == stage)
            return static_cast<int>(i);
    return -1;
}

std::string Tail(const std::string& out) { return out.size() > 3000 ? out.substr(out.size() - 3000) : out; }

TEST(ClassicRunTest, TheSelfDrivingGameReachesTheSummaryOfStageOneAndThenOfStageTwo) {
    testing_support::TempDir data;
    GameRun r = RunGame({"--headless", "--autoplay", "--seed", "1", "--frames", "16000", "--status-every", "30",
                         "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    ASSERT_FALSE(r.lines.empty()) << Tail(r.out);
    int first = Find(r, 0, "summary", 1);
    ASSERT_GE(first, 0) << "no summary of stage 1\n" << Tail(r.out);
    int play2 = Find(r, static_cast<size_t>(first), "play", 2);
    ASSERT_GE(play2, 0) << "stage 2 never began\n" << Tail(r.out);
    int second = Find(r, static_cast<size_t>(play2), "summary", 2);
    EXPECT_GE(second, 0) << "no summary of stage 2\n" << Tail(r.out);
    // The stage-end bonus and the points of the hits are counted.
    EXPECT_GT(r.lines[static_cast<size_t>(first)].value("score", 0), 0);
}

// The soak's vehicle cannot die, so the self-driving game goes through all five stages and on
// into the next level, where a mortal one rarely gets past the first tank.
TEST(ClassicRunTest, AnUndeadSelfDrivingGameFinishesTheLevelAndGoesOn) {
    testing_support::TempDir data;
    GameRun r = RunGame({"--headless", "--autoplay", "--undead", "--seed", "3", "--frames", "36000", "--status-every",
                         "600", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    ASSERT_FALSE(r.lines.empty()) << Tail(r.out);
    int lives = r.lines.front().value("lives", 0);
    bool nextLevel = false;
    for (const auto& line : r.lines) {
        EXPECT_NE(line.value("state", ""), "dead") << "an undead vehicle never dies";
        EXPECT_GE(line.value("lives", 0), lives) << "no life is ever lost";
        nextLevel = nextLevel || (line.value("level", 0) >= 1 && line.value("state", "") == "play");
    }
    EXPECT_TRUE(nextLevel) << "level 1 never began\n" << Tail(r.out);
}

/// A data folder in which every vehicle is bought and VEHICLE is the one selected.
void PrepareVehicle(const testing_support::TempDir& data, int vehicle) {
    // A first run writes the default records and takes in the cloud copy; they are then edited
    // as a player's would be, newer than the cloud's so that the next merge keeps them.
    GameRun first = RunGame({"--headless", "--frames", "60", "--data-dir", data.path()});
    ASSERT_EQ(first.status, 0) << Tail(first.out);
    auto text = engine::ReadFile(data.File("GameData.json"));
    ASSERT_TRUE(text.has_value());
    json save = json::parse(*text);
    for (auto& v : save["vehicles"]) v["unlocked"] = true;
    save["updated"] = save.value("updated", 0) + 10;
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("GameData.json"), save.dump(2)));
    auto settingsText = engine::ReadFile(data.File("settings.json"));
    ASSERT_TRUE(settingsText.has_value());
    json settings = json::parse(*settingsText);
    settings["values"]["VehicleToPlay"] = vehicle;
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("settings.json"), settings.dump(2)));
}

int VehicleCount() {
    auto text = engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/vehicles.json");
    return text ? static_cast<int>(json::parse(*text)["vehicles"].size()) : 0;
}

// The self-driving game with each vehicle of the catalogue at the wheel: it drives Beginner stage 1
// of Classic to its end, over the craters and mines and past the attackers, at its own size,
// speed, jump and gun.
class EveryVehicleRunTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryVehicleRunTest, TheSelfDrivingGameFinishesBeginnerStageOne) {
    testing_support::TempDir data;
    PrepareVehicle(data, GetParam());
    GameRun r = RunGame({"--headless", "--autoplay", "--seed", "1", "--frames", "9000", "--status-every", "30",
                         "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    ASSERT_FALSE(r.lines.empty()) << Tail(r.out);
    EXPECT_EQ(r.lines.back().value("vehicle", GetParam()), GetParam()) << "the selected vehicle drove";
    const int summary = Find(r, 0, "summary", 1);
    ASSERT_GE(summary, 0) << "vehicle " << GetParam() << " never finished stage 1\n" << Tail(r.out);
    EXPECT_EQ(r.lines[static_cast<size_t>(summary)].value("level", -1), 0) << "Beginner";
    EXPECT_EQ(r.lines[static_cast<size_t>(summary)].value("map", -1), 0) << "Classic";
    EXPECT_GT(r.lines[static_cast<size_t>(summary)].value("score", 0), 0) << "it shot its way through";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryVehicleRunTest, ::testing::Range(0, 11));

// The stages one after another, each drawn some seconds after it began, with the self-driving
// vehicle at the wheel so that it lives to see them; then each vehicle.
TEST(ClassicRunTest, EveryStageAndEveryVehicleIsDrawn) {
    const fs::path pictures = fs::read_symlink("/proc/self/exe").parent_path() / "regolith-classic-pictures";
    fs::create_directories(pictures);
    testing_support::TempDir data;
    // The self-driving game leaves the menu after 2 seconds and counts down for 3; stage 1 is
    // drawn 9 seconds into its course, each later stage 7 seconds after it was called.
    std::string script = "840 screenshot " + (pictures / "stage1.png").string() + "\n";
    for (int s = 2; s <= 5; ++s) {
        const int at = 840 + 500 * (s - 1);
        script += std::to_string(at - 420) + " call GameManager.NewStage\n";
        script +=
            std::to_string(at) + " screenshot " + (pictures / ("stage" + std::to_string(s) + ".png")).string() + "\n";
    }
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("stages.txt"), script));
    GameRun r = RunGame({"--headless", "--autoplay", "--seed", "2", "--frames", "2850", "--status-every", "10",
                         "--input-script", data.File("stages.txt"), "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << Tail(r.out);
    for (int s = 1; s <= 5; ++s) {
        const fs::path png = pictures / ("stage" + std::to_string(s) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 20000u) << png << " looks empty";
        // Each picture shows its stage in play.
        const int frame = 840 + 500 * (s - 1);
        bool seen = false;
        for (const json& line : r.lines)
            if (line.value("frame", 0) == frame) {
                seen = true;
                EXPECT_EQ(line.value("stage", 0), s) << line.dump();
                EXPECT_EQ(line.value("state", ""), "play") << line.dump();
            }
        EXPECT_TRUE(seen) << "no status line at frame " << frame;
    }

    // One picture of each vehicle of the catalogue on the course: eleven different machines.
    const int vehicles = VehicleCount();
    ASSERT_EQ(vehicles, 11);
    for (int v = 0; v < vehicles; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        testing_support::TempDir vehicleData;
        PrepareVehicle(vehicleData, v);
        const fs::path png = pictures / ("vehicle" + std::to_string(v + 1) + ".png");
        ASSERT_TRUE(engine::WriteFileAtomic(vehicleData.File("script.txt"),
                                            "10 call GameManager.NewGame\n300 screenshot " + png.string() + "\n"));
        GameRun shot = RunGame({"--headless", "--frames", "310", "--input-script", vehicleData.File("script.txt"),
                                "--data-dir", vehicleData.path()});
        ASSERT_EQ(shot.status, 0) << Tail(shot.out);
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_GT(fs::file_size(png), 20000u) << png << " looks empty";
    }
}

}  // namespace
