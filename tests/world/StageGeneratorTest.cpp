/*
 * Checks how a typed map name becomes a playable course. The name is hashed to a 32-bit seed, and
 * the seed fills the stage layouts in place after their six authored opening entries. PieceId then
 * turns a layout entry into a piece for the level being played, while the letter and length
 * functions describe the markers along each stage. The functions are static, so equal input must
 * give equal output, and the tests pin exact seeds as well as the rules a generated layout keeps.
 */
#include "world/StageGenerator.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct SeedCase {
    const char* text;
    std::int32_t seed;
};

// Each character adds its code minus 65, times 30 to the power of its position, in wrapping 32-bit
// arithmetic. For ROCK1 that is 17 + 420 + 1800 + 270000 − 16 × 810000 = −12687763. The level
// digit comes last, so the next level shifts this seed by 810000. Changing the formula would
// change the course behind every name.
TEST(ConvertMapNameToSeed, GivesTheSeedsOfTypedNames) {
    const SeedCase cases[] = {
        {"ROCK1", -12687763},        // ROCK on level 1
        {"ROCK2", -11877763},        // ROCK on level 2
        {"0", -17},                  // no name on level 0
        {"ZZZZZZZZ0", -1002167085},  // the weights and the sum wrap
        {"A", 0},
        {"B", 1},
        {"AB", 30},
        {" ", -33},
        {"9", -8},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(StageGenerator::ConvertMapNameToSeed(c.text), c.seed) << c.text;
}

TEST(ConvertMapNameToSeed, CountsUtf16CodeUnits) {
    // U+00C4 is one code unit (196 − 65 = 131); U+1F600 is a surrogate pair.
    EXPECT_EQ(StageGenerator::ConvertMapNameToSeed("\xC3\x84"), 131);
    // The second half of the pair carries weight 30, as a second character would: 55292 + 56767 ×
    // 30 = 1758302. Hashing the four UTF-8 bytes would give another number.
    std::int32_t pair = (0xD83D - 65) + (0xDE00 - 65) * 30;
    EXPECT_EQ(StageGenerator::ConvertMapNameToSeed("\xF0\x9F\x98\x80"), pair);
}

// An entry above 100 × level + 100 becomes flat ground, id 0; otherwise the id is the remainder
// after division by 100. At level 1 the limit is 200, so 199 gives 99 and 201 gives 0.
TEST(PieceId, LevelHundredsGateThePieces) {
    struct Case {
        int entry, level, id;
    } cases[] = {
        {104, 0, 0}, {104, 1, 4}, {104, 4, 4},                // a rise from level 1 up
        {205, 0, 0}, {205, 1, 0}, {205, 2, 5},                // a fall from level 2 up
        {7, 0, 7},   {100, 0, 0}, {200, 0, 0},                // exactly 100 × level + 100 still counts
        {201, 1, 0}, {201, 2, 1}, {199, 1, 99}, {-3, 0, -3},  // a negative entry keeps its sign
    };
    for (const auto& c : cases) EXPECT_EQ(StageGenerator::PieceId(c.entry, c.level), c.id) << c.entry << "@" << c.level;
}

// Letters advance five per stage, so the last marker of one stage and the first of the next share
// a letter, as F does for stages 1 and 2. Stage 5 ends on Z, not Y: it has six letters over 1200
// where the others have five over 1000. Stage 0 has length 0.
TEST(MarkerLetters, FollowTheStage) {
    EXPECT_EQ(StageGenerator::MilestoneLetter(1, 0), "A");
    EXPECT_EQ(StageGenerator::MilestoneLetter(1, 5), "F");
    EXPECT_EQ(StageGenerator::MilestoneLetter(2, 0), "F");
    EXPECT_EQ(StageGenerator::MilestoneLetter(2, 5), "K");
    EXPECT_EQ(StageGenerator::MilestoneLetter(5, 0), "U");
    EXPECT_EQ(StageGenerator::MilestoneLetter(5, 5), "Z");
    const char* ends[] = {"E", "J", "O", "T", "Z"};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(StageGenerator::StageEndLetter(s), ends[s - 1]);
    EXPECT_EQ(StageGenerator::StageLength(1), 1000.0f);
    EXPECT_EQ(StageGenerator::StageLength(4), 1000.0f);
    EXPECT_EQ(StageGenerator::StageLength(5), 1200.0f);
    EXPECT_EQ(StageGenerator::StageLength(0), 0.0f);
}

// Six layouts of 60 entries, of which the first six are set: stage 2 opens with 200 to 205. The
// rest are zero, so any other value there was written by the generator.
std::vector<std::vector<int>> AuthoredLayouts() {
    std::vector<std::vector<int>> layouts;
    for (int s = 1; s <= 6; ++s) {
        std::vector<int> level(60, 0);
        for (int k = 0; k < 6; ++k) level[k] = 100 * s + k;  // recognisable authored openings
        layouts.push_back(level);
    }
    return layouts;
}

// The pointers refer into the given vector, which must outlive them and must not be resized while
// they are in use.
std::vector<std::vector<int>*> Pointers(std::vector<std::vector<int>>& layouts) {
    std::vector<std::vector<int>*> out;
    for (auto& l : layouts) out.push_back(&l);
    return out;
}

// Two separate copies are generated from the same name, so the match cannot come from shared
// storage. The openings are then checked against their authored values, because the generator
// writes into the same vectors.
TEST(GenerateStage, EqualSeedsGiveEqualLayoutsAndKeepTheOpenings) {
    auto a = AuthoredLayouts();
    auto b = AuthoredLayouts();
    StageGenerator::GenerateStage(StageGenerator::ConvertMapNameToSeed("ROCK1"), 17, Pointers(a));
    StageGenerator::GenerateStage(StageGenerator::ConvertMapNameToSeed("ROCK1"), 17, Pointers(b));
    EXPECT_EQ(a, b);
    for (size_t s = 0; s < a.size(); ++s)
        for (int k = 0; k < 6; ++k) EXPECT_EQ(a[s][k], 100 * static_cast<int>(s + 1) + k);

    auto c = AuthoredLayouts();
    StageGenerator::GenerateStage(StageGenerator::ConvertMapNameToSeed("ROCK2"), 17, Pointers(c));
    EXPECT_NE(a, c) << "another level gives another course";
}

TEST(GenerateStage, PlacesPlainIdsKeepsTheHeightBudgetAndSkipsThirteenAndFifteen) {
    for (std::int32_t seed : {-17, 0, 1, 12345, -1002167085}) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 17, Pointers(layouts));
        // The height budget is carried from one layout to the next, not reset for each: rising
        // pieces add one and piece 5 takes one away.
        int n = 3;
        int flat = 0, total = 0;
        std::set<int> seen;
        for (const auto& level : layouts) {
            for (size_t k = 6; k < level.size(); ++k) {
                int p = level[k];
                ASSERT_GE(p, 0);
                ASSERT_LT(p, 17);
                EXPECT_NE(p, 13);
                EXPECT_NE(p, 15);
                if (StageGenerator::IsRising(p)) ++n;
                if (p == 5) --n;
                // The budget starts at 3, never rises above 6 nor falls below 0.
                EXPECT_LE(n, 6);
                EXPECT_GE(n, 0);
                flat += p == 0;
                ++total;
                seen.insert(p);
            }
        }
        // About 71 % flat plus the skipped ids; loose bounds that a broken draw would miss.
        EXPECT_GT(flat, total * 6 / 10) << seed;
        EXPECT_LT(flat, total * 9 / 10) << seed;
        EXPECT_GT(seen.size(), 8u) << seed;
    }
}

// After a placed piece, the next kRestAfterPiece entries must be 0. The inner loop stops at the
// end of a layout, so the rest is not checked across the border to the next one.
TEST(GenerateStage, EveryPlacedPieceIsFollowedByFlatGround) {
    for (std::int32_t seed : {-17, 7, 424242}) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        int placed = 0;
        for (const auto& level : layouts)
            for (size_t k = 6; k < level.size(); ++k) {
                if (level[k] == 0) continue;
                ++placed;
                for (size_t j = k + 1; j <= k + StageGenerator::kRestAfterPiece && j < level.size(); ++j)
                    EXPECT_EQ(level[j], 0)
                        << "seed " << seed << ": piece " << level[k] << " at " << k << " is followed by " << level[j];
            }
        // Without this, a generator that placed nothing would pass the loop above.
        EXPECT_GT(placed, 10) << seed;
    }
}

// With one kind, 0 is the sole id available. The check starts at entry 6 because the authored
// openings stay as they were.
TEST(GenerateStage, WithOnePieceKindEverythingIsFlat) {
    auto layouts = AuthoredLayouts();
    StageGenerator::GenerateStage(99, 1, Pointers(layouts));
    for (const auto& level : layouts)
        for (size_t k = 6; k < level.size(); ++k) EXPECT_EQ(level[k], 0);
}

}  // namespace
