// Saving up for the last vehicle of the catalogue and driving it, through the executable: with
// exactly its price in coins, an input script buys it and selects it, by the vehicle screen's
// bound operations and by clicking the screen's buttons, and the next game puts it on the course. The purchase is kept
// in the progress record, the selection in the settings, and the purchase is reported to analytics.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

using nlohmann::json;

struct GameRun {
    int status = -1;
    std::string out;
    std::vector<json> lines;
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
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"frame\"", 0) == 0) r.lines.push_back(json::parse(line, nullptr, false));
    return r;
}

json ReadJson(const std::string& file) {
    auto text = engine::ReadFile(file);
    EXPECT_TRUE(text.has_value()) << file;
    return text ? json::parse(*text) : json();
}

TEST(VehicleShopTest, TheLastVehicleIsBoughtWithExactlyItsPriceSelectedAndDrivenOnTheCourse) {
    const json catalogue = ReadJson(std::string(REGOLITH_CONTENT_DIR) + "/vehicles.json")["vehicles"];
    ASSERT_EQ(catalogue.size(), 11u);
    const int last = static_cast<int>(catalogue.size()) - 1;
    const int price = catalogue[static_cast<size_t>(last)]["price"];

    testing_support::TempDir data;
    // A first run signs in and takes in the cloud copy; the player then saves up exactly the
    // price (a newer record than the cloud's, so it is the one kept at the next merge).
    ASSERT_EQ(RunGame({"--headless", "--frames", "60", "--data-dir", data.path()}).status, 0);
    json save = ReadJson(data.File("GameData.json"));
    save["coins"] = price;
    save["updated"] = save.value("updated", 0) + 10;
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("GameData.json"), save.dump(2)));

    // Left in the temporary folder for a look: the last vehicle on the course.
    const std::string picture =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "regolith-last-vehicle.png").string();
    std::filesystem::remove(picture);
    // Back from the first vehicle is the last; a selection before the purchase is refused.
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("script.txt"),
                                        "5 call VehicleManager.PreviousVehicle\n"
                                        "6 call VehicleManager.SetVehicleToPlay\n"
                                        "7 call VehicleManager.BuyVehicle\n"
                                        "8 call VehicleManager.SetVehicleToPlay\n"
                                        "20 call GameManager.NewGame\n"
                                        "300 screenshot " +
                                            picture + "\n"));
    GameRun r = RunGame({"--headless", "--frames", "310", "--status-every", "10", "--input-script",
                         data.File("script.txt"), "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_FALSE(r.lines.empty()) << r.out;
    EXPECT_EQ(r.lines.back().value("state", ""), "play") << r.lines.back().dump();
    EXPECT_EQ(r.lines.back().value("coins", -1), 0) << "exactly its price was paid";
    EXPECT_EQ(r.lines.back().value("vehicle", -1), last) << "the last vehicle is on the course";
    EXPECT_TRUE(std::filesystem::exists(picture));

    save = ReadJson(data.File("GameData.json"));
    EXPECT_EQ(save["coins"], 0);
    for (int i = 1; i <= last; ++i)
        EXPECT_EQ(save["vehicles"][static_cast<size_t>(i)]["unlocked"].get<bool>(), i == last) << "vehicle " << i;
    EXPECT_EQ(ReadJson(data.File("settings.json"))["values"]["VehicleToPlay"], last);

    auto analytics = engine::ReadFile(data.File("analytics.jsonl"));
    ASSERT_TRUE(analytics.has_value()) << "the purchase is reported";
    EXPECT_NE(analytics->find(catalogue[static_cast<size_t>(last)]["vehicleName"].get<std::string>()),
              std::string::npos)
        << *analytics;

    // The next start keeps the purchase and the selection: a new game drives the last vehicle.
    GameRun again = RunGame({"--headless", "--frames", "5", "--data-dir", data.path()});
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(ReadJson(data.File("settings.json"))["values"]["VehicleToPlay"], last);
}

// The same through the vehicle screen itself, as a player clicks it: from the main menu into the
// vehicles, back round to the last one, buy, select, back to the menu and play.
TEST(VehicleShopTest, TheVehicleScreensButtonsBuyAndSelectTheLastVehicleAndPlayPutsItOnTheCourse) {
    const json catalogue = ReadJson(std::string(REGOLITH_CONTENT_DIR) + "/vehicles.json")["vehicles"];
    ASSERT_EQ(catalogue.size(), 11u);
    const int last = static_cast<int>(catalogue.size()) - 1;

    testing_support::TempDir data;
    ASSERT_EQ(RunGame({"--headless", "--frames", "60", "--data-dir", data.path()}).status, 0);
    json save = ReadJson(data.File("GameData.json"));
    save["coins"] = catalogue[static_cast<size_t>(last)]["price"];
    save["updated"] = save.value("updated", 0) + 10;
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("GameData.json"), save.dump(2)));
    json settings = ReadJson(data.File("settings.json"));
    settings["values"]["GDPR"] = 0;  // the advertising consent was given at the first start
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("settings.json"), settings.dump(2)));

    const std::string picture =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "regolith-last-vehicle-clicked.png").string();
    std::filesystem::remove(picture);
    ASSERT_TRUE(engine::WriteFileAtomic(data.File("clicks.txt"),
                                        "10 click VehiclesButton\n"
                                        "20 click VehiclePreviousButton\n"
                                        "30 click VehicleBuyButton\n"
                                        "40 click VehicleSelectButton\n"
                                        "50 click VehicleBackButton\n"
                                        "60 click PlayButton\n"
                                        "340 screenshot " +
                                            picture + "\n"));
    GameRun r = RunGame({"--headless", "--frames", "350", "--status-every", "10", "--input-script",
                         data.File("clicks.txt"), "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_FALSE(r.lines.empty()) << r.out;
    EXPECT_EQ(r.lines.back().value("state", ""), "play") << r.lines.back().dump();
    EXPECT_EQ(r.lines.back().value("coins", -1), 0);
    EXPECT_EQ(r.lines.back().value("vehicle", -1), last) << "the last vehicle is on the course";
    EXPECT_TRUE(std::filesystem::exists(picture));
    save = ReadJson(data.File("GameData.json"));
    EXPECT_TRUE(save["vehicles"][static_cast<size_t>(last)]["unlocked"].get<bool>());
    EXPECT_EQ(ReadJson(data.File("settings.json"))["values"]["VehicleToPlay"], last);
}

}  // namespace
