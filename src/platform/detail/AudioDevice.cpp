/*
 * Loads clips into memory or as streams, and plays them through SDL2_mixer. The loaders report
 * failure through a false result and a reason, and convert samples up front so that playing needs
 * no further resampling for pitch. Opening goes through TryOpen, then reads back what the mixer
 * really uses; that format is what clips have to be loaded in. Effects play on numbered channels,
 * which EnsureChannels must create first, while music has a single stream of its own.
 */
#include "platform/detail/AudioDevice.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine::detail {

// The body runs before the members are destroyed, so `bytes` still exists while the mixer lets go
// of the chunk that points into it.
AudioClipData::~AudioClipData() {
    // Mix_FreeChunk halts every channel still playing it; the samples belong to `bytes`.
    if (chunk) Mix_FreeChunk(chunk);
    // Mix_FreeMusic halts the stream when it is this one.
    if (music) Mix_FreeMusic(music);
}

bool OggVorbisSeconds(const std::string& file, double& seconds, std::string& why) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    std::vector<Uint8> head(static_cast<size_t>(std::clamp<Sint64>(size, 0, 4096)));
    // An Ogg page is at most 65307 bytes long, so the last 64 KiB of a file that ends with a whole
    // page hold that page's start. A failed size query gives a negative number, which the clamp
    // turns into 0.
    std::vector<Uint8> tail(static_cast<size_t>(std::clamp<Sint64>(size, 0, 65536)));
    // In a file shorter than the tail buffer the seek goes back to 0 and both buffers hold the
    // same bytes.
    bool read = size > 0 && SDL_RWread(rw, head.data(), 1, head.size()) == head.size() &&
                SDL_RWseek(rw, size - static_cast<Sint64>(tail.size()), RW_SEEK_SET) >= 0 &&
                SDL_RWread(rw, tail.data(), 1, tail.size()) == tail.size();
    SDL_RWclose(rw);
    // The first page: "OggS", its header (27 bytes and a segment table), then the Vorbis
    // identification packet: 1 "vorbis", version (4), channels (1), rate (4, little-endian).
    if (!read || head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    // Byte 26 is the number of entries in the segment table, one byte each: with one entry the
    // packet starts at 28.
    const size_t packet = 27 + head[26];
    // The 16 bytes asked for reach to the end of the rate, at offsets 12 to 15 of the packet.
    if (head.size() < packet + 16 || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
        why = "not an Ogg Vorbis file";
        return false;
    }
    const Uint32 rate = static_cast<Uint32>(head[packet + 12]) | static_cast<Uint32>(head[packet + 13]) << 8 |
                        static_cast<Uint32>(head[packet + 14]) << 16 | static_cast<Uint32>(head[packet + 15]) << 24;
    // The last page's granule position is the number of samples of the whole stream.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0; i + 14 <= tail.size(); --i) {
        // The search runs backwards, so the first match is the page nearest the end of the file.
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
            Uint64 granule = 0;
            // The granule position is 8 bytes at offset 6, lowest byte first, so it is built from
            // the last byte down. This is why the search starts 14 bytes before the end.
            for (int b = 7; b >= 0; --b) granule = granule << 8 | tail[i + 6 + static_cast<size_t>(b)];
            if (rate == 0) break;
            // The position counts samples per channel, so the channel count plays no part: 441000
            // at a rate of 44100 is 10 seconds.
            seconds = static_cast<double>(granule) / rate;
            return true;
        }
        // i is unsigned: one more decrement at 0 would wrap round to a huge index.
        if (i == 0) break;
    }
    why = "no last page";
    return false;
}

bool OpenStream(const std::string& file, bool deviceOpen, AudioClipData& out, std::string& why) {
    // The length is read even without a device, so that Seconds() works for a clip that cannot be
    // heard.
    if (!OggVorbisSeconds(file, out.streamSeconds, why)) return false;
    out.file = file;
    out.streamed = true;
    if (deviceOpen) {
        out.music = Mix_LoadMUS(file.c_str());
        if (!out.music) {
            why = Mix_GetError();
            return false;
        }
    }
    return true;
}

bool LoadWav(const std::string& file, float pitch, const AudioFormat& format, AudioClipData& out, std::string& why) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        why = SDL_GetError();
        return false;
    }
    // Treating the samples as recorded PITCH times faster and converting them to the output rate
    // shortens (or stretches) the clip by that factor, which raises (or lowers) its pitch.
    int sourceRate = std::max(1, static_cast<int>(std::lround(wav.freq * static_cast<double>(pitch))));
    SDL_AudioCVT cvt;
    // A file of 44100 Hz at pitch 2 is declared as 88200 Hz; converted to 44100 Hz it keeps half
    // its frames and lasts half as long.
    int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, sourceRate, format.format,
                                  static_cast<Uint8>(format.channels), format.rate);
    if (built < 0) {
        why = std::string("cannot convert its samples: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    out.file = file;
    out.format = format;
    // 0 means that the source already matches the output, so there is no conversion to run.
    if (built == 0) {
        out.bytes.assign(buffer, buffer + length);
    } else {
        // SDL converts in place and may need len_mult times the input's size on the way; len_cvt
        // is the size of the result.
        std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), buffer, length);
        cvt.len = static_cast<int>(length);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            why = std::string("cannot convert its samples: ") + SDL_GetError();
            SDL_FreeWAV(buffer);
            return false;
        }
        work.resize(static_cast<size_t>(cvt.len_cvt));
        out.bytes = std::move(work);
    }
    SDL_FreeWAV(buffer);
    // Whole frames only.
    size_t frame = static_cast<size_t>(format.BytesPerFrame());
    out.bytes.resize(out.bytes.size() / frame * frame);
    return true;
}

bool LoadOgg(const std::string& file, float pitch, const AudioFormat& format, bool deviceOpen, AudioClipData& out,
             std::string& why) {
    double seconds = 0.0;
    // Besides giving the length, this turns away other file types, which Mix_LoadWAV might accept.
    if (!OggVorbisSeconds(file, seconds, why)) return false;
    out.file = file;
    out.format = format;
    const size_t frame = static_cast<size_t>(format.BytesPerFrame());
    if (!deviceOpen) {
        // Headless: the clip only needs its length.
        out.bytes.assign(static_cast<size_t>(seconds / std::max(0.1f, pitch) * format.rate) * frame, 0);
        return true;
    }
    // The decoder gives the device's own format; a pitch resamples it once more.
    Mix_Chunk* decoded = Mix_LoadWAV(file.c_str());
    if (!decoded) {
        why = Mix_GetError();
        return false;
    }
    // The samples are copied out because freeing the chunk also frees its buffer. They are in the
    // open device's format, so FORMAT has to be that same format.
    std::vector<Uint8> work(decoded->abuf, decoded->abuf + decoded->alen);
    Mix_FreeChunk(decoded);
    if (pitch != 1.0f) {
        SDL_AudioCVT cvt;
        const int sourceRate = std::max(1, static_cast<int>(std::lround(format.rate * static_cast<double>(pitch))));
        // Only the rate differs between the two sides. A pitch so close to 1 that the rounded
        // rates are equal gives 0, and the samples stay as decoded.
        if (SDL_BuildAudioCVT(&cvt, format.format, static_cast<Uint8>(format.channels), sourceRate, format.format,
                              static_cast<Uint8>(format.channels), format.rate) > 0) {
            const size_t length = work.size();
            work.resize(length * static_cast<size_t>(cvt.len_mult));
            cvt.len = static_cast<int>(length);
            cvt.buf = work.data();
            if (SDL_ConvertAudio(&cvt) != 0) {
                why = std::string("cannot convert its samples: ") + SDL_GetError();
                return false;
            }
            work.resize(static_cast<size_t>(cvt.len_cvt));
        }
    }
    work.resize(work.size() / frame * frame);
    out.bytes = std::move(work);
    return true;
}

namespace {
// Starts SDL's audio and opens the mixer. A failed open stops the audio subsystem again, so
// another driver can be tried afterwards. A missing Ogg decoder only fills NOTE, since other
// sounds can still play.
bool TryOpen(std::string& why, std::string& note) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Music is stored as Ogg Vorbis.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        note = std::string("Audio: no Ogg Vorbis decoder (") + Mix_GetError() + "); the music stays silent";
    return true;
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::string& why, std::string& note) {
    if (!TryOpen(why, note)) return nullptr;
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer may have settled on another rate or channel count than the one requested.
    Mix_QuerySpec(&rate, &format, &channels);
    device->format_.rate = rate;
    device->format_.format = format;
    device->format_.channels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    // Drops the mixer's default channels, so that its count agrees with channels_, which starts at
    // 0.
    Mix_AllocateChannels(0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSilent(const std::string& failure) {
    // No sound card: SDL's "dummy" driver lets the game run silent.
    Log::Warningf("No audio device ({}); playing silently", failure);
    // SDL reads the hint when its audio starts, so it must be set before OpenDefault.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string why, note;
    auto device = OpenDefault(why, note);
    if (!note.empty()) Log::Warning(note);
    if (!device) Log::Warningf("Even the silent audio driver failed ({}); sounds keep their state only", why);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::string why, note;
    auto device = OpenDefault(why, note);
    if (!note.empty()) Log::Warning(note);
    return device ? std::move(device) : OpenSilent(why);
}

AudioDevice::~AudioDevice() {
    // Playback stops before the device closes; the last call pairs with the SDL_InitSubSystem in
    // TryOpen.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::EnsureChannels(int count) {
    if (count > channels_) {
        // At least doubles, so that rising requests seldom reallocate: with 8 channels, a request
        // for 9 makes 16. The count never shrinks.
        channels_ = std::max(count, channels_ * 2);
        Mix_AllocateChannels(channels_);
    }
}

void AudioDevice::Play(int channel, Mix_Chunk* chunk, bool loop) {
    // Halting first means that a null chunk leaves the channel silent.
    Mix_HaltChannel(channel);
    if (chunk) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void AudioDevice::Halt(int channel) { Mix_HaltChannel(channel); }

void AudioDevice::PlayMusic(Mix_Music* music, bool loop) {
    Mix_HaltMusic();
    // This call takes the number of plays, so 1 is once; Mix_PlayChannel takes extra repeats, so
    // there once is 0.
    if (music) Mix_PlayMusic(music, loop ? -1 : 1);
}

void AudioDevice::HaltMusic() { Mix_HaltMusic(); }

void AudioDevice::SetMusicGain(float gain) {
    // The mixer's scale ends at 128: a gain of 0.5 becomes 64.
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioDevice::SetGain(int channel, float gain) {
    int v = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, v);
}

}  // namespace engine::detail
