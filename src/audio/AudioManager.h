#pragma once
// The sound catalogue: every sound of the game is played and stopped by name through the one live
// AudioManager, and the three volume levels (decibels) live in the mixer and the stored settings.
//
// The catalogue is the `sounds` list set on the component in the scene, followed by the entries of
// the content file named by `catalogue` (content/sounds/catalogue.json unless the scene says
// otherwise; an empty name reads no file):
//   {"version": 1, "sounds": [{"name": "Theme1", "clip": "Theme1", "audioChannel": "MUSIC",
//                              "volume": 0.5, "pitch": 1.0, "loop": true}, ...]}
// A clip names generated/sounds/<clip>.ogg or .wav (or a .wav or .ogg path under content/).
//
// Each map may have clips of its own for a name: an entry's "mapClips" lists them,
//   {"name": "Theme1", "clip": "Theme1", "mapClips": [{"map": "City", "clip": "Theme1City"}, ...]}
// and the sound plays the clip of the map chosen with SetClipSet (the ground scroller chooses
// the map it shows), or its own clip on a map the list does not name. Every clip of the
// catalogue is loaded (a streamed one opened) when the manager wakes, before any can play.
//
// The three volumes are the engine mixer's: it keeps them in the stored settings under its own
// keys, and this manager only asks it. A volume at or below kQuietestDb, the lowest stop of the
// sound screen's sliders, mutes its channel (the mixer's mute floor): it is set and stored as
// kMutedDb, silence at the mixer and on the device. A level stored at that stop by an earlier
// version (which played it at 1 %) is read back as muted too.
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

#include <span>
#include <string>
#include <vector>

namespace engine {
class Engine;
class UIButton;
}  // namespace engine

struct Sound;

/// What the scene sets on the sound manager; a spawned copy takes it whole (its voices are made
/// when it wakes).
struct AudioManagerDef {
    std::vector<Sound> sounds;  ///< the catalogue, in lookup order (scene entries, then the file's)
    std::string catalogue = "sounds/catalogue.json";  ///< content file appended to `sounds`
    /// The sound every button of the interface plays when pressed (empty: none).
    std::string clickSoundName = "Click";
    /// The mixer group of each AudioChannel (0 master, 1 music, 2 effects).
    std::vector<engine::AudioGroup> audioMixerGroups{engine::AudioGroup::Master, engine::AudioGroup::Music,
                                                     engine::AudioGroup::SFX};
};

class AudioManager : public engine::Component, public AudioManagerDef {
public:
    /// The mixer group a sound plays through (an index into audioMixerGroups).
    enum AudioChannel {
        MASTER = 0,  ///< straight to the master group
        MUSIC = 1,   ///< themes and fanfares
        SFX = 2,     ///< everything else
    };

    /// The level of a muted channel: silence at the mixer and on the device.
    static constexpr float kMutedDb = engine::AudioMixer::kSilenceDb;
    /// The lowest stop of the volume sliders; this level and any below it mute the channel.
    static constexpr float kQuietestDb = -40.0f;

    AudioManager();
    AudioManager(const AudioManager& other);
    ~AudioManager() override;

    void Reflect(engine::FieldVisitor& v) override;
    /// Becomes the instance (or destroys a second copy), survives scene loads, gives every
    /// catalogue entry its own voice on this object and sets the mixer's mute floor.
    void Awake() override;
    /// Has the mixer apply the stored volumes (a stored level at or below kQuietestDb mutes).
    void Start() override;
    void OnDestroy() override;

    /// Starts the first sound named exactly NAME from its beginning (restarting it when it plays);
    /// logs "Sound: NAME not found!" when there is none.
    void Play(std::string name);
    /// Stops the first sound named NAME; the same warning when there is none.
    void Stop(std::string name);
    /// Plays the sound named NAME at PITCH (0.1 to 3) from now on: a sound that is playing starts
    /// again at the new pitch. The same warning when there is none.
    void SetPitch(const std::string& name, float pitch);
    /// Whether the sound named NAME plays now (false when there is none).
    bool IsPlaying(const std::string& name);

    /// Plays every sound with the clip the map named MAP (a map record's name, "City") has for
    /// it, or its own clip; a sound that is playing goes on with the new clip from its start.
    void SetClipSet(const std::string& map);
    /// The map whose clips are chosen (empty: every sound's own).
    const std::string& ClipSet() const { return clipSet_; }

    /// Sets the mixer's master level (decibels, used as given down to kQuietestDb; at or below
    /// it the channel is muted, kMutedDb), which the mixer stores.
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    /// The mixer's current master level; 0 when the engine has no audio.
    float GetMasterVolume() const;
    float GetMusicVolume() const;
    float GetSFXVolume() const;
    /// CHANNEL's own level mutes it; a muted Master channel silences every sound.
    bool IsMuted(AudioChannel channel) const;

    /// Reads a catalogue file into OUT; every fault (file, entry, field) is added to ERRORS and
    /// the faulty entry is skipped. CHECKCLIPS also reports clips whose file is missing.
    static void ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Sound>& out,
                              std::vector<std::string>& errors, bool checkClips);

private:
    void OnButtonClicked(engine::UIButton& button);
    Sound* Find(const std::string& name);
    void SetVolume(AudioChannel channel, float volume);
    float GetVolume(AudioChannel channel) const;
    /// The mixer group of a channel.
    static engine::AudioGroup GroupOf(AudioChannel channel);

    engine::AudioMixer* audioMixer = nullptr;  ///< the engine's mixer (null when it has no audio)
    bool duplicate_ = false;                   // a second copy that removes itself
    std::string clipSet_;
};

std::span<const char* const> EnumNames(AudioManager::AudioChannel);

/// A map's own clip for a sound of the catalogue.
struct MapClip {
    std::string map;   ///< the map record's name ("City")
    std::string clip;  ///< the clip played on that map

    void Reflect(engine::FieldVisitor& v);
};

/// One catalogue entry.
struct Sound {
    std::string name;  ///< the name code plays it by (case-sensitive)
    std::string clip;  ///< the clip: a generated sound's name, or a .wav path under content/
    AudioManager::AudioChannel audioChannel = AudioManager::SFX;
    float volume = 1.0f;                      ///< 0 to 1
    float pitch = 1.0f;                       ///< 0.1 to 3
    engine::Ref<engine::AudioSource> source;  ///< its voice, made by the manager on creation
    bool loop = false;
    std::vector<MapClip> mapClips;  ///< other clips for some maps

    /// The clip played on MAP.
    const std::string& ClipFor(const std::string& map) const;

    void Reflect(engine::FieldVisitor& v);
};
