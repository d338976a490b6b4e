// Random numbers from our own fixed algorithms.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

TEST(RandomTest, EqualSeedsGiveEqualDrawsAndReseedingRepeatsThem) {
    engine::Random a(123), b(123), c(124);
    std::vector<float> first;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float x = a.Range(0.0f, 10.0f);
        first.push_back(x);
        ASSERT_EQ(x, b.Range(0.0f, 10.0f));
        // Both generators make the same mix of float and integer draws, so they stay in step for
        // the whole loop.
        ASSERT_EQ(a.Range(-5, 5), b.Range(-5, 5));
        differs = differs || x != c.Range(0.0f, 10.0f);
        // Keeps c at the same position as a until a difference is found. Without this draw the two
        // would drift apart by position, and a difference would say nothing about the seed.
        c.Range(-5, 5);
    }
    EXPECT_TRUE(differs) << "another seed gives another sequence";
    a.InitState(123);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Range(0.0f, 10.0f), first[static_cast<size_t>(i)]);
        // The result is not needed, but the draw is: the first loop took an integer after each
        // float, and leaving it out would shift all later floats.
        a.Range(-5, 5);
    }

    engine::RandomGenerator g(99), h(99), k(100);
    bool generatorsDiffer = false;
    for (int i = 0; i < 1000; ++i) {
        int x = g.Next(1000);
        ASSERT_EQ(x, h.Next(1000));
        generatorsDiffer = generatorsDiffer || x != k.Next(1000);
    }
    EXPECT_TRUE(generatorsDiffer);
}

// Pinned outputs: a change of algorithm, seeding or range mapping changes every later draw of
// the game (attack patterns, replays), so it must be a deliberate one.
TEST(RandomTest, AFixedSeedGivesTheKnownSequence) {
    engine::Random r(7);
    const std::array<std::uint32_t, 6> raw = {0x3BDC2220u, 0x8321A9EFu, 0x72EC10E9u,
                                              0x2C371094u, 0x90CFBA37u, 0x793957D1u};
    // The raw words are checked before the ranges. If these hold and the checks below fail, the
    // mapping to a range has changed and not the generator.
    for (std::uint32_t expected : raw) EXPECT_EQ(r.NextU32(), expected);

    // Rewinds to the same raw words. The first is 0x3BDC2220 = 1004282400, whose remainder by 100
    // is 0, and the second, 2200021487, gives 87.
    r.InitState(7);
    const std::array<int, 10> ints = {0, 87, 49, 28, 27, 69, 77, 14, 88, 80};
    for (int expected : ints) EXPECT_EQ(r.Range(0, 100), expected);

    // The same words again: 1004282400 lies at about 0.23383 of the 32-bit range, and -1 + 2 *
    // 0.23383 is about -0.5323.
    r.InitState(7);
    const std::array<float, 4> floats = {-0.53234458f, 0.0244648457f, -0.102170885f, -0.654569626f};
    for (float expected : floats) EXPECT_FLOAT_EQ(r.Range(-1.0f, 1.0f), expected);

    engine::RandomGenerator g(42);
    const std::array<std::uint32_t, 6> pcg = {0xCB738720u, 0xD1221C21u, 0xD30A4869u,
                                              0x9025C65Eu, 0xCF64FE89u, 0x757EA6A5u};
    for (std::uint32_t expected : pcg) EXPECT_EQ(g.NextU32(), expected);
    // A fresh generator, since g has moved on by six draws. The first word 0xCB738720 = 3413346080
    // leaves 80 by 1000.
    engine::RandomGenerator g2(42);
    const std::array<int, 10> below = {80, 569, 473, 718, 473, 469, 83, 417, 77, 615};
    for (int expected : below) EXPECT_EQ(g2.Next(1000), expected);
}

TEST(RandomTest, AnIntegerRangeNeverDrawsItsUpperBound) {
    engine::Random r(5);
    std::array<int, 10> histogram{};
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        int x = r.Range(0, 10);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 10);
        ++histogram[static_cast<size_t>(x)];
    }
    for (int n : histogram) {
        // 200000 draws over 10 values make 20000 each, so the counts must lie between 19000 and
        // 21000.
        EXPECT_GT(n, draws / 10 * 95 / 100) << "every value about equally often";
        EXPECT_LT(n, draws / 10 * 105 / 100);
    }

    struct Case {
        int a, b, only;
    };
    // A width of one leaves a single value. An empty range, 7 to 7, and a reversed one, 9 to 2,
    // both return the first argument.
    for (Case c : {Case{5, 6, 5}, Case{-3, -2, -3}, Case{7, 7, 7}, Case{9, 2, 9}}) {
        for (int i = 0; i < 100; ++i) ASSERT_EQ(r.Range(c.a, c.b), c.only) << c.a << ".." << c.b;
    }
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int, so it cannot be
        // computed in plain int arithmetic.
        int x = r.Range(INT_MIN, INT_MAX);
        ASSERT_NE(x, INT_MAX);
        sawNegative = sawNegative || x < 0;
        sawPositive = sawPositive || x > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive) << "the widest range spans both signs";
}

TEST(RandomTest, AFloatRangeIncludesBothEnds) {
    engine::Random r(2);
    bool low = false, high = false;
    double sum = 0.0;
    int n = 0;
    // Both ends come up in the first few million draws of this seed.
    for (; n < 8000000 && !(low && high); ++n) {
        float x = r.Range(-3.0f, 5.0f);
        ASSERT_GE(x, -3.0f);
        ASSERT_LE(x, 5.0f);
        low = low || x == -3.0f;
        high = high || x == 5.0f;
        sum += x;
    }
    EXPECT_TRUE(low) << "the lower end is drawn";
    EXPECT_TRUE(high) << "the upper end is drawn";
    // The middle of -3 and 5 is 1. The loop stops once both ends have come up, so the sum is
    // divided by the draws really made.
    EXPECT_NEAR(sum / n, 1.0, 0.01) << "spread evenly";

    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        float x = r.Range(3.0f, 1.0f);  // swapped ends
        ASSERT_GE(x, 1.0f);
        ASSERT_LE(x, 3.0f);
        // Value may reach 1, unlike NextDouble of the other generator, which stays below it.
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, AGeneratorDrawsBelowItsBound) {
    engine::RandomGenerator g(3);
    std::array<int, 7> histogram{};
    for (int i = 0; i < 70000; ++i) {
        int x = g.Next(7);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 7);
        ++histogram[static_cast<size_t>(x)];
        double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        int y = g.Next(-2, 3);
        ASSERT_GE(y, -2);
        ASSERT_LT(y, 3);
    }
    // 70000 draws over 7 values make 10000 each, with 5 percent allowed either way.
    for (int n : histogram) EXPECT_NEAR(n, 10000, 500);
    // A bound of zero or less leaves nothing to draw from and gives 0. An empty range, 4 to 4,
    // gives its lower end.
    EXPECT_EQ(g.Next(0), 0);
    EXPECT_EQ(g.Next(-5), 0);
    EXPECT_EQ(g.Next(1), 0);
    EXPECT_EQ(g.Next(4, 4), 4);
}

}  // namespace
