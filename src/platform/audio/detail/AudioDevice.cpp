#include "platform/audio/detail/AudioDevice.h"

#include "platform/io/Log.h"

#include <vorbis/vorbisfile.h>

#ifdef REGOLITH_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::detail {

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
    std::vector<Uint8> tail(static_cast<size_t>(std::clamp<Sint64>(size, 0, 65536)));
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
    const size_t packet = 27 + head[26];
    if (head.size() < packet + 16 || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
        why = "not an Ogg Vorbis file";
        return false;
    }
    const Uint32 rate = static_cast<Uint32>(head[packet + 12]) | static_cast<Uint32>(head[packet + 13]) << 8 |
                        static_cast<Uint32>(head[packet + 14]) << 16 | static_cast<Uint32>(head[packet + 15]) << 24;
    // The last page's granule position is the number of samples of the whole stream.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0; i + 14 <= tail.size(); --i) {
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
            Uint64 granule = 0;
            for (int b = 7; b >= 0; --b) granule = granule << 8 | tail[i + 6 + static_cast<size_t>(b)];
            if (rate == 0) break;
            seconds = static_cast<double>(granule) / rate;
            return true;
        }
        if (i == 0) break;
    }
    why = "no last page";
    return false;
}

bool OpenStream(const std::string& file, bool deviceOpen, AudioClipData& out, std::string& why) {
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

namespace {

// LENGTH bytes of samples (SOURCERATE frames a second) converted to FORMAT into OUT, whole frames
// only, in one buffer sized for the conversion at once. Treating the samples as recorded PITCH
// times faster than they were and converting them to the output rate shortens (or stretches) the
// clip by that factor, which raises (or lowers) its pitch: SOURCERATE is the recorded rate times
// the pitch.
bool Convert(SDL_AudioFormat sourceFormat, int sourceChannels, int sourceRate, const Uint8* samples, size_t length,
             const AudioFormat& format, std::vector<Uint8>& out, std::string& why) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, sourceFormat, static_cast<Uint8>(sourceChannels), sourceRate,
                                        format.format, static_cast<Uint8>(format.channels), format.rate);
    if (built < 0) {
        why = std::string("cannot convert its samples: ") + SDL_GetError();
        return false;
    }
    std::vector<Uint8> work(length * static_cast<size_t>(built > 0 ? cvt.len_mult : 1));
    if (length > 0) std::memcpy(work.data(), samples, length);
    if (built > 0) {
        cvt.len = static_cast<int>(length);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            why = std::string("cannot convert its samples: ") + SDL_GetError();
            return false;
        }
        work.resize(static_cast<size_t>(cvt.len_cvt));
    }
    const size_t frame = static_cast<size_t>(format.BytesPerFrame());
    work.resize(work.size() / frame * frame);
    // The buffer was sized for the conversion's widest step (several times the clip for a
    // mono clip at a lower rate): the clip keeps only what it holds.
    work.shrink_to_fit();
    out = std::move(work);
    return true;
}

int SourceRate(long rate, float pitch) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(rate) * static_cast<double>(pitch))));
}

// libvorbisfile reads the file through SDL's files (as the rest of the audio does).
size_t ReadRw(void* to, size_t size, size_t count, void* rw) {
    return SDL_RWread(static_cast<SDL_RWops*>(rw), to, size, count);
}
int SeekRw(void* rw, ogg_int64_t offset, int whence) {
    const int how = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
    return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, how) < 0 ? -1 : 0;
}
int CloseRw(void* rw) { return SDL_RWclose(static_cast<SDL_RWops*>(rw)); }
long TellRw(void* rw) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw))); }

const char* VorbisError(long code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EBADHEADER:
            return "a broken Vorbis header";
        case OV_EVERSION:
            return "a Vorbis version this decoder does not know";
        case OV_HOLE:
            return "pages missing from the stream";
        case OV_EREAD:
            return "the file cannot be read";
        default:
            return "a broken Ogg Vorbis stream";
    }
}

// The whole stream as signed 16-bit samples in this machine's byte order, with its channel count
// and rate.
bool DecodeVorbis(const std::string& file, std::vector<Uint8>& samples, int& channels, long& rate, std::string& why) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    OggVorbis_File vf;
    const ov_callbacks callbacks{ReadRw, SeekRw, CloseRw, TellRw};
    if (const int opened = ov_open_callbacks(rw, &vf, nullptr, 0, callbacks); opened != 0) {
        SDL_RWclose(rw);  // not taken by the decoder when it fails to open
        why = VorbisError(opened);
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    channels = info->channels;
    rate = info->rate;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const size_t frame = static_cast<size_t>(channels) * 2;
    if (total > 0) samples.reserve(static_cast<size_t>(total) * frame);
    bool ok = true;
    constexpr int kBlock = 16384;
    for (int section = 0;;) {
        const size_t at = samples.size();
        samples.resize(at + kBlock);
        const long got = ov_read(&vf, reinterpret_cast<char*>(samples.data() + at), kBlock,
                                 SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        samples.resize(at + static_cast<size_t>(std::max(0L, got)));
        if (got == 0) break;
        if (got < 0) {
            why = VorbisError(got);
            ok = false;
            break;
        }
        const vorbis_info* now = ov_info(&vf, section);
        if (now->channels != channels || now->rate != rate) {
            why = "its chained streams differ in channels or rate";
            ok = false;
            break;
        }
    }
    ov_clear(&vf);  // closes the file too
    if (ok && samples.empty()) {
        why = "it holds no samples";
        ok = false;
    }
    samples.resize(samples.size() / frame * frame);
    return ok;
}

}  // namespace

bool LoadWav(const std::string& file, float pitch, const AudioFormat& format, AudioClipData& out, std::string& why) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        why = SDL_GetError();
        return false;
    }
    const bool converted =
        Convert(wav.format, wav.channels, SourceRate(wav.freq, pitch), buffer, length, format, out.bytes, why);
    SDL_FreeWAV(buffer);
    if (!converted) return false;
    out.file = file;
    out.format = format;
    return true;
}

bool LoadOgg(const std::string& file, float pitch, const AudioFormat& format, bool decode, AudioClipData& out,
             std::string& why) {
    if (!decode) {
        // Headless: the clip only needs its length.
        double seconds = 0.0;
        if (!OggVorbisSeconds(file, seconds, why)) return false;
        out.file = file;
        out.format = format;
        const size_t frame = static_cast<size_t>(format.BytesPerFrame());
        out.bytes.assign(static_cast<size_t>(seconds / std::max(0.1f, pitch) * format.rate) * frame, 0);
        return true;
    }
    std::vector<Uint8> samples;
    int channels = 0;
    long rate = 0;
    if (!DecodeVorbis(file, samples, channels, rate, why)) return false;
    if (!Convert(AUDIO_S16SYS, channels, SourceRate(rate, pitch), samples.data(), samples.size(), format, out.bytes,
                 why))
        return false;
    out.file = file;
    out.format = format;
    return true;
}

bool AttachToDevice(AudioClipData& clip, std::string& why) {
    if (clip.streamed) {
        if (!clip.music) clip.music = Mix_LoadMUS(clip.file.c_str());
        if (!clip.music) why = Mix_GetError();
        return clip.music != nullptr;
    }
    if (!clip.chunk) clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
    if (!clip.chunk) why = Mix_GetError();
    return clip.chunk != nullptr;
}

ChunkTail::~ChunkTail() {
    // Halts the channel still playing it; the samples belong to the clip.
    if (chunk) Mix_FreeChunk(chunk);
}

std::unique_ptr<ChunkTail> MakeTail(std::shared_ptr<AudioClipData> clip, double seconds) {
    if (!clip || clip->streamed) return nullptr;
    const size_t frame = static_cast<size_t>(clip->format.BytesPerFrame());
    const size_t offset = static_cast<size_t>(std::max(0.0, seconds) * clip->format.rate) * frame;
    if (offset >= clip->bytes.size()) return nullptr;
    auto tail = std::make_unique<ChunkTail>();
    tail->chunk = Mix_QuickLoad_RAW(clip->bytes.data() + offset, static_cast<Uint32>(clip->bytes.size() - offset));
    if (!tail->chunk) return nullptr;
    tail->clip = std::move(clip);
    return tail;
}

namespace {

#ifdef REGOLITH_HAVE_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// While it lives, ALSA keeps its complaints (eight lines for a machine without a sound card) to
// itself: SDL's error says what failed, and the device is opened once. After it, a card that
// goes wrong in play is reported by ALSA as usual.
struct QuietSoundLibraries {
#ifdef REGOLITH_HAVE_ALSA
    QuietSoundLibraries() { snd_lib_error_set_handler(QuietAlsa); }
    ~QuietSoundLibraries() { snd_lib_error_set_handler(nullptr); }
#else
    QuietSoundLibraries() = default;
#endif
    QuietSoundLibraries(const QuietSoundLibraries&) = delete;
    QuietSoundLibraries& operator=(const QuietSoundLibraries&) = delete;
};

bool OpenMixer(std::string& why) {
    // No changes allowed: SDL converts the fixed format to the card's.
    if (Mix_OpenAudioDevice(kMixFormat.rate, kMixFormat.format, kMixFormat.channels, 1024, nullptr, 0) == 0)
        return true;
    why = Mix_GetError();
    return false;
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::vector<std::string>& warnings) {
    QuietSoundLibraries quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnings.push_back(std::string("No audio device (") + SDL_GetError() + "); sounds keep their state only");
        return nullptr;
    }
    std::string why, silentBecause;
    if (!OpenMixer(why)) {
        silentBecause = why;
        // No sound card: SDL's silent "dummy" driver lets the game run silent. It replaces the
        // default driver under the audio part already started (so the part's count of starts
        // stays one, and no hint changes under the rest of SDL); stopping the default driver is
        // the slow part, as its hot-plug thread wakes only every tenth of a second.
        bool silent = SDL_AudioInit("dummy") == 0;
        if (!silent)
            why = SDL_GetError();
        else
            silent = OpenMixer(why);
        if (!silent) {
            warnings.push_back("Even the silent audio driver failed (" + why + "); sounds keep their state only");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    // Music is stored as Ogg Vorbis.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        warnings.push_back(std::string("Audio: no Ogg Vorbis decoder (") + Mix_GetError() +
                           "); the music stays silent");
    auto device = std::make_unique<AudioDevice>();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    device->format_.rate = rate;
    device->format_.format = format;
    device->format_.channels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    device->silentBecause_ = silentBecause;
    Mix_AllocateChannels(0);
    return device;
}

AudioDevice::~AudioDevice() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::EnsureChannels(int count) {
    if (count > channels_) {
        channels_ = std::max(count, channels_ * 2);
        Mix_AllocateChannels(channels_);
    }
}

void AudioDevice::Play(int channel, Mix_Chunk* chunk, bool loop) {
    Mix_HaltChannel(channel);
    if (chunk) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void AudioDevice::Halt(int channel) { Mix_HaltChannel(channel); }

bool AudioDevice::Playing(int channel) const { return Mix_Playing(channel) != 0; }

void AudioDevice::PlayMusic(Mix_Music* music, bool loop, double seconds) {
    Mix_HaltMusic();
    if (music) Mix_FadeInMusicPos(music, loop ? -1 : 1, 0, std::max(0.0, seconds));
}

bool AudioDevice::MusicPlaying() const { return Mix_PlayingMusic() != 0; }

void AudioDevice::HaltMusic() { Mix_HaltMusic(); }

void AudioDevice::SetMusicGain(float gain) {
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioDevice::SetGain(int channel, float gain) {
    int v = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, v);
}

}  // namespace engine::detail
