#pragma once
// The SDL2_mixer side of the audio system: the device, loaded clip samples and channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

/// The sample format every clip is converted to once, on loading.
struct AudioFormat {
    int rate = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
    int BytesPerFrame() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }
};

/// A clip's samples in the output format, resampled for one pitch.
struct AudioClipData {
    std::string file;
    AudioFormat format;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;  ///< set while a device is open (points into bytes)
    ~AudioClipData();
    double Seconds() const { return static_cast<double>(bytes.size()) / format.BytesPerFrame() / format.rate; }
};

/// Reads a WAV file and converts it to FORMAT, resampled so that it plays PITCH times as fast.
/// False with a reason when the file is missing or not a WAV.
bool LoadWav(const std::string& file, float pitch, const AudioFormat& format, AudioClipData& out, std::string& why);

/// The open SDL2_mixer device.
class AudioDevice {
public:
    /// Opens the default driver, then "dummy"; null when neither opens (reasons logged).
    static std::unique_ptr<AudioDevice> Open();
    ~AudioDevice();
    const AudioFormat& format() const { return format_; }
    const std::string& driver() const { return driver_; }
    /// Makes sure channel INDEX exists.
    void EnsureChannels(int count);
    void Play(int channel, Mix_Chunk* chunk, bool loop);
    void Halt(int channel);
    void SetGain(int channel, float gain);

private:
    AudioFormat format_;
    std::string driver_;
    int channels_ = 0;
};

}  // namespace engine::detail
