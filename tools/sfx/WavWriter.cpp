/*
 * Builds a complete WAV file in memory, a header followed by the samples, and writes it out
 * through a temporary file that is renamed over the target. The small Put helpers append to the
 * byte vector in call order, so the order of the calls is the file layout.
 */
#include "WavWriter.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Regolith::Sfx {

namespace {
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    // Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint16_t k_Channels = 1;
    constexpr std::uint16_t k_BitsPerSample = 16;
    constexpr std::uint16_t k_BlockAlign = k_Channels * k_BitsPerSample / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * k_BlockAlign;

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less the 8 bytes of tag and size. 1000
    // samples hold 2000 data bytes, giving 2036.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // Size of the format fields that follow, up to the "data" tag.
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, k_Channels);
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz at 2 bytes a sample gives 88200.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * k_BlockAlign);
    Put16(out, k_BlockAlign);
    Put16(out, k_BitsPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        // The cast keeps the two's complement bits, so -2 becomes 0xFFFE.
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

void WriteWavFile(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error(temporary.string() + ": cannot create the file");
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below and not
        // unseen when the stream closes.
        out.flush();
        if (!out) {
            throw std::runtime_error(temporary.string() + ": cannot write the file");
        }
    }
    std::error_code error;
    // The stream's scope has ended, so the file is closed before it is renamed.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(path.string() + ": cannot replace the file: " + error.message());
    }
}

}  // namespace Regolith::Sfx
