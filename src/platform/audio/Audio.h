#pragma once
// Layer rule — audio/: clips, voices and the mixer; over core/ and io/.
// Audio: clips, playback voices (AudioSource) and the sound mixer with the groups Master, Music
// and SFX. A voice's gain is its volume × the gain of its group × the gain of Master, each group's
// gain being 10^(dB/20) of its exposed decibel parameter (see AudioMixer); −80 dB and below is
// silence. A change of a level reaches the device once, at the end of the frame it was made in.
//
// Clips stored as Ogg Vorbis are streamed when they play through the Music group: decoded from
// their file while they play, through the device's one music stream, so starting one streamed
// voice stops another that streams. Other clips (WAV, and Ogg Vorbis effects, decoded once) are
// held in memory and play on channels of their own.
//
// The AudioSystem plays through SDL2_mixer when a device opens (falling back to SDL's "dummy"
// driver when there is no sound card, so the game runs silent). Headless it keeps exactly the same
// state with no device: voices start, run for the length of their clip and stop, loop or not.
//
// The device opens on a thread of its own and nothing waits for it: clips load and voices play
// (as state) meanwhile. The frame it is ready it is taken in, and the voices still playing start
// on it at their place (a looping effect from its beginning).
#include "platform/core/Component.h"
#include "platform/core/System.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct EngineConfig;
class Settings;

namespace detail {
struct AudioClipData;
struct ChunkTail;
class AudioDevice;
}  // namespace detail

/// The mixer groups a voice can play through.
enum class AudioGroup : int {
    Master = 0,  ///< everything; its own voices get only Master's gain
    Music = 1,   ///< the themes and fanfares
    SFX = 2,     ///< every other sound
};
std::span<const char* const> EnumNames(AudioGroup);

/// The sound mixer: three groups, each with an exposed decibel parameter. The engine's mixer
/// keeps the three levels in the stored settings, under the parameters' own names: it writes a
/// level set through SetVolume and reads them back with RestoreVolumes. Each name is spelled
/// here once; code that means a level names its group.
class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;  ///< this and below is silence

    /// The exposed parameters, which are also the stored settings' keys of the levels.
    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSFXVolume = "SFXVolume";

    /// A mixer that stores nothing (a bare one, in tests).
    AudioMixer() = default;
    /// A mixer that keeps its levels in SETTINGS (which must outlive it).
    explicit AudioMixer(Settings* settings) : settings_(settings) {}

    /// Sets the exposed parameter NAME ("MasterVolume", "MusicVolume", "SFXVolume") to DB
    /// decibels as given, without storing it; false (nothing changes) for another name.
    bool SetFloat(std::string_view name, float db);
    /// The value of parameter NAME; false when there is no such parameter (VALUE is untouched).
    bool GetFloat(std::string_view name, float& value) const;

    /// Sets GROUP's level to DB decibels and stores it: a level at or below MuteFloor() mutes the
    /// group (kSilenceDb, stored so). A DB that is not a finite number changes nothing (false).
    bool SetVolume(AudioGroup group, float db);
    /// GROUP's level in decibels.
    float Volume(AudioGroup group) const { return db_[static_cast<size_t>(group)]; }
    /// GROUP's own level is silence (a silent Master also silences the other groups' voices).
    bool IsMuted(AudioGroup group) const { return !(Volume(group) > kSilenceDb); }
    /// Reads the three stored levels (absent: 0 dB, full level), each at or below MuteFloor()
    /// muted. Nothing without stored settings.
    void RestoreVolumes();
    /// Levels at or below DB mute their group from now on (the lowest stop of the game's volume
    /// sliders); levels already at or below it mute now. kSilenceDb until set.
    void SetMuteFloor(float db);
    float MuteFloor() const { return muteFloor_; }

    /// The linear gain a voice in GROUP gets from the mixer: the group's × Master's (Master's
    /// once for a Master voice).
    float GroupGain(AudioGroup group) const;
    /// 10^(dB/20), and 0 at −80 dB and below.
    static float DecibelsToGain(float db);

    /// The parameter name of a group ("MasterVolume", ...), which is also its stored key.
    static const char* ParameterName(AudioGroup group);

private:
    float Floored(float db) const { return db <= muteFloor_ ? kSilenceDb : db; }

    std::array<float, 3> db_{0.0f, 0.0f, 0.0f};
    float muteFloor_ = kSilenceDb;
    Settings* settings_ = nullptr;
};

/// What a template sets on a voice (its reflected fields); a spawned copy takes it whole and
/// starts without a playing voice.
struct AudioSourceDef {
    /// The clip: a name of a generated sound ("Theme1" is generated/sounds/Theme1.ogg, or .wav)
    /// or a path ending in ".wav" or ".ogg" under content/ (see AudioSystem::ClipPath). Changing
    /// it takes effect at the next Play.
    std::string clip;
    /// 0 to 1. Read when the voice starts; a change while it plays reaches the device through
    /// SetVolume.
    float volume = 1.0f;
    float pitch = 1.0f;  ///< 0.1 to 3: the clip is resampled once for this factor
    bool loop = false;   ///< repeats until stopped
    AudioGroup outputAudioMixerGroup = AudioGroup::Master;
    bool playOnAwake = false;  ///< starts when the component wakes
};

/// A playback voice: one clip, its own volume, pitch, loop flag and output group. Playing it
/// again restarts it from the beginning; a voice never overlaps with itself.
class AudioSource : public Component, public AudioSourceDef {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Starts the clip from the beginning (restarts when already playing). A clip that cannot
    /// be loaded is logged once and nothing plays.
    void Play();
    /// Loads (or opens, for a streamed clip) the clip now, so that a later Play finds it ready.
    void Preload();
    /// Stops the voice; nothing happens when it is not playing.
    void Stop();
    /// Sets `volume` (0 to 1); a playing voice is heard at it at once.
    void SetVolume(float value);
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip (for tests and the status of a voice).
    float Position() const { return static_cast<float>(position_); }
    /// The gain it is heard at: volume × its group's mixer gain.
    float EffectiveGain() const;

private:
    friend class AudioSystem;
    std::shared_ptr<detail::AudioClipData> data_;
    std::string loadedClip_;  // what data_ was loaded for
    float loadedPitch_ = 1.0f;
    bool playing_ = false;
    double position_ = 0.0;  // seconds into the clip (headless clock)
    int channel_ = -1;       // the device channel while one is open
    bool failed_ = false;    // the clip could not be loaded; reported once
};

/// The engine's audio: the mixer, clip cache, the device (when any) and the live voices.
class AudioSystem : public System {
public:
    /// HEADLESS keeps the state without a device. Otherwise the default driver is tried, then
    /// "dummy"; if neither opens, it runs as headless and says so in the log.
    AudioSystem(Engine& engine, bool headless);
    ~AudioSystem() override;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    /// True while a device plays the sound (possibly the silent "dummy" one). Waits for a device
    /// still opening (and opens one when nothing started it), so the voices playing start on it.
    bool HasDevice();
    /// True once the device is taken in (or known to be missing): HasDevice answers at once.
    bool DeviceSettled() const { return deviceSettled_; }
    /// Starts opening the device on a thread of its own: a default driver with no sound card
    /// behind it can take a tenth of a second to give up, and the start goes on meanwhile; each
    /// frame's LateUpdate takes the device in once it is open. Call once SDL's video and input
    /// are started (SDL's parts must not start on two threads at once, and the thread starts its
    /// audio part). Nothing when headless or already opened. GATE, when given, runs first on
    /// that thread before it touches SDL: tests hold the opening there to hand the device over
    /// late, or return false to have no device at all.
    void OpenDeviceInBackground(std::function<bool()> gate = {});
    /// True while the device sounds SOURCE (its channel or the music stream plays it).
    bool IsSounding(const AudioSource& source) const;

    /// Advances the voices and ends those that ran out; when a level of the mixer changed since
    /// the last frame, gives the voices of the groups it reaches their new gains on the device
    /// (and nothing on a frame without a change); takes in the device once its thread has opened
    /// it (without waiting for it).
    void LateUpdate() override;
    /// How many gains were handed to the device so far (a voice started, taken in, or given a
    /// new level): what a change of the mixer costs.
    long long DeviceGainSets() const { return deviceGainSets_; }

    /// The samples of CLIP resampled for PITCH, loaded once per (clip, pitch), or the open stream
    /// of a streamed clip (which plays at its own pitch); null (logged as an error naming the
    /// file) when the file is missing or not a WAV or Ogg Vorbis file. An Ogg Vorbis clip is
    /// streamed when STREAM (the voices of the Music group), else decoded whole into memory.
    std::shared_ptr<detail::AudioClipData> LoadClip(const std::string& clip, float pitch, bool stream = true);
    /// One clip a scene will play, as LoadClip takes it.
    struct ClipRequest {
        std::string clip;
        float pitch = 1.0f;
        bool stream = true;
    };
    /// Loads every clip of REQUESTS not loaded yet, as LoadClip one after another would, but
    /// decodes them on a few threads at once (each file with a decoder of its own). The cache and
    /// the log are touched on this thread only.
    void PreloadClips(const std::vector<ClipRequest>& requests);
    /// The file a clip name stands for: generated/sounds/<clip>.ogg when the build made one,
    /// else generated/sounds/<clip>.wav; for a name ending in ".wav" or ".ogg" that path under
    /// content/ (an absolute path as it is).
    static std::string ClipPath(const EngineConfig& config, const std::string& clip);
    /// Length of loaded clip data in seconds.
    static double Length(const detail::AudioClipData& data);

    // used by AudioSource
    void StartVoice(AudioSource& source);
    void StopVoice(AudioSource& source);
    void Forget(AudioSource& source);
    void ApplyGain(AudioSource& source);

private:
    /// Takes the device in when its thread is done, or waits for it with WAIT; opens it here when
    /// nothing started the opening.
    void Settle(bool wait);
    /// The device has just arrived: the clips loaded so far get their chunks and streams, and the
    /// voices still playing start on it.
    void TakeIn();
    /// Gives SOURCE a device channel of its own, when it has none.
    void AssignChannel(AudioSource& source);
    /// Drops the partial chunk a channel played, if any (the channel stops when it played it).
    void DropTail(int channel);
    /// Hands the device SOURCE's gain (its channel's, or the music stream's).
    void PushGain(AudioSource& source);
    /// The voices of the groups whose gain moved since the last push get their gains.
    void PushChangedGains();

    using ClipKey = std::pair<std::string, float>;
    struct DecodeJob;
    /// Keeps what JOB decoded (or reports once why it could not).
    std::shared_ptr<detail::AudioClipData> Store(const ClipKey& key, DecodeJob& job);
    static constexpr size_t kDecodeThreads = 4;

    struct Opening;
    Engine& engine_;
    AudioMixer mixer_;
    bool headless_;
    bool deviceSettled_ = false;  // the device was taken in (or failed) and logged
    std::unique_ptr<Opening> opening_;
    std::unique_ptr<detail::AudioDevice> device_;
    std::map<ClipKey, std::shared_ptr<detail::AudioClipData>> clips_;
    std::vector<Ref<AudioSource>> voices_;
    std::vector<Ref<AudioSource>> channelOwners_;                   // device channel -> its voice
    std::vector<std::unique_ptr<detail::ChunkTail>> channelTails_;  // device channel -> a voice's rest
    Ref<AudioSource> streamOwner_;                                  // the voice the music stream plays
    std::array<float, 3> pushedDb_{0.0f, 0.0f, 0.0f};               // the mixer's levels the device has
    long long deviceGainSets_ = 0;
};

}  // namespace engine
