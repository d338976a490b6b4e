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

/// The samples of an Ogg Vorbis stream (mono, 16 bits); empty when it does not decode.
std::vector<std::int16_t> DecodeVorbis(const std::vector<std::uint8_t>& bytes);

/// Like EncodeVorbis, but the decoded stream's loudest sample stays below CEILINGDB (dBFS): the
/// coding moves samples a little, so SAMPLES are turned down by what it overshot, until it fits.
std::vector<std::uint8_t> EncodeVorbisBelow(const std::vector<std::int16_t>& samples, int sampleRate, double quality,
                                            double ceilingDb);

/// The loudest file an Ogg recipe is written as, in dBFS.
inline constexpr double kVorbisCeilingDb = -1.05;

/// Writes the file (kept below kVorbisCeilingDb) through a temporary file renamed into place,
/// like WriteWavFile.
void WriteVorbisFile(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate,
                     double quality);

}  // namespace Regolith::Sfx
