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

/// The one format the mixer is opened in, whatever the sound card's: SDL converts it to the
/// card's itself, so every clip is decoded into it before any device exists.
inline constexpr AudioFormat kMixFormat{};

/// A clip's samples in the output format, resampled for one pitch; or, for a streamed clip
/// (an Ogg Vorbis file), the open stream, which decodes the file while it plays.
struct AudioClipData {
    std::string file;
    AudioFormat format;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;  ///< set while a device is open (points into bytes)
    bool streamed = false;       ///< played from its file through the device's music stream
    double streamSeconds = 0.0;  ///< a streamed clip's length
    Mix_Music* music = nullptr;  ///< a streamed clip's stream, while a device is open
    ~AudioClipData();
    double Seconds() const {
        if (streamed) return streamSeconds;
        return static_cast<double>(bytes.size()) / format.BytesPerFrame() / format.rate;
    }
};

/// The length in seconds of an Ogg Vorbis file: the last page's sample position over the rate
/// of its identification header. False with a reason when the file is not one.
bool OggVorbisSeconds(const std::string& file, double& seconds, std::string& why);

/// Opens an Ogg Vorbis file to be streamed: its length always, its stream when DEVICEOPEN.
bool OpenStream(const std::string& file, bool deviceOpen, AudioClipData& out, std::string& why);

/// Gives a clip loaded before the device opened what the device plays: a decoded clip its chunk
/// (over its samples), a streamed one its stream. Nothing when it has them. False with a reason
/// when the mixer refuses the clip.
bool AttachToDevice(AudioClipData& clip, std::string& why);

/// A chunk over the samples of a clip from a byte offset on: a voice that started before the
/// device opened joins in there. It keeps the clip's samples while it lives.
struct ChunkTail {
    std::shared_ptr<AudioClipData> clip;
    Mix_Chunk* chunk = nullptr;
    ~ChunkTail();
};
/// The tail of CLIP from SECONDS on, whole frames; null when nothing of it is left.
std::unique_ptr<ChunkTail> MakeTail(std::shared_ptr<AudioClipData> clip, double seconds);

/// Decodes a whole Ogg Vorbis file into FORMAT, resampled for PITCH, as LoadWav does for a WAV
/// file. It needs no device (the decoder is libvorbisfile's, not the mixer's), so it may run on
/// any thread. Without DECODE (headless: no device ever plays it) only its length is taken:
/// silence of that length. False with a reason when the file is missing or broken.
bool LoadOgg(const std::string& file, float pitch, const AudioFormat& format, bool decode, AudioClipData& out,
             std::string& why);

/// Reads a WAV file and converts it to FORMAT, resampled so that it plays PITCH times as fast.
/// False with a reason when the file is missing or not a WAV.
bool LoadWav(const std::string& file, float pitch, const AudioFormat& format, AudioClipData& out, std::string& why);

/// The open SDL2_mixer device.
class AudioDevice {
public:
    /// Opens the mixer in kMixFormat: the default driver, and when that fails (no sound card)
    /// SDL's silent "dummy" driver, so the game runs silent (silentBecause() says why); null when
    /// neither opens. The sound libraries' own complaints about a missing card stay off the
    /// console. It sets no hint and logs nothing (WARNINGS receives what to log), so it runs on a thread of its own
    /// once SDL's video and input are started: giving up on a driver with no card behind it can
    /// take a tenth of a second, and the start goes on meanwhile.
    static std::unique_ptr<AudioDevice> Open(std::vector<std::string>& warnings);
    ~AudioDevice();
    const AudioFormat& format() const { return format_; }
    const std::string& driver() const { return driver_; }
    /// Why the default driver gave way to the silent one; empty when it did not.
    const std::string& silentBecause() const { return silentBecause_; }
    /// Makes sure channel INDEX exists.
    void EnsureChannels(int count);
    void Play(int channel, Mix_Chunk* chunk, bool loop);
    void Halt(int channel);
    void SetGain(int channel, float gain);
    /// True while CHANNEL plays.
    bool Playing(int channel) const;
    /// The one music stream: starts MUSIC SECONDS into it (replacing what streamed), stops it,
    /// sets its gain and says whether it plays.
    void PlayMusic(Mix_Music* music, bool loop, double seconds = 0.0);
    void HaltMusic();
    void SetMusicGain(float gain);
    bool MusicPlaying() const;

private:
    AudioFormat format_;
    std::string driver_;
    std::string silentBecause_;
    int channels_ = 0;
};

}  // namespace engine::detail
