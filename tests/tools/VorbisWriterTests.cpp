// Music stored as Ogg Vorbis: the writer's stream and the recipe line that asks for it.
#include "RecipeError.h"
#include "RecipeParser.h"
#include "VorbisWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Regolith::Sfx;

namespace {

// A sine with a fixed step of 0.05 radians per sample, so its pitch depends on the rate, about 175
// Hz at 22050. The peak of 8000 stays well within 16 bits.
std::vector<std::int16_t> Tone(int rate, double seconds) {
    std::vector<std::int16_t> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    return s;
}

TEST(VorbisWriter, WritesAnOggVorbisStreamOfTheSamplesRateAndLength) {
    const auto samples = Tone(22050, 2.0);
    const auto bytes = EncodeVorbis(samples, 22050, 0.0);
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_EQ(std::memcmp(bytes.data(), "OggS", 4), 0);
    // An Ogg page header is 27 bytes followed by a segment table whose length is in byte 26. With
    // one segment the first packet starts at byte 28.
    const size_t packet = 27 + bytes[26];
    EXPECT_EQ(bytes[packet], 1);
    EXPECT_EQ(std::memcmp(&bytes[packet + 1], "vorbis", 6), 0);
    EXPECT_EQ(bytes[packet + 11], 1) << "one channel";
    // The rate is stored lowest byte first. The top byte is widened to unsigned before its shift,
    // because a shift by 24 could overflow a signed int.
    const std::uint32_t rate = bytes[packet + 12] | bytes[packet + 13] << 8 | bytes[packet + 14] << 16 |
                               static_cast<std::uint32_t>(bytes[packet + 15]) << 24;
    EXPECT_EQ(rate, 22050u);
    // The last page's sample position is the number of samples written.
    size_t last = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], "OggS", 4) == 0) last = i;
    std::uint64_t granule = 0;
    // Reads the eight bytes of the position from the highest down, as they are also stored lowest
    // first.
    for (int b = 7; b >= 0; --b) granule = granule << 8 | bytes[last + 6 + static_cast<size_t>(b)];
    EXPECT_EQ(granule, samples.size());
    // Far smaller than the 16-bit samples.
    EXPECT_LT(bytes.size(), samples.size() * 2 / 8);
}

TEST(VorbisWriter, TheSameSamplesGiveTheSameBytes) {
    const auto samples = Tone(44100, 0.5);
    // An Ogg stream carries a serial number; one chosen at random would make two builds of the
    // same sound differ.
    EXPECT_EQ(EncodeVorbis(samples, 44100, 0.1), EncodeVorbis(samples, 44100, 0.1));
}

TEST(RecipeFormat, AskingForOggStoresTheSoundCompressed) {
    const char* base = "voice\n  wave sine\n  pitch 440\n  length 0.1\nend\n";
    EXPECT_EQ(ParseRecipe(base, "plain.sfx").format, Recipe::Format::Wav);
    const Recipe ogg = ParseRecipe(std::string("format ogg quality=0.3\n") + base, "music.sfx");
    EXPECT_EQ(ogg.format, Recipe::Format::Ogg);
    EXPECT_DOUBLE_EQ(ogg.quality, 0.3);
    // Without a quality setting the value is 0.1.
    EXPECT_DOUBLE_EQ(ParseRecipe(std::string("format ogg\n") + base, "music.sfx").quality, 0.1);
    for (const char* bad :
         {"format mp3\n", "format wav quality=0.2\n", "format ogg quality=2\n", "format ogg\nformat wav\n"}) {
        // The same base parses without the extra line, so the refusal comes from the format line:
        // an unknown format, a quality given for wav, a quality out of range, or a format set
        // twice.
        EXPECT_THROW(ParseRecipe(std::string(bad) + base, "bad.sfx"), RecipeError) << bad;
    }
}

}  // namespace
