// The screens behind the main menu played through the executable's input script, once with clicks
// on named buttons and once with the keyboard alone: buy and select Easy on the first map with the
// coins of a stored record, buy and select the second vehicle, turn the music down, open the
// credits and come back, and start a game. The status line then shows level 1 and vehicle 1, and
// a second run of the game finds the choices and the volume where they were left.
#include "platform/io/FileIO.h"
#include "progress/CustomData.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kEasyPrice = 500;            // level 1 of the first map
constexpr int kSecondVehiclePrice = 1500;  // the second vehicle of the catalogue

class MenusScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomData record;
        record.coins = kEasyPrice + kSecondVehiclePrice;
        record.updated = 5;
        engine::MakeDirectories(dir.File("data"));
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("data/GameData.json"), record.ToText()));
        // A returning player: the first sign-in and the advertising consent are behind them, so
        // the local record is kept and the main menu comes up first.
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("data/settings.json"),
                                            R"({"version": 1, "values": {"IsFirstTime": 0, "GDPR": 0}})"));
    }

    /// Runs the game headless for FRAMES frames with SCRIPT (none when empty); the status lines.
    std::vector<nlohmann::json> Run(const std::string& script, int frames) {
        std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --frames " + std::to_string(frames) +
                              " --status-every 10 --data-dir " + dir.File("data");
        if (!script.empty()) {
            EXPECT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), script));
            command += " --input-script " + dir.File("script.txt");
        }
        command += " 2>/dev/null";
        std::vector<nlohmann::json> lines;
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) {
            ADD_FAILURE() << "cannot run " << command;
            return lines;
        }
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out)) {
            auto j = nlohmann::json::parse(buffer, nullptr, false);
            if (j.is_object() && j.contains("state")) lines.push_back(j);
        }
        EXPECT_EQ(::pclose(out), 0) << command;
        return lines;
    }

    /// The stored settings' values.
    nlohmann::json StoredSettings() {
        auto text = engine::ReadFile(dir.File("data/settings.json"));
        if (!text) return {};
        auto j = nlohmann::json::parse(*text, nullptr, false);
        return j.is_object() && j.contains("values") ? j["values"] : nlohmann::json();
    }

    /// A stored float ({"float": value}); 99 when it is not there.
    static float StoredFloat(const nlohmann::json& values, const char* key) {
        if (!values.contains(key) || !values[key].is_object()) return 99.0f;
        return values[key].value("float", 99.0f);
    }

    /// What both paths must have left: the game started on Easy with the second vehicle, every
    /// coin spent; the choices and the music volume stored, and found again by a second run.
    void CheckTheGameAndTheNextRun(const std::vector<nlohmann::json>& lines, float musicVolume) {
        ASSERT_FALSE(lines.empty());
        const nlohmann::json& last = lines.back();
        EXPECT_TRUE(last["state"] == "countdown" || last["state"] == "play") << last.dump();
        EXPECT_EQ(last["level"], 1) << last.dump();
        EXPECT_EQ(last["vehicle"], 1) << last.dump();
        EXPECT_EQ(last["map"], 0) << last.dump();
        EXPECT_EQ(last["coins"], 0) << last.dump();
        bool sawSettings = false;
        for (const auto& l : lines) sawSettings = sawSettings || l["state"] == "settings";
        EXPECT_TRUE(sawSettings) << "the settings screens were never open";

        const nlohmann::json settings = StoredSettings();
        ASSERT_TRUE(settings.is_object());
        EXPECT_EQ(settings.value("MapLevelToPlay", -1), 1) << settings.dump();
        EXPECT_EQ(settings.value("VehicleToPlay", -1), 1) << settings.dump();
        EXPECT_FLOAT_EQ(StoredFloat(settings, "MusicVolume"), musicVolume) << settings.dump();

        // A second run: the menu's self-driving vehicle is the chosen one, and play starts on Easy.
        auto again = Run("30 click PlayButton\n", 60);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again.back()["vehicle"], 1) << again.back().dump();
        EXPECT_EQ(again.back()["level"], 1) << again.back().dump();
        EXPECT_EQ(again.back()["coins"], 0) << again.back().dump();
        EXPECT_FLOAT_EQ(StoredFloat(StoredSettings(), "MusicVolume"), musicVolume);
    }

    testing_support::TempDir dir;
};

TEST_F(MenusScriptTest, ClicksOnNamedButtonsBuyChooseAndPlay) {
    const char* clicks[] = {
        "MapsButton",          "MapNextDifficultyButton", "MapBuyButton",
        "MapSelectButton",  // Easy
        "VehiclesButton",      "VehicleNextButton",       "VehicleBuyButton",
        "VehicleSelectButton", "SettingsButton",          "SoundButton",
        "MusicVolume",  // the slider's middle
        "AudioBackButton",     "CreditsButton",
    };
    std::string script;
    int frame = 30;
    for (const char* name : clicks) {
        script += std::to_string(frame) + " click " + name + "\n";
        frame += 15;
    }
    frame += 240;  // the credits roll a while
    for (const char* name : {"CreditsBackButton", "SettingsBackButton", "PlayButton"}) {
        script += std::to_string(frame) + " click " + name + "\n";
        frame += 15;
    }
    CheckTheGameAndTheNextRun(Run(script, frame + 60), -20.0f);
}

TEST_F(MenusScriptTest, TheKeyboardAloneDoesTheSame) {
    // The arrows move the focus, Return presses, Escape goes back. Keys a third of a second apart,
    // past each screen's short input delay.
    const char* keys[] = {
        "Down",   "Left",   "Return",  // the main menu's Maps button
        "Up",     "Right",  "Return",  // the next difficulty: Easy
        "Left",   "Down",   "Return",  // buy it (the focus then goes to Select)
        "Return",                      // select it: back to the main menu
        "Down",   "Return",            // Vehicles
        "Up",     "Return",            // the next vehicle
        "Down",   "Return",            // buy it
        "Return",                      // select it
        "Down",   "Right",  "Return",  // Settings
        "Return",                      // Sound
        "Left",   "Return", "Return",  // the music twice 5 dB down
        "Escape",                      // back to the settings root
        "Left",   "Down",   "Return",  // Credits
        "Escape", "Escape",            // back to the settings root, the main menu
        "Return",                      // Play
    };
    std::string script;
    int frame = 30;
    for (const char* key : keys) {
        script += std::to_string(frame) + " press " + key + "\n";
        script += std::to_string(frame + 2) + " release " + key + "\n";
        frame += 20;
    }
    CheckTheGameAndTheNextRun(Run(script, frame + 60), -10.0f);
}

}  // namespace
