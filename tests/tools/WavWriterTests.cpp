/*
 * Encodes short sample lists with EncodeWav and checks the resulting bytes at fixed offsets, then
 * checks that WriteWavFile puts those same bytes on disk. Read32, Read16 and Tag pick header
 * fields out of the byte vector; they do no bounds checking, so a test has to know the size before
 * it reads. The file tests cover a successful write in a scratch folder and a write that must
 * throw.
 */
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

using namespace Regolith::Sfx;

namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The low byte comes first: 22 56 00 00 (hex) reads as 0x5622, 22050. Only the top byte needs
    // the cast, because a value of 0x80 or more shifted by 24 would not fit a signed int.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

TEST(WavWriter, TheHeaderDescribesSixteenBitMonoPcm) {
    const std::vector<std::int16_t> samples = {0, 1, -2, 32767, -32768};
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, 22050);
    // ASSERT stops the test here on a short result, before the reads below run past the end. Five
    // samples of two bytes follow the 44-byte header.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), 36u + 10u);  // everything after this field
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(Read32(bytes, 16), 16u);
    EXPECT_EQ(Read16(bytes, 20), 1u);      // PCM
    EXPECT_EQ(Read16(bytes, 22), 1u);      // mono
    EXPECT_EQ(Read32(bytes, 24), 22050u);  // sample rate
    EXPECT_EQ(Read32(bytes, 28), 44100u);  // bytes per second
    EXPECT_EQ(Read16(bytes, 32), 2u);      // bytes per sample frame
    EXPECT_EQ(Read16(bytes, 34), 16u);     // bits per sample
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(Read32(bytes, 40), 10u);
}

TEST(WavWriter, SamplesAreLittleEndianTwosComplement) {
    const std::vector<std::uint8_t> bytes = EncodeWav({1, -2, 32767, -32768}, 44100);
    const std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
    // -2 is 0xFFFE, stored as FE FF; -32768 is 0x8000, stored as 00 80.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80}));
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    EXPECT_EQ(Read32(bytes, 28), 88200u);
}

TEST(WavWriter, AnEmptySoundStillHasAValidHeader) {
    const std::vector<std::uint8_t> bytes = EncodeWav({}, 44100);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Read32(bytes, 4), 36u);
    EXPECT_EQ(Read32(bytes, 40), 0u);
}

TEST(WavWriter, TheFileHoldsExactlyTheEncodedBytesAndNoTemporaryIsLeft) {
    const auto dir = std::filesystem::temp_directory_path() / "regolith_sfx_wav_test";
    // Leftovers of an interrupted run could otherwise upset the check for the temporary.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<std::int16_t> samples = {5, -5, 1000, -1000};
    const auto path = dir / "Tone.wav";
    WriteWavFile(path, samples, 44100);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, EncodeWav(samples, 44100));
    EXPECT_FALSE(std::filesystem::exists(dir / "Tone.wav.tmp"));
    std::filesystem::remove_all(dir);
}

TEST(WavWriter, AnUnwritablePlaceIsReportedWithItsPath) {
    try {
        WriteWavFile("/nonexistent/folder/Tone.wav", {1, 2, 3}, 44100);
        FAIL() << "wrote into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/folder/Tone.wav"), std::string::npos) << error.what();
    }
}

}  // namespace
