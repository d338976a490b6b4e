#pragma once
/// Ogg Vorbis files (mono), through Debian's libvorbis: music is stored compressed, and the game
/// streams it while it plays.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Regolith::Sfx {

/// The bytes of an Ogg Vorbis stream of SAMPLES at SAMPLERATE, encoded at QUALITY (-0.1 to 1,
/// libvorbis's variable-bit-rate scale). The stream is made from a fixed serial number, so the
/// same samples always give the same bytes. Throws std::runtime_error when the encoder refuses.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int sampleRate, double quality);

/// Writes the file through a temporary file renamed into place, like WriteWavFile.
void WriteVorbisFile(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate,
                     double quality);

}  // namespace Regolith::Sfx
