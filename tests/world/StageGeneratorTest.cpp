/*
 * Checks how a typed name becomes a seed, how a seed fills the stage layouts, and how layout
 * entries and marker letters are read back. The layout tests build six fresh lists with a known
 * opening, hand the generator pointers to them, and inspect what it wrote in place from index 6
 * on. Most of them repeat this over several seeds, so that a rule is tested against many draws and
 * not one lucky course. The tests share no state; each builds its own layouts.
 */
#include "world/StageGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

struct SeedCase {
    const char* text;
    std::int32_t seed;
};

// Each character adds (code − 65) × 30^position, the first character having weight 1. ROCK1 gives
// 17 + 14·30 + 2·900 + 10·27000 − 16·810000 = −12687763. Characters below 'A' count negative, and
// one step in the fifth character moves the seed by 810000.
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
    // The high surrogate has weight 1 and the low one weight 30, which gives 55292 + 56767 × 30 =
    // 1758302. Counting UTF-8 bytes or whole code points would give another seed.
    std::int32_t pair = (0xD83D - 65) + (0xDE00 - 65) * 30;
    EXPECT_EQ(StageGenerator::ConvertMapNameToSeed("\xF0\x9F\x98\x80"), pair);
}

// An entry above 100 × level + 100 reads as 0, and otherwise the id is its remainder by 100. So
// 205 on level 1 exceeds 200 and is flat, while on level 2 it is within 300 and gives 5. The
// remainder truncates towards zero, so −3 stays −3.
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

// Letters advance by five per stage and one per milestone: stage 2, milestone 5 is 5 + 5 = 10
// letters after A, which is K. A stage's milestone 5 therefore shares its letter with milestone 0
// of the next. Stage 5 is longer and ends on Z, not on the Y that the step of five would give.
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

// Entries 0 to 5 encode their own place, so layout 2 opens with 200 to 205 and any overwrite or
// mix-up shows. The other 54 entries start at 0, so a later nonzero value must come from the
// generator.
std::vector<std::vector<int>> AuthoredLayouts() {
    std::vector<std::vector<int>> layouts;
    for (int s = 1; s <= 6; ++s) {
        std::vector<int> level(60, 0);
        for (int k = 0; k < 6; ++k) level[k] = 100 * s + k;  // recognisable authored openings
        layouts.push_back(level);
    }
    return layouts;
}

// The pointers refer to the caller's own lists, so the outer vector must outlive them and must not
// be resized while they are in use.
std::vector<std::vector<int>*> Pointers(std::vector<std::vector<int>>& layouts) {
    std::vector<std::vector<int>*> out;
    for (auto& l : layouts) out.push_back(&l);
    return out;
}

// Running the same seed twice in a row also shows that nothing left over from the first call
// affects the second.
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

// The count 17 is an exclusive upper bound on the ids. The budget n is declared outside the layout
// loop because it carries over from one layout to the next: a rising piece adds one and piece 5
// takes one away.
TEST(GenerateStage, PlacesPlainIdsKeepsTheHeightBudgetAndSkipsThirteenAndFifteen) {
    for (std::int32_t seed : {-17, 0, 1, 12345, -1002167085}) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 17, Pointers(layouts));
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
                // The total reaches 6 × 54 = 324, so the flat entries must number from 195 to 290.
                // The set of seen ids includes 0, so nine different values are needed.
                ++total;
                seen.insert(p);
            }
        }
        // Flat draws, the skipped ids and the flat ground after each piece: loose bounds that a
        // broken draw would miss.
        EXPECT_GT(flat, total * 6 / 10) << seed;
        EXPECT_LT(flat, total * 9 / 10) << seed;
        EXPECT_GT(seen.size(), 8u) << seed;
    }
}

TEST(GenerateStage, EveryPieceToMeetIsFollowedByFlatGround) {
    for (std::int32_t seed : {-17, 7, 424242}) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        int placed = 0, scenery = 0;
        for (const auto& level : layouts)
            for (size_t k = 6; k < level.size(); ++k) {
                if (level[k] == 0) continue;
                if (!StageGenerator::IsMet(level[k])) {
                    ++scenery;
                    continue;
                }
                ++placed;
                // The rest is cut short at the end of a layout, since the check does not continue
                // into the next one. Scenery was skipped above, so it may be followed directly by
                // another piece.
                for (size_t j = k + 1; j <= k + StageGenerator::kRestAfterPiece && j < level.size(); ++j)
                    EXPECT_EQ(level[j], 0)
                        << "seed " << seed << ": piece " << level[k] << " at " << k << " is followed by " << level[j];
            }
        EXPECT_GT(placed, 10) << seed;
        EXPECT_GT(scenery, 3) << seed << ": bumpy ground, bonus stars and scenery are drawn too";
    }
}

TEST(GenerateStage, PiecesThatNeedNoRoomMayStandNextToAnything) {
    struct Case {
        int id;
        bool met;
    } cases[] = {{0, false}, {1, false}, {2, true},   {4, true},   {5, true},   {6, true},   {8, true},
                 {14, true}, {16, true}, {17, false}, {18, false}, {19, false}, {20, false}, {21, true}};
    for (const auto& c : cases) EXPECT_EQ(StageGenerator::IsMet(c.id), c.met) << c.id;
    // Over many names some scenery stands right before a piece to meet.
    int touching = 0;
    // The inner loop starts at index 7 so that both neighbours are generated entries; before index
    // 6 stands the authored opening. A single touching pair over the 40 seeds is enough.
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        for (const auto& level : layouts)
            for (size_t k = 7; k < level.size(); ++k)
                if (StageGenerator::IsMet(level[k]) && level[k - 1] != 0 && !StageGenerator::IsMet(level[k - 1]))
                    ++touching;
    }
    EXPECT_GT(touching, 0);
}

// Piece 5 is tested by its id beside IsRising because it is the falling slope. The openings are
// left out, as their values are authored markers and not drawn pieces.
TEST(GenerateStage, NoSlopeStandsAmongTheFirstTenPieces) {
    // The scroller moves the first ten pieces of a stage by another height than the later
    // ones, and the slopes' pictures are drawn for the later ones.
    for (std::int32_t seed = -50; seed <= 50; ++seed) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        for (const auto& level : layouts)
            for (size_t k = 6; k < static_cast<size_t>(StageGenerator::kFirstSlopedPiece); ++k)
                ASSERT_FALSE(StageGenerator::IsRising(level[k]) || level[k] == 5)
                    << "seed " << seed << ": slope " << level[k] << " at " << k;
    }
    // Later on the slopes come, and the height budget still holds.
    int slopes = 0;
    for (std::int32_t seed = 0; seed < 10; ++seed) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        for (const auto& level : layouts)
            for (size_t k = static_cast<size_t>(StageGenerator::kFirstSlopedPiece); k < level.size(); ++k)
                slopes += StageGenerator::IsRising(level[k]) || level[k] == 5;
    }
    // This keeps the check above from passing emptily: a generator that never placed a slope would
    // satisfy the first loop but fail here.
    EXPECT_GT(slopes, 20);
}

// Each total covers 200 × 54 = 10800 entries, enough for the difference in flat chance to outweigh
// the luck of single seeds. Indices 0 and 5 share the base chance, so their totals may differ by
// less than a tenth.
TEST(GenerateStage, LaterStagesAreBusier) {
    // Pieces placed on each stage's layout (stage records 1 to 5, then stage 1's second layout),
    // over many seeds.
    std::vector<int> placed(6, 0);
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        auto layouts = AuthoredLayouts();
        StageGenerator::GenerateStage(seed, 21, Pointers(layouts));
        for (size_t s = 0; s < layouts.size(); ++s)
            for (size_t k = 6; k < layouts[s].size(); ++k) placed[s] += layouts[s][k] != 0;
    }
    for (size_t s = 1; s < 5; ++s) EXPECT_GT(placed[s], placed[s - 1]) << "stage " << s + 1;
    // The second layout of stage 1 is drawn as stage 1 is.
    EXPECT_LT(std::abs(placed[5] - placed[0]), placed[0] / 10);
    EXPECT_EQ(StageGenerator::FlatChance(0), StageGenerator::kFlatChance);
    EXPECT_EQ(StageGenerator::FlatChance(5), StageGenerator::kFlatChance);
    EXPECT_LT(StageGenerator::FlatChance(4), StageGenerator::FlatChance(3));
}

// With an exclusive bound of 1, id 0 is the only one left to draw.
TEST(GenerateStage, WithOnePieceKindEverythingIsFlat) {
    auto layouts = AuthoredLayouts();
    StageGenerator::GenerateStage(99, 1, Pointers(layouts));
    for (const auto& level : layouts)
        for (size_t k = 6; k < level.size(); ++k) EXPECT_EQ(level[k], 0);
}

}  // namespace
