// The executable, headless, from a fresh data directory, played with keys alone (press and
// release, no click or call): the consent panel is declined by keyboard, a game starts from the
// main menu's focused Play button and a stage is played until its end or a lost life. A run
// that no player attends, headless or self-driving, leaves no consent in the settings file.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// Runs the game headless on DATA with ARGS (and SCRIPT when not empty); the status lines.
std::vector<nlohmann::json> RunGame(const testing_support::TempDir& dir, const std::string& data,
                                    const std::string& args, const std::string& script = "") {
    std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --seed 3 --status-every 10 " + args +
                          " --data-dir " + dir.File(data);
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

/// A key pressed at FRAME and let go two frames later.
std::string Tap(int frame, const char* key) {
    return std::to_string(frame) + " press " + key + "\n" + std::to_string(frame + 2) + " release " + key + "\n";
}

nlohmann::json StoredValues(const testing_support::TempDir& dir, const std::string& data) {
    auto text = engine::ReadFile(dir.File(data + "/settings.json"));
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    return j.is_object() && j.contains("values") ? j["values"] : nlohmann::json();
}

TEST(ConsentScriptTest, TheKeyboardAloneDeclinesTheConsentAndPlaysAStage) {
    testing_support::TempDir dir;
    // Right to Accept and Left back: the two answers are one arrow apart. Return declines, and
    // the next Return presses the main menu's focused Play button.
    std::string script = "# the consent panel is up on a fresh data directory\n" + Tap(30, "Right") + Tap(40, "Left") +
                         Tap(50, "Return") + "# the main menu\n" + Tap(80, "Return") +
                         "# drive on, jumping now and then, once the count-down is over\n280 press Right\n";
    for (int f = 300; f < 60 * 60; f += 45) script += Tap(f, "Space");
    auto lines = RunGame(dir, "data", "--frames 3600", script);
    ASSERT_FALSE(lines.empty());
    auto at = [&](int frame) {
        for (const auto& l : lines)
            if (l["frame"] == frame) return l;
        return nlohmann::json();
    };
    EXPECT_EQ(at(70)["state"], "menu") << "the keys went to the consent panel, not to the menu";
    EXPECT_EQ(at(90)["state"], "countdown") << "the Return after the answer started a game";
    float furthest = 0.0f;
    bool ended = false;
    for (const auto& l : lines) {
        if (l["state"] == "play") furthest = std::max(furthest, l["distance"].template get<float>());
        ended = ended || l["state"] == "dead" || l["state"] == "gameover" || l["state"] == "summary";
    }
    EXPECT_GT(furthest, 50.0f) << "the course scrolled under the vehicle";
    EXPECT_TRUE(ended) << "the stage was played to its end or to a lost life";

    const std::string log = engine::ReadFile(dir.File("data/regolith.log")).value_or("");
    EXPECT_NE(log.find("GDPR: declined for this run only"), std::string::npos);
    EXPECT_EQ(log.find("(personalised)"), std::string::npos) << "no advert request named the player";
    EXPECT_FALSE(StoredValues(dir, "data").contains("GDPR")) << "a headless run stores no consent";
    const std::string analytics = engine::ReadFile(dir.File("data/analytics.jsonl")).value_or("");
    EXPECT_EQ(analytics.find("\"player\""), std::string::npos) << analytics;
}

TEST(ConsentScriptTest, HeadlessAndSelfDrivingRunsLeaveNoConsentInTheSettingsFile) {
    struct Case {
        const char* what;
        std::string args;
        std::string script;
    };
    const Case cases[] = {
        {"headless, accepted by keys", "--frames 120", Tap(30, "Right") + Tap(40, "Return")},
        {"headless, declined by keys", "--frames 120", Tap(30, "Return")},
        {"self-driving", "--autoplay --frames 900", ""},
    };
    testing_support::TempDir dir;
    int run = 0;
    for (const Case& c : cases) {
        const std::string data = "data" + std::to_string(run++);
        auto lines = RunGame(dir, data, c.args, c.script);
        ASSERT_FALSE(lines.empty()) << c.what;
        const nlohmann::json values = StoredValues(dir, data);
        EXPECT_TRUE(values.contains("ServicesInstallation")) << c.what << ": the settings file was written";
        EXPECT_FALSE(values.contains("GDPR")) << c.what << ": " << values.dump();
        const std::string log = engine::ReadFile(dir.File(data + "/regolith.log")).value_or("");
        EXPECT_NE(log.find("for this run only"), std::string::npos) << c.what << ": the panel was answered";
    }
    // The player's own answer, stored by an attended run, is read and left as it was.
    ASSERT_TRUE(engine::MakeDirectories(dir.File("kept")));
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("kept/settings.json"), R"({"version": 1, "values": {"GDPR": 2}})"));
    RunGame(dir, "kept", "--autoplay --frames 300");
    EXPECT_EQ(StoredValues(dir, "kept")["GDPR"], 2);
}

}  // namespace
