// The analytics back end: one JSON object a line, rotation past a size, a failing disk that
// never stops the game, and lines that name the player only with the player's consent.
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

// Sends events to the analytics back end and reads its file back as one JSON object a line. Some
// tests use the instance belonging to an engine, whose file lies in the engine's data directory
// and whose lines depend on that engine's Consent; the others configure a separate instance with a
// path and, for rotation, a size limit. An event is in the file as soon as its call returns, so
// the tests read it without flushing or closing anything.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> out;
    // A missing file reads as empty text and gives no lines, so the callers' checks on the count
    // report it.
    std::istringstream in(engine::ReadFile(file).value_or(""));
    // Parsing throws on a line that isn't complete JSON, which fails the test: a record broken
    // over two lines or cut short can't slip through.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsTest, EachEventIsOneJsonLineWithItsNameTimeFrameAndFields) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    engine::Analytics& a = engine::AnalyticsOf(*e);
    EXPECT_EQ(a.File(), dir.File("analytics.jsonl"));
    a.GameOver(12);
    // The arguments arrive as context, amount, item, type, level and frame. The level is text, so
    // it is compared with "2" and not 2, and the currency is written without being passed.
    a.ItemAcquired("Buy Map", 1, "Maps.Name.Classic", "Map", "2", 40);
    a.AchievementUnlocked("regolith.achievement.\"quoted\"", 41);
    auto lines = ReadLines(a.File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "game_over");
    EXPECT_EQ(lines[0]["frame"], 12);
    // The time differs from run to run, so only its length is checked.
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 24u) << lines[0].dump();
    EXPECT_EQ(lines[1]["event"], "item_acquired");
    EXPECT_EQ(lines[1]["currency"], "soft");
    EXPECT_EQ(lines[1]["context"], "Buy Map");
    EXPECT_EQ(lines[1]["amount"], 1);
    EXPECT_EQ(lines[1]["item"], "Maps.Name.Classic");
    EXPECT_EQ(lines[1]["type"], "Map");
    EXPECT_EQ(lines[1]["level"], "2");
    // The inner quotes come back only if they were escaped on writing; unescaped, they would end
    // the string early and the parse would throw.
    EXPECT_EQ(lines[2]["id"], "regolith.achievement.\"quoted\"") << "text is escaped, never pasted";
}

// Before any answer, after a refusal, and after a consent taken back, no line tells who played;
// while the player consents, each line names the player's id.
TEST(AnalyticsTest, ALineNamesThePlayerOnlyWhileThePlayerConsents) {
    testing_support::TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    engine::Analytics& a = engine::AnalyticsOf(*e);
    engine::Consent& consent = engine::ConsentOf(*e);
    a.GameOver(1);  // no answer yet
    consent.Refuse();
    a.ItemAcquired("Buy Map", 1, "Maps.Name.Classic", "Map", "1", 2);
    // The id given here is the one the following lines carry. Consent counts at the moment an
    // event is recorded: the two lines already written stay without a player, and a later refusal
    // leaves the two named ones as they are.
    consent.Give("e95f9bc31524f122");
    a.GameOver(3);
    a.AchievementUnlocked("regolith.achievement.tank", 4);
    consent.Refuse();
    a.GameOver(5);
    auto lines = ReadLines(a.File());
    ASSERT_EQ(lines.size(), 5u);
    const bool named[] = {false, false, true, true, false};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].contains("player"), named[i]) << lines[i].dump();
        if (named[i]) EXPECT_EQ(lines[i]["player"], "e95f9bc31524f122");
    }
    EXPECT_EQ(lines[1]["item"], "Maps.Name.Classic") << "a refusal keeps the event";
    EXPECT_EQ(lines[3]["id"], "regolith.achievement.tank");
}

TEST(AnalyticsTest, PastItsSizeTheFileIsRotatedAndANewOneBegun) {
    testing_support::TempDir dir;
    engine::Analytics a;
    // The limit is 400 bytes, few enough for ten short events to pass it.
    a.Configure(dir.File("analytics.jsonl"), 400);
    for (int i = 0; i < 10; ++i) a.GameOver(i);
    auto current = ReadLines(dir.File("analytics.jsonl"));
    auto rotated = ReadLines(dir.File("analytics.1.jsonl"));
    EXPECT_FALSE(rotated.empty());
    // The newest line is counted too, so a line that would take the file past the limit has to go
    // into the new file.
    EXPECT_LE(engine::ReadFile(dir.File("analytics.jsonl"))->size(), 400u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["frame"], 9) << "the newest event is in the live file";
    // The frames run from 0 to 9, so the files must join without a gap: if the rotated one ends at
    // frame 6, the live one begins at 7.
    EXPECT_EQ(rotated.back()["frame"].get<int>() + 1, current.front()["frame"].get<int>()) << "nothing skipped";
}

TEST(AnalyticsTest, AFailingWriteIsReportedOnceAndTheGameGoesOn) {
    testing_support::TempDir dir;
    engine::Analytics a;
    // The folder doesn't exist, so the file can't be opened for writing.
    a.Configure(dir.File("missing/folder/analytics.jsonl"));
    // The capture has to be in place before the first event, since that is the one expected to
    // warn.
    engine::LogCapture log;
    a.GameOver(1);
    a.GameOver(2);
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.level == engine::LogLevel::Warning ? 1 : 0;
    // Both events fail to reach the disk, yet only one warning is logged, so a lasting fault
    // doesn't fill the log.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(a.Lines().size(), 2u) << "still recorded in memory";
}

}  // namespace
