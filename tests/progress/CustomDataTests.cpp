// The progress record and its stored text.
#include "progress/CustomData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace {

// Parses a text that is expected to be valid. A function that returns a value cannot use the
// ASSERT macros, so a refused text is reported here and the caller goes on with a default record.
CustomData ReadBack(const std::string& text) {
    CustomData out;
    std::string why;
    EXPECT_TRUE(CustomData::FromText(text, out, why)) << why;
    return out;
}

TEST(CustomDataTest, TheDefaultRecordHasSevenNamedMapsElevenVehiclesAndNothingUnlocked) {
    CustomData d;
    EXPECT_EQ(d.updated, 0u);
    EXPECT_EQ(d.coins, 0);
    // ASSERT ends the test on a wrong size, because the loop below indexes seven entries and would
    // otherwise read past the end.
    ASSERT_EQ(d.maps.size(), 7u);
    // Names are compared by index, so the order of the maps is checked as well as their spelling.
    const char* names[] = {"Classic", "City", "Vulcano", "Jungle", "Winter", "Random", "VirusCity"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(d.maps[i].GetMapName(), names[i]);
        EXPECT_EQ(d.maps[i].highscore, 0);
        for (const LevelData& l : d.maps[i].levels) {
            EXPECT_FALSE(l.unlocked);
            EXPECT_FALSE(l.completed);
            EXPECT_EQ(l.highScore, 0);
            // An unset stage time is 100, not 0. The stored text leaves room for shorter lists,
            // and the gaps are filled with this same value.
            EXPECT_EQ(l.timeRecords, (std::array<int, 6>{100, 100, 100, 100, 100, 100}));
        }
    }
    ASSERT_EQ(d.vehicles.size(), 11u);
    for (const VehicleData& v : d.vehicles) {
        EXPECT_FALSE(v.unlocked);
        EXPECT_EQ(v.highScore, 0);
    }
}

TEST(CustomDataTest, TheStoredTextHasTheMemberNamesInOrderAndNoMapNames) {
    // ordered_json keeps members as they stand in the text. Plain nlohmann::json sorts its keys,
    // which would hide the written order.
    auto j = nlohmann::ordered_json::parse(CustomData().ToText());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"updated", "coins", "maps", "vehicles"}));
    std::vector<std::string> mapKeys;
    for (auto& [k, v] : j["maps"][0].items()) mapKeys.push_back(k);
    // The full key list is compared, so a map name written under any key would fail here.
    EXPECT_EQ(mapKeys, (std::vector<std::string>{"levels", "highscore"}));
    std::vector<std::string> levelKeys;
    for (auto& [k, v] : j["maps"][0]["levels"][0].items()) levelKeys.push_back(k);
    EXPECT_EQ(levelKeys, (std::vector<std::string>{"unlocked", "completed", "highScore", "timeRecords"}));
    std::vector<std::string> vehicleKeys;
    for (auto& [k, v] : j["vehicles"][0].items()) vehicleKeys.push_back(k);
    EXPECT_EQ(vehicleKeys, (std::vector<std::string>{"unlocked", "highScore"}));
    EXPECT_EQ(j["maps"][0]["levels"].size(), 6u);
}

TEST(CustomDataTest, ARecordWrittenAndReadBackKeepsEverythingButTheMapNames) {
    CustomData d;
    d.updated = 41;
    d.coins = 1234;
    // This also raises the best score of map 2 from 0 to 56000, which is checked after the round
    // trip.
    d.maps[2].SetLevelData(3, true, true, 56000);
    d.maps[2].SetLevelStageTimeRecord(3, 4, 61);
    d.maps[6].SetLevelUnlocked(0, true);
    // Index 10 is the last of the eleven vehicles, as index 6 above is the last of the seven maps,
    // so a list cut short would show.
    d.vehicles[10] = {true, 777};
    CustomData back = ReadBack(d.ToText());
    // Equality ignores map names: those in d are filled in and those in back are empty, yet the
    // records compare equal.
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.maps[2].highscore, 56000);
    EXPECT_EQ(back.maps[2].levels[3].timeRecords[4], 61);
    for (const MapData& m : back.maps) EXPECT_EQ(m.GetMapName(), "");
}

TEST(CustomDataTest, TheSaveCounterKeepsEveryDigitAbove2To53) {
    // 2^53 + 1 is the first whole number a double cannot hold, and it would come back as
    // 9007199254740992. The second value is beyond a signed 64-bit integer, and the third is the
    // largest the counter can take.
    for (std::uint64_t counter : {std::uint64_t{(1ull << 53) + 1}, std::uint64_t{(1ull << 63) + 12345},
                                  std::numeric_limits<std::uint64_t>::max()}) {
        CustomData d;
        d.updated = counter;
        EXPECT_EQ(ReadBack(d.ToText()).updated, counter);
        EXPECT_NE(d.ToText().find(std::to_string(counter)), std::string::npos) << "written as a plain number";
    }
    // A counter written by another tool, as digits.
    EXPECT_EQ(ReadBack(R"({"updated":18446744073709551615})").updated, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(ReadBack(R"({"updated":9007199254740993})").updated, 9007199254740993ull);
}

TEST(CustomDataTest, ACompactTextInAnyOrderWithUnknownAndMissingMembersIsRead) {
    const std::string text =
        R"({"vehicles":[{"highScore":90,"unlocked":true,"paint":"red"}],"extra":{"a":[1,2]},)"
        R"("maps":[{"highscore":7,"levels":[{"timeRecords":[100,55],"unlocked":true}]}],"coins":12})";
    CustomData d = ReadBack(text);
    EXPECT_EQ(d.updated, 0u);  // missing: its default
    EXPECT_EQ(d.coins, 12);
    ASSERT_EQ(d.maps.size(), 7u);  // shorter lists are filled up to the catalogue's records
    EXPECT_EQ(d.maps[0].highscore, 7);
    EXPECT_TRUE(d.maps[0].levels[0].unlocked);
    EXPECT_FALSE(d.maps[0].levels[0].completed);
    // The text gives two times, 100 and 55. They fill the first two places and the other four keep
    // the default of 100.
    EXPECT_EQ(d.maps[0].levels[0].timeRecords, (std::array<int, 6>{100, 55, 100, 100, 100, 100}));
    EXPECT_EQ(d.maps[1], MapData());
    ASSERT_EQ(d.vehicles.size(), 11u);
    EXPECT_EQ(d.vehicles[0], (VehicleData{true, 90}));
    EXPECT_EQ(d.vehicles[1], VehicleData());
}

TEST(CustomDataTest, MembersOfANewerGameSurviveInTheirPlaces) {
    const std::string text = R"({"updated": 4, "season": {"pass": true}, "coins": 12,
        "maps": [{"theme": "dusk", "levels": [{"unlocked": true, "stars": 3, "timeRecords": [90]}],
                  "highscore": 7}],
        "vehicles": [{"unlocked": true, "paint": "red", "highScore": 90}],
        "friends": ["ana", "bo"]})";
    CustomData d = ReadBack(text);
    // Known members are changed between reading and writing, to show that new values go out
    // without moving or dropping the unknown members around them.
    d.coins = 500;
    d.maps[0].levels[0].completed = true;
    d.vehicles[0].highScore = 95;
    auto j = nlohmann::ordered_json::parse(d.ToText());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // The order is that of the text read, not the default one: season stays between updated and
    // coins, and friends stays last.
    EXPECT_EQ(keys, (std::vector<std::string>{"updated", "season", "coins", "maps", "vehicles", "friends"}));
    EXPECT_EQ(j["season"]["pass"], true);
    EXPECT_EQ(j["friends"], nlohmann::ordered_json::parse(R"(["ana", "bo"])"));
    EXPECT_EQ(j["coins"], 500);
    EXPECT_EQ(j["maps"][0]["theme"], "dusk");
    EXPECT_EQ(j["maps"][0]["levels"][0]["stars"], 3);
    // This member was absent from the text that was read, so it must be added on writing, not just
    // updated where it stood.
    EXPECT_EQ(j["maps"][0]["levels"][0]["completed"], true);
    EXPECT_EQ(j["vehicles"][0]["paint"], "red");
    EXPECT_EQ(j["vehicles"][0]["highScore"], 95);
    EXPECT_EQ(j["maps"].size(), 7u) << "every catalogue record is written";
    // And the next read of that text keeps them again.
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadBack(d.ToText()).ToText())["maps"][0]["theme"], "dusk");
}

TEST(CustomDataTest, ListsLongerThanTheDefaultRecordAreKept) {
    nlohmann::json j = nlohmann::json::parse(CustomData().ToText());
    // A copy of map 0 becomes the eighth entry, at index 7. Its score of 5 tells it apart from a
    // default record.
    j["maps"].push_back(j["maps"][0]);
    j["maps"][7]["highscore"] = 5;
    CustomData d = ReadBack(j.dump());
    ASSERT_EQ(d.maps.size(), 8u);
    EXPECT_EQ(d.maps[7].highscore, 5);
}

TEST(CustomDataTest, ATextThatIsNotAProgressRecordIsRefusedNamingTheMember) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The expected reasons carry the path to the bad member, with list indexes counted from 0. The
    // limits are passed by one, with seven levels or seven times where six fit, and 3000000000 is
    // above the 2147483647 that a 32-bit int can hold.
    const Case cases[] = {
        {R"({"updated":5,"coins":)", "not valid JSON"},
        {"not json at all", "not valid JSON"},
        {"[1,2,3]", "expected an object"},
        {R"({"coins":"many"})", "coins: expected a whole number"},
        {R"({"coins":3000000000})", "coins: number out of range"},
        {R"({"coins":2.5})", "coins: expected a whole number"},
        {R"({"updated":-1})", "updated: a save counter cannot be negative"},
        {R"({"updated":"12"})", "updated: expected a whole number"},
        {R"({"maps":{}})", "maps: expected a list"},
        {R"({"maps":[{"levels":[{},{},{},{},{},{},{}]}]})", "maps[0].levels: more than 6 levels"},
        {R"({"maps":[{},{"levels":[{"unlocked":1}]}]})", "maps[1].levels[0].unlocked: expected true or false"},
        {R"({"maps":[{"levels":[{"timeRecords":[1,2,3,4,5,6,7]}]}]})", "maps[0].levels[0].timeRecords: more than 6"},
        {R"({"maps":[{"levels":[{"timeRecords":[1,"x"]}]}]})", "maps[0].levels[0].timeRecords[1]: expected a whole"},
        {R"({"maps":[3]})", "maps[0]: expected an object"},
        {R"({"vehicles":[{"highScore":true}]})", "vehicles[0].highScore: expected a whole number"},
    };
    for (const Case& c : cases) {
        CustomData out;
        // 99 is a marker no text here contains. If parsing filled the caller's record as it went,
        // or reset it first, the marker would be lost on some of these inputs.
        out.coins = 99;
        std::string why;
        EXPECT_FALSE(CustomData::FromText(c.text, out, why)) << c.text;
        // Only part of the message is matched, so wording after the expected piece may change
        // without breaking the test.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " gave: " << why;
        EXPECT_EQ(out.coins, 99) << "the record is untouched: " << c.text;
    }
}

TEST(CustomDataTest, WholeNumbersWrittenAsDecimalsAndNullMembersAreAccepted) {
    // 12.0 has no fraction and reads as 12, while 2.5 is refused in the test above. A null counts
    // as a missing member: maps gets its seven default records and highScore stays 0.
    CustomData d = ReadBack(R"({"coins":12.0,"maps":null,"vehicles":[{"highScore":null,"unlocked":true}]})");
    EXPECT_EQ(d.coins, 12);
    EXPECT_EQ(d.maps.size(), 7u);
    EXPECT_EQ(d.vehicles[0], (VehicleData{true, 0}));
}

TEST(CustomDataTest, ProgressIsAnythingEarnedOrUnknownButNotTheCounter) {
    auto read = [](const std::string& text) {
        CustomData d;
        std::string why;
        EXPECT_TRUE(CustomData::FromText(text, d, why)) << text << ": " << why;
        return d;
    };
    struct Case {
        const char* text;
        // The first three texts hold nothing but the counter and default values; a time of 100 is
        // the default, so it is not progress, while 64 is. An unknown member counts at every depth
        // tried here, even as an empty list, since its meaning cannot be judged.
        bool progress;
    } cases[] = {
        {R"({})", false},
        {R"({"updated": 40})", false},
        {R"({"updated": 40, "maps": [{"levels": [{"timeRecords": [100, 100]}]}], "vehicles": [{}, {}]})", false},
        {R"({"coins": 1})", true},
        {R"({"maps": [{}, {"highscore": 10}]})", true},
        {R"({"maps": [{"levels": [{}, {}, {"completed": true}]}]})", true},
        {R"({"maps": [{"levels": [{"timeRecords": [100, 64]}]}]})", true},
        {R"({"vehicles": [{}, {"highScore": 5}]})", true},
        {R"({"trophies": []})", true},
        {R"({"vehicles": [{"paint": "red"}]})", true},
        {R"({"maps": [{"levels": [{"sparkle": 1}]}]})", true},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).HoldsProgress(), c.progress) << c.text;

    // The first comparison differs in counter and member order only and must match. Each of the
    // other two changes a single value, first in an unknown member and then in the coins, so
    // either one alone must break the match.
    CustomData a = read(R"({"updated": 3, "coins": 5, "trophies": [1]})");
    EXPECT_TRUE(a.SameProgress(read(R"({"trophies": [1], "coins": 5, "updated": 9})"))) << "counter and order aside";
    EXPECT_FALSE(a.SameProgress(read(R"({"updated": 3, "coins": 5, "trophies": [2]})")));
    EXPECT_FALSE(a.SameProgress(read(R"({"updated": 3, "coins": 6, "trophies": [1]})")));
}

TEST(LevelDataTest, ACopyIsIndependentOfItsOriginal) {
    MapData map("Classic");
    map.SetLevelData(1, true, false, 300);
    map.SetLevelStageTimeRecord(1, 2, 50);
    LevelData copy = map.GetLevelData(1);
    // The edits to the copy change every field, including two entries of the time array, so a
    // field shared with the map would show up in the stored level.
    copy.SetData(false, true, 9999);
    copy.SetStageTimeRecord(2, 10);
    copy.timeRecords[3] = 1;
    // A reference into the map itself, so the checks look at the stored level and not at another
    // copy.
    const LevelData& stored = map.levels[1];
    EXPECT_TRUE(stored.unlocked);
    EXPECT_FALSE(stored.completed);
    EXPECT_EQ(stored.highScore, 300);
    EXPECT_EQ(stored.timeRecords, (std::array<int, 6>{100, 100, 50, 100, 100, 100}));
}

TEST(MapDataTest, OnlySetLevelDataRaisesTheMapsBestScoreAndNeverLowersIt) {
    MapData map;
    // A score set on the level alone leaves the map's best at 0. The next call then sets it to
    // 4000, not 5000, so the map's best is compared with the score passed in and not worked out
    // from the scores its levels already hold.
    map.SetLevelHighScore(0, 5000);
    EXPECT_EQ(map.highscore, 0);
    map.SetLevelData(0, true, false, 4000);
    EXPECT_EQ(map.highscore, 4000);
    // 1000 is below the map's best of 4000, so the best stays, but the level still stores its own
    // 1000.
    map.SetLevelData(1, true, false, 1000);
    EXPECT_EQ(map.highscore, 4000);
    EXPECT_EQ(map.levels[1].highScore, 1000);
}

}  // namespace
