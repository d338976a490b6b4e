#include "platform/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using engine::ArabicShaper;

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
    EXPECT_EQ(ArabicShaper::Shape(Utf8(c.logical), c.tashkeel, c.hindu), Utf8(c.visual)) << c.what;
}

// Beh: isolated FE8F, final FE90, initial FE91, medial FE92. Seen initial FEB3; meem isolated FEE1;
// lam-alef isolated FEFB, final FEFC.
INSTANTIATE_TEST_SUITE_P(
    Letters, ShapedForms,
    ::testing::Values(ShapeCase{"isolated", U"\u0628", U"\uFE8F"},
                      ShapeCase{"initial and final", U"\u0628\u0628", U"\uFE90\uFE91"},
                      ShapeCase{"initial, medial and final", U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
                      ShapeCase{"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
                      // salam: seen, lam-alef (final, its filler removed), meem (alef does not join it)
                      ShapeCase{"lam-alef inside a word", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
                      // "beh 12 beh": the number keeps its own order in the middle of the line
                      ShapeCase{"a number inside a sentence", U"\u0628 12 \u0628", U"\uFE8F 12 \uFE8F"},
                      ShapeCase{"a number at the end of a sentence", U"\u0628\u0628 30", U"30 \uFE90\uFE91"},
                      ShapeCase{"Arabic-Indic digits", U"\u0628 12 \u0628", U"\uFE8F \u0661\u0662 \uFE8F", true, true},
                      // a Latin word at the start of an Arabic line: the line still reads from the right
                      ShapeCase{"a Latin word inside", U"Regolith \u0628\u0628", U"\uFE90\uFE91 Regolith"},
                      ShapeCase{"brackets face the text", U"(\u0628)", U"(\uFE8F)"},
                      // beh with fatha: the mark stays after its letter, or goes without diacritics
                      ShapeCase{"diacritics kept", U"\u0628\u064E\u0628", U"\uFE90\uFE91\u064E"},
                      ShapeCase{"diacritics dropped", U"\u0628\u064E\u0628", U"\uFE90\uFE91", false},
                      ShapeCase{"lines kept in order, each shaped", U"\u0628\u0628\n\u0628", U"\uFE90\uFE91\n\uFE8F"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(ArabicShaper, TextWithoutArabicComesBackAsGivenWhateverTheOptions) {
    for (const char* text : {"Virus City", "Level: Normal 12", "Zaporożec\nStufe 3", "Уровень 5", "", "\n"}) {
        EXPECT_EQ(ArabicShaper::Shape(text, true, true), text);
        EXPECT_EQ(ArabicShaper::Shape(text, false, false), text);
    }
}

TEST(ArabicShaper, OnlyTheArabicLinesOfAMixedTextAreShaped) {
    EXPECT_EQ(ArabicShaper::Shape(Utf8(U"Stage 1\n\u0628\u0628 1"), true, true), Utf8(U"Stage 1\n\u0661 \uFE90\uFE91"));
}

TEST(ArabicShaper, MalformedTextDoesNotStopIt) {
    const std::string broken = Utf8(U"\u0628\u0628") + "\xD8";  // a sequence cut short at the end
    EXPECT_EQ(ArabicShaper::Shape(broken, true, false), Utf8(U"\uFFFD\uFE90\uFE91"));
}

TEST(ArabicShaper, TellsArabicTextInEitherForm) {
    EXPECT_TRUE(ArabicShaper::HasArabic(Utf8(U"Score \u0628")));
    EXPECT_TRUE(ArabicShaper::HasArabic(Utf8(U"\uFEFB")));
    EXPECT_FALSE(ArabicShaper::HasArabic("Türkçe Русский 123"));
}

}  // namespace
