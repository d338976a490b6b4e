/*
 * Checks the text forms a recipe uses for notes: names become MIDI numbers, note values become
 * ticks, and pitches become hertz. Tables pair a text with its expected result, where nullopt
 * means the parser must refuse the text rather than guess. Tick counts are written as fractions of
 * k_TicksPerQuarter, so the expectations follow that constant.
 */
#include "NoteSyntax.h"
#include "Recipe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Regolith::Sfx;

namespace {

struct NoteNameCase {
    std::string text;
    std::optional<int> midi;
};

TEST(NoteSyntax, NoteNamesReadAsMidiNumbersAndNonsenseIsRefused) {
    // The octave is settled before the accidental is applied: B#3 is 59 + 1 = 60, the same key as
    // C4, and Cb4 is 60 - 1 = 59. C9 is refused although 120 would still be a MIDI number.
    const NoteNameCase cases[] = {
        {"C4", 60},
        {"A4", 69},
        {"c4", 60},
        {"F#3", 54},
        {"Bb2", 46},
        {"Cb4", 59},
        {"B#3", 60},
        {"C0", 12},
        {"B8", 119},
        {"E2", 40},
        {"H4", std::nullopt},
        {"C", std::nullopt},
        {"C9", std::nullopt},
        {"C#", std::nullopt},
        {"Cx4", std::nullopt},
        {"", std::nullopt},
        {"C44", std::nullopt},
        {"#4", std::nullopt},
        {"r", std::nullopt},
        {"kick", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNoteName(c.text), c.midi) << "note name '" << c.text << "'";
    }
}

struct NoteValueCase {
    std::string text;
    std::optional<std::int64_t> ticks;
};

TEST(NoteSyntax, NoteValuesCountTicksWithDotsTripletsAndTies) {
    constexpr std::int64_t q = k_TicksPerQuarter;
    // A dot makes a value half as long again, a t takes two thirds of it and a plus ties values
    // together, so 4.+16 is 3/2 + 1/4 of a quarter.
    const NoteValueCase cases[] = {
        {"4", q},
        {"1", 4 * q},
        {"2", 2 * q},
        {"8", q / 2},
        {"16", q / 4},
        {"64", q / 16},
        {"4.", q * 3 / 2},
        {"8.", q * 3 / 4},
        {"8t", q / 3},
        {"4t", q * 2 / 3},
        {"64t", q / 24},
        {"2+8", 2 * q + q / 2},
        {"4.+16", q * 3 / 2 + q / 4},
        {"1+1", 8 * q},
        {"3", std::nullopt},
        {"0", std::nullopt},
        {"4..", std::nullopt},
        {"t", std::nullopt},
        {"+4", std::nullopt},
        {"4+", std::nullopt},
        {"", std::nullopt},
        {"128", std::nullopt},
        {"8x", std::nullopt},
        {"-4", std::nullopt},
        {"C4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNoteValue(c.text), c.ticks) << "note value '" << c.text << "'";
    }
}

TEST(NoteSyntax, TripletsOfEighthsFillExactlyOneQuarter) {
    // Holds only if the tick count divides by three; a rounded-down third would leave a run of
    // triplets short of its beat.
    EXPECT_EQ(3 * *ParseNoteValue("8t"), *ParseNoteValue("4"));
    EXPECT_EQ(3 * *ParseNoteValue("16t"), *ParseNoteValue("8"));
}

TEST(NoteSyntax, NoteFrequenciesAreEqualTemperedFromA440) {
    EXPECT_DOUBLE_EQ(NoteFrequency(69), 440.0);
    EXPECT_DOUBLE_EQ(NoteFrequency(57), 220.0);
    EXPECT_DOUBLE_EQ(NoteFrequency(81), 880.0);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.6256. The literal is rounded, hence the
    // tolerance.
    EXPECT_NEAR(NoteFrequency(60), 261.6256, 1e-3);
}

TEST(NoteSyntax, PitchesAreHertzOrNoteNames) {
    EXPECT_DOUBLE_EQ(*ParsePitch("440"), 440.0);
    EXPECT_DOUBLE_EQ(*ParsePitch("82.5"), 82.5);
    EXPECT_DOUBLE_EQ(*ParsePitch("A5"), 880.0);
    EXPECT_FALSE(ParsePitch("0"));
    EXPECT_FALSE(ParsePitch("-3"));
    EXPECT_FALSE(ParsePitch("loud"));
    EXPECT_FALSE(ParsePitch(""));
    EXPECT_FALSE(ParsePitch("440Hz"));
}

}  // namespace
