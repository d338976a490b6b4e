// The main menu's Quit button closes the game, by keys (Up from Play, then Return) and by a click,
// and Escape in the main menu still does: the run ends at once, long before its last frame, with
// status 0 and its settings saved.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

TEST(QuitScriptTest, TheQuitButtonAndEscapeInTheMainMenuCloseTheGame) {
    struct Case {
        const char* what;
        const char* script;
        long long lastFrame;  // the frame the game closes in
    };
    const Case cases[] = {
        {"keys", "30 press Up\n31 release Up\n40 press Return\n41 release Return\n", 40},
        {"click", "40 click QuitButton\n", 40},
        {"Escape", "40 press Escape\n41 release Escape\n", 40},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // A returning player: the consent was answered, the main menu comes up first.
        ASSERT_TRUE(engine::MakeDirectories(dir.File("data")));
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("data/settings.json"),
                                            R"({"version": 1, "values": {"GDPR": 0, "IsFirstTime": 0}})"));
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), c.script));
        const std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --frames 600 --data-dir " +
                                    dir.File("data") + " --input-script " + dir.File("script.txt") + " 2>/dev/null";
        FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        nlohmann::json last;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out)) {
            auto j = nlohmann::json::parse(buffer, nullptr, false);
            if (j.is_object() && j.contains("frame")) last = j;
        }
        EXPECT_EQ(::pclose(out), 0) << c.what;
        ASSERT_TRUE(last.is_object()) << c.what;
        EXPECT_EQ(last["frame"], c.lastFrame) << c.what << ": " << last.dump();
        EXPECT_EQ(last["state"], "menu") << c.what;
        const std::string settings = engine::ReadFile(dir.File("data/settings.json")).value_or("");
        EXPECT_NE(settings.find("ServicesInstallation"), std::string::npos) << c.what << ": saved on the way out";
    }
}

}  // namespace
