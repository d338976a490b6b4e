#include "platform/detail/AudioDevice.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine::detail {

AudioClipData::~AudioClipData() {
    // Mix_FreeChunk halts every channel still playing it; the samples belong to `bytes`.
    if (chunk) Mix_FreeChunk(chunk);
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
    int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, sourceRate, format.format,
                                  static_cast<Uint8>(format.channels), format.rate);
    if (built < 0) {
        why = std::string("cannot convert its samples: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    out.file = file;
    out.format = format;
    if (built == 0) {
        out.bytes.assign(buffer, buffer + length);
    } else {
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

namespace {
bool TryOpen(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::string why;
    bool open = TryOpen(why);
    if (!open) {
        // No sound card: SDL's "dummy" driver lets the game run silent.
        Log::Warningf("No audio device ({}); playing silently", why);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        open = TryOpen(why);
        if (!open) {
            Log::Warningf("Even the silent audio driver failed ({}); sounds keep their state only", why);
            return nullptr;
        }
    }
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    device->format_.rate = rate;
    device->format_.format = format;
    device->format_.channels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    Mix_AllocateChannels(0);
    return device;
}

AudioDevice::~AudioDevice() {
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

void AudioDevice::SetGain(int channel, float gain) {
    int v = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, v);
}

}  // namespace engine::detail
