// The executable driven by an input script, from a fresh data directory: the consent panel is
// answered with Return, a game is played to its game over (the vehicle rolls into the course's
// hazards; each lost life is restarted with Space), the extra-life button shows a promotion,
// which is closed, the button again shows the video, which is watched to its end, and the status
// line shows play again with one life. A headless run stores no consent: a second start asks
// again, and its first click lands on the consent panel.
//
// Where the lives are lost depends on the course, so the script is written as the game goes: each
// run replays the script so far and shows the frame of the next loss. With REGOLITH_UI_SHOTS=DIR
// set, the script and its screenshots are written to DIR.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Runs the game on the data directory DATA under DIR with SCRIPT; the status line of every frame.
std::vector<nlohmann::json> RunGame(const testing_support::TempDir& dir, const std::string& data,
                                    const std::string& script, int frames) {
    EXPECT_TRUE(engine::WriteFileAtomic(dir.File("script.txt"), script));
    const std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --seed 1 --frames " +
                                std::to_string(frames) + " --status-every 1 --data-dir " + dir.File(data) +
                                " --input-script " + dir.File("script.txt") + " 2>/dev/null";
    std::vector<nlohmann::json> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        auto j = nlohmann::json::parse(buffer, nullptr, false);
        if (j.is_object() && j.contains("frame")) lines.push_back(j);
    }
    EXPECT_EQ(::pclose(out), 0) << command;
    return lines;
}

/// The first frame from FROM on whose state is STATE, -1 when none.
long long FirstIn(const std::vector<nlohmann::json>& lines, const std::string& state, long long from) {
    for (const auto& l : lines)
        if (l["frame"].get<long long>() >= from && l["state"] == state) return l["frame"];
    return -1;
}

nlohmann::json At(const std::vector<nlohmann::json>& lines, long long frame) {
    for (const auto& l : lines)
        if (l["frame"].get<long long>() == frame) return l;
    return {};
}

TEST(AdsScriptTest, FromAFreshInstallThroughAGameOverAPromotionAndTheVideoToOneMoreLife) {
    testing_support::TempDir dir;
    const char* shotsDir = std::getenv("REGOLITH_UI_SHOTS");
    const std::string shots = shotsDir ? std::string(shotsDir) + "/script_" : dir.File("shot_");
    std::string script =
        "# a fresh data directory: the consent panel is up\n"
        "20 screenshot " +
        shots +
        "consent.png\n"
        "30 click PlayButton\n"
        "40 press Return\n41 release Return\n"
        "60 click PlayButton\n";
    // The click at frame 30 lands on the consent panel, not on the play button.
    auto lines = RunGame(dir, "first", script, 200);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(At(lines, 59)["state"], "menu");
    EXPECT_EQ(At(lines, 62)["state"], "countdown");

    // Three lives lost, each of the first two restarted with Space once the 2-second lock is over.
    long long from = 62, gameOver = -1;
    for (int loss = 0; loss < 3 && gameOver < 0; ++loss) {
        // Each run is a fresh installation, as the last one will be.
        lines = RunGame(dir, "loss" + std::to_string(loss), script, static_cast<int>(from) + 60 * 60);
        const long long dead = FirstIn(lines, loss < 2 ? "dead" : "gameover", from);
        ASSERT_GT(dead, 0) << "life " << loss + 1 << " was not lost within a minute";
        if (loss == 2) {
            gameOver = dead;
            break;
        }
        script += "# life " + std::to_string(loss + 1) + " lost at frame " + std::to_string(dead) + "\n";
        script += std::to_string(dead + 140) + " press Space\n" + std::to_string(dead + 141) + " release Space\n";
        from = dead + 142;
    }
    const long long g = gameOver;
    script += "# game over at frame " + std::to_string(g) + "\n";
    script += std::to_string(g + 140) + " click ExtraLifeVideoButton\n";
    script += std::to_string(g + 200) + " screenshot " + shots + "promotion.png\n";
    script += std::to_string(g + 140 + 330) + " click DunvaryPromoClose\n";
    script += std::to_string(g + 500) + " click ExtraLifeVideoButton\n";
    script += std::to_string(g + 800) + " screenshot " + shots + "video.png\n";
    lines = RunGame(dir, "game", script, static_cast<int>(g) + 1600);
    if (shotsDir) engine::WriteFileAtomic(std::string(shotsDir) + "/script_extra_life.txt", script);

    EXPECT_EQ(At(lines, g + 139)["state"], "gameover");
    EXPECT_EQ(At(lines, g + 139)["lives"], 0);
    EXPECT_EQ(At(lines, g + 400)["state"], "gameover") << "the promotion is up: nothing else happens";
    EXPECT_EQ(At(lines, g + 499)["lives"], 0) << "a promotion grants nothing";
    EXPECT_EQ(At(lines, g + 1300)["state"], "gameover") << "the video is still playing";
    const long long back = FirstIn(lines, "play", g + 1);
    ASSERT_GT(back, 0) << "the game did not go on after the video";
    EXPECT_GE(back, g + 500 + 15 * 60) << "the video is watched to its end first";
    EXPECT_EQ(At(lines, back)["lives"], 1);
    EXPECT_EQ(At(lines, back)["stage"], 1);
    EXPECT_EQ(lines.back()["state"], "play");
    EXPECT_EQ(lines.back()["lives"], 1);
    EXPECT_TRUE(engine::FileExists(shots + "video.png"));

    // A second start asks again: the click lands on the consent panel, not on the play button.
    lines = RunGame(dir, "game", "30 click PlayButton\n", 40);
    EXPECT_EQ(At(lines, 32)["state"], "menu");
    const auto settings = engine::ReadFile(dir.File("game/settings.json"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->find("GDPR"), std::string::npos) << *settings;
}

}  // namespace
