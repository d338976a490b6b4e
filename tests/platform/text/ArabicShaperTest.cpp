#include "platform/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using engine::ArabicShaper;
using engine::ShapedText;

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct ShapeCase {
    const char* what;
    std::u32string logical;
    std::u32string visual;  // as drawn from left to right
    bool tashkeel = true;
    bool hindu = false;
};

class ShapedForms : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapedForms, GiveTheKnownDisplayText) {
    const ShapeCase& c = GetParam();
    const ShapedText shaped = ArabicShaper::Shape(Utf8(c.logical), c.tashkeel, c.hindu);
    EXPECT_EQ(shaped.Display(), Utf8(c.visual)) << c.what;
    EXPECT_EQ(shaped.Source(), Utf8(c.logical));
}

// Beh: isolated FE8F, final FE90, initial FE91, medial FE92. Seen initial FEB3; meem isolated
// FEE1, initial FEE3; lam-alef isolated FEFB, final FEFC; hamza isolated FE80.
// "Score: 12 نقطة": noon initial FEE7, qaf medial FED8, tah medial FEC4, teh marbuta final FE94.
INSTANTIATE_TEST_SUITE_P(
    Letters, ShapedForms,
    ::testing::Values(
        ShapeCase{"isolated", U"\u0628", U"\uFE8F"}, ShapeCase{"initial and final", U"\u0628\u0628", U"\uFE90\uFE91"},
        ShapeCase{"initial, medial and final", U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
        ShapeCase{"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
        // salam: seen, lam-alef (final), meem (alef does not join it)
        ShapeCase{"lam-alef inside a word", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        // the sleigh's name: a shadda on the lam of lam-alef, and one on the noon
        ShapeCase{"lam-alef with a shadda on the lam",
                  U"\u0632\u0644\u0651\u0627\u062C\u0629 \u0627\u0644\u0631\u0646\u0651\u0629",
                  U"\uFE94\u0651\uFEE7\uFEAE\uFEDF\uFE8D \uFE94\uFE9F\u0651\uFEFB\uFEAF"},
        ShapeCase{"lam-alef with its marks dropped", U"\u0632\u0644\u0651\u0627\u062C\u0629",
                  U"\uFE94\uFE9F\uFEFB\uFEAF", false},
        ShapeCase{"a final lam-alef with two marks on the lam", U"\u0633\u0644\u064E\u0651\u0623\u0645",
                  U"\uFEE1\u0651\u064E\uFEF8\uFEB3"},
        // water: meem, alef, hamza; the hamza joins nothing and takes its isolated form
        ShapeCase{"hamza", U"\u0645\u0627\u0621", U"\uFE80\uFE8E\uFEE3"},
        // marks newer than the bidirectional tables of older libraries still let letters join,
        // and stay with their letter
        ShapeCase{"a mark of Unicode 14 between two letters", U"\u0628\u0898\u0628", U"\uFE90\u0898\uFE91"},
        ShapeCase{"another of Unicode 14", U"\u0628\u08CA\u0628", U"\uFE90\u08CA\uFE91"},
        ShapeCase{"a mark of Unicode 11", U"\u0628\u08D3\u0628", U"\uFE90\u08D3\uFE91"},
        ShapeCase{"a mark of Unicode 11 in another block", U"\u0628\u07FD\u0628", U"\uFE90\u07FD\uFE91"},
        // "beh 12 beh": the number keeps its own order in the middle of the line
        ShapeCase{"a number inside a sentence", U"\u0628 12 \u0628", U"\uFE8F 12 \uFE8F"},
        ShapeCase{"a number at the end of a sentence", U"\u0628\u0628 30", U"30 \uFE90\uFE91"},
        ShapeCase{"a number first, then Arabic: right to left", U"12 \u0646\u0642\u0637\u0629",
                  U"\uFE94\uFEC4\uFED8\uFEE7 12"},
        ShapeCase{"Arabic-Indic digits", U"\u0628 12 \u0628", U"\uFE8F \u0661\u0662 \uFE8F", true, true},
        // the first strong letter sets the direction of the line
        ShapeCase{"a Latin line with an Arabic word reads left to right", U"Score: 12 \u0646\u0642\u0637\u0629",
                  U"Score: 12 \uFE94\uFEC4\uFED8\uFEE7"},
        ShapeCase{"a Latin word first", U"Regolith \u0628\u0628", U"Regolith \uFE90\uFE91"},
        ShapeCase{"an Arabic line with a Latin word reads right to left", U"\u0646\u0642\u0637\u0629 Score",
                  U"Score \uFE94\uFEC4\uFED8\uFEE7"},
        ShapeCase{"a right-to-left mark first turns the line, and is not drawn",
                  U"\u200FScore: 12 \u0646\u0642\u0637\u0629", U"\uFE94\uFEC4\uFED8\uFEE7 Score: 12"},
        ShapeCase{"a zero-width joiner joins, and is not drawn", U"\u0628\u200D", U"\uFE91"},
        ShapeCase{"a Latin accent in a Latin line stays after its letter", U"Cafe\u0301 \u0628", U"Cafe\u0301 \uFE8F"},
        ShapeCase{"brackets face the text", U"(\u0628)", U"(\uFE8F)"},
        // beh with fatha: drawn from the left, the mark comes just before its letter (the font
        // draws it over the letter to its right), or goes without diacritics
        ShapeCase{"diacritics kept", U"\u0628\u064E\u0628", U"\uFE90\u064E\uFE91"},
        ShapeCase{"diacritics dropped", U"\u0628\u064E\u0628", U"\uFE90\uFE91", false},
        ShapeCase{"lines kept in order, each shaped", U"\u0628\u0628\n\u0628", U"\uFE90\uFE91\n\uFE8F"},
        ShapeCase{"each line its own direction", U"Score \u0628\n\u0628 Score", U"Score \uFE8F\nScore \uFE8F"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(ArabicShaper, TextWithoutArabicComesBackAsGivenWhateverTheOptions) {
    for (const char* text : {"Virus City", "Level: Normal 12", "Zaporożec\nStufe 3", "Уровень 5", "", "\n", "a\r\nb"}) {
        EXPECT_EQ(ArabicShaper::Shape(text, true, true).Display(), text);
        EXPECT_EQ(ArabicShaper::Shape(text, false, false).Display(), text);
    }
}

TEST(ArabicShaper, OnlyTheArabicLinesOfAMixedTextAreShaped) {
    const ShapedText shaped = ArabicShaper::Shape(Utf8(U"Stage 1\n\u0628\u0628 1\nScore: 2 \u0628"), true, true);
    // Arabic-Indic digits go with the Arabic after them, right to left, in the Latin line.
    EXPECT_EQ(shaped.Display(), Utf8(U"Stage 1\n\u0661 \uFE90\uFE91\nScore: \uFE8F \u0662"));
    EXPECT_FALSE(shaped.RightToLeft(0));
    EXPECT_TRUE(shaped.RightToLeft(1));
    EXPECT_FALSE(shaped.RightToLeft(2));
    EXPECT_FALSE(shaped.RightToLeft(3));  // past the last line
}

// Bytes that are not UTF-8 never reach the renderer: each maximal part of a broken sequence
// becomes one U+FFFD, in Arabic lines and in any other; the source is kept as given.
TEST(ArabicShaper, MalformedUtf8BecomesOneReplacementForEachBrokenSequence) {
    const struct {
        std::string in;
        std::u32string out;
    } cases[] = {
        {Utf8(U"\u0628\u0628") + "\xD8", U"\uFFFD\uFE90\uFE91"},  // cut short at the end of an Arabic line
        {"Score \xE2\x82", U"Score \uFFFD"},                      // cut short: one replacement, not two
        {"Score \xF0\x9F\x98", U"Score \uFFFD"},                  // three bytes of four
        {"a\xFF"
         "b\n\xC0\xAF",
         U"a\uFFFDb\n\uFFFD\uFFFD"},  // bytes that start nothing
    };
    for (const auto& c : cases) {
        const ShapedText shaped = ArabicShaper::Shape(c.in, true, false);
        EXPECT_EQ(shaped.Display(), Utf8(c.out)) << c.in;
        EXPECT_EQ(shaped.Source(), c.in);
    }
}

TEST(ArabicShaper, TellsArabicTextInEitherForm) {
    EXPECT_TRUE(ArabicShaper::HasArabic(Utf8(U"Score \u0628")));
    EXPECT_TRUE(ArabicShaper::HasArabic(Utf8(U"\uFEFB")));
    EXPECT_TRUE(ArabicShaper::HasArabic(Utf8(U"\u0621")));
    EXPECT_FALSE(ArabicShaper::HasArabic("Türkçe Русский 123"));
    EXPECT_FALSE(ArabicShaper::HasArabic(Utf8(U"\u0661\u0662 \u064E")));  // digits and a mark are no letters
}

TEST(ArabicShaper, KeepsItsOptionsWithTheShapedText) {
    const ShapedText shaped = ArabicShaper::Shape(Utf8(U"\u0628 1"), false, true);
    EXPECT_FALSE(shaped.ShowsTashkeel());
    EXPECT_TRUE(shaped.HinduNumbers());
}

// A shaped text is in display order: shaping it again would turn it back to front. The shaper
// takes text only, and only the shaper makes shaped text.
template <typename T>
concept Shapeable = requires(const T& t) {
    ArabicShaper::Shape(t);
};
static_assert(Shapeable<std::string> && Shapeable<std::string_view> && Shapeable<const char*>);
static_assert(!Shapeable<ShapedText>, "shaped text is never shaped again");
static_assert(!std::is_convertible_v<ShapedText, std::string_view> && !std::is_convertible_v<ShapedText, std::string>);
static_assert(!std::is_default_constructible_v<ShapedText>);
static_assert(!std::is_constructible_v<ShapedText, std::string>);

}  // namespace
