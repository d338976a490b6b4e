#pragma once
/// 16-bit PCM mono WAV files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Regolith::Sfx {

/// The bytes of a canonical 44-byte-header WAV file: RIFF/WAVE, a 16-byte "fmt " chunk
/// (PCM, one channel, 16 bits) and a "data" chunk, all little-endian.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

/// Writes the file through a temporary file renamed into place, so a failed write never
/// leaves a half-written sound behind. Throws std::runtime_error naming the path.
void WriteWavFile(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace Regolith::Sfx
