/*
 * Turns 16-bit mono samples into an Ogg Vorbis stream in memory, decodes such a stream back, and
 * writes the result to disk. Writing a file goes through a loop that encodes, decodes its own
 * output to measure the real peak, and encodes again at a lower level if that peak is too high.
 * Only then are the bytes written under a temporary name and renamed. The functions share no
 * state, and each sets up and clears its own library objects.
 */
#include "VorbisWriter.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Regolith::Sfx {

namespace {

// Any fixed number serves: one stream per file.
constexpr int kSerial = 0x52474c54;  // "RGLT"

// The page only points into memory owned by the Ogg stream, so it must be copied out before the
// stream is used again.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int sampleRate, double quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz at quality " +
                                 std::to_string(quality));
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "regolith_sfx");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentPacket, codebooks;
    // A decoder needs these three packets first and in this order: identification, comment,
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, so the audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    constexpr size_t kChunk = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        // 10000 samples go in as 4096, 4096 and 1808, and the next pass finds n = 0 and ends the
        // stream. Empty input goes straight to that last step.
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Dividing by 32768 maps −32768 to exactly −1 and keeps 32767 just below 1.
            for (size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder holds samples back until it has a full block, so one chunk may yield no
        // block or several. Packets are taken through the bitrate calls, which is why the analysis
        // gets no packet of its own.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace {
struct Memory {
    const std::vector<std::uint8_t>* bytes;
    size_t at = 0;
};

// Returning 0 once the cursor reaches the end tells the decoder that the stream is over.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* mem = static_cast<Memory*>(source);
    const size_t n = std::min(size * count, mem->bytes->size() - mem->at);
    std::memcpy(out, mem->bytes->data() + mem->at, n);
    mem->at += n;
    return size ? n / size : 0;
}

// Silence and empty input have no logarithm, so they get −200 dB, which lies below any practical
// ceiling.
double PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak > 0 ? 20.0 * std::log10(peak / 32767.0) : -200.0;
}
}  // namespace

std::vector<std::int16_t> DecodeVorbis(const std::vector<std::uint8_t>& bytes) {
    Memory m{&bytes};
    ov_callbacks io{};
    // With no seek function the stream is read once from front to back, and with no close function
    // nothing is released on clearing.
    io.read_func = ReadMemory;
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    if (ov_open_callbacks(&m, &file, nullptr, 0, io) != 0) return samples;
    char buffer[8192];
    int section = 0;
    // The arguments ask for little-endian, 16-bit, signed samples. The result counts bytes, so
    // 4096 means 2048 samples; zero (the end) or a negative value (an error) stops the loop.
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const size_t first = samples.size();
        samples.resize(first + static_cast<size_t>(n) / 2);
        std::memcpy(samples.data() + first, buffer, static_cast<size_t>(n) / 2 * 2);
    }
    ov_clear(&file);
    return samples;
}

std::vector<std::uint8_t> EncodeVorbisBelow(const std::vector<std::int16_t>& samples, int sampleRate, double quality,
                                            double ceilingDb) {
    std::vector<std::int16_t> level = samples;
    std::vector<std::uint8_t> bytes = EncodeVorbis(level, sampleRate, quality);
    for (int tries = 0; tries < 8; ++tries) {
        const double peak = PeakOf(DecodeVorbis(bytes));
        if (peak < ceilingDb) break;
        // The extra 0.1 dB aims just under the ceiling. A peak of −0.5 dB against −1.05 gives
        // −0.65 dB, a factor of about 0.928. Each gain is applied to the already lowered samples,
        // so the reductions add up.
        const double gain = std::pow(10.0, (ceilingDb - peak - 0.1) / 20.0);
        for (std::int16_t& s : level) s = static_cast<std::int16_t>(std::lround(s * gain));
        bytes = EncodeVorbis(level, sampleRate, quality);
    }
    return bytes;
}

void WriteVorbisFile(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate,
                     double quality) {
    const std::vector<std::uint8_t> bytes = EncodeVorbisBelow(samples, sampleRate, quality, kVorbisCeilingDb);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error(temporary.string() + ": cannot be written");
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The overload taking an error code does not throw, so the message below still names the
        // target path.
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

}  // namespace Regolith::Sfx
