#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    std::string in;
    std::u32string out;
};

// A malformed sequence gives one U+FFFD for each maximal subpart: the longest start of a
// well-formed sequence, or else one byte.
TEST(Utf8Test, MalformedSequencesBecomeOneReplacementForEachMaximalSubpart) {
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xC5\x81\xC3\xB3", U"\u0141\u00F3"},
        {"\xEF\xBB\xBB", U"\uFEFB"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC5", U"a\uFFFD"},          // cut short at the end
        {"a\xE2\x82", U"a\uFFFD"},      // two bytes of three: still one
        {"a\xF0\x9F\x98", U"a\uFFFD"},  // three bytes of four: still one
        {"\xE2\x82z", U"\uFFFDz"},      // cut short before a plain letter
        {"\xFFx", U"\uFFFDx"},
        {"\x80", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // an overlong slash: no sequence starts at C0
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong: E0 takes A0 to BF next
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        // Unicode's own example: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::DecodeUtf8(c.in), c.out) << c.in;
        EXPECT_EQ(engine::IsValidUtf8(c.in), c.out.find(U'\uFFFD') == std::u32string::npos) << c.in;
    }
}

TEST(Utf8Test, EncodingGivesBackTheBytesOfWellFormedText) {
    for (const std::string text : {"", "abc", "Zażółć", "\u0628\uFEFB", "\U0001F600 \u00A0"}) {
        std::string again;
        for (char32_t c : engine::DecodeUtf8(text)) engine::EncodeUtf8(c, again);
        EXPECT_EQ(again, text);
    }
}

}  // namespace
