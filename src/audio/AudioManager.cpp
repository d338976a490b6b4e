/*
 * Turns a list of named sounds into voices on one object and plays them by name. Awake does the
 * building: it appends the catalogue file's entries to the scene's, makes one voice for each
 * entry, then has the clips preloaded. Start restores the stored volume levels afterwards, once
 * the mute floor is set. From then on the calls by name look up an entry and act on its voice, and
 * SetClipSet swaps the voices' clips for a map. Volumes bypass the entries and go straight to the
 * engine's mixer.
 */
#include "audio/AudioManager.h"

#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace {
// In the order of AudioChannel's values, so index 1 is MUSIC; a new channel needs its name at the
// matching place.
constexpr std::array<const char*, 3> kChannelNames{"MASTER", "MUSIC", "SFX"};
}  // namespace

std::span<const char* const> EnumNames(AudioManager::AudioChannel) { return kChannelNames; }

void MapClip::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "map", map);
    engine::Field(v, "clip", clip);
}

void Sound::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "name", name);
    engine::Field(v, "clip", clip);
    engine::Field(v, "audioChannel", audioChannel);
    engine::Field(v, "volume", volume);
    engine::Field(v, "pitch", pitch);
    engine::Field(v, "loop", loop);
    engine::Field(v, "mapClips", mapClips);
}

// The first entry for the map wins. The result refers into this Sound, so it lasts only while the
// entry and its list stay unchanged.
const std::string& Sound::ClipFor(const std::string& map) const {
    for (const MapClip& c : mapClips)
        if (c.map == map) return c.clip;
    return clip;
}

AudioManager::AudioManager() = default;

// A copy (a spawned prototype) has no voices yet: they are made when it wakes.
AudioManager::AudioManager(const AudioManager& other) : engine::Component(other), AudioManagerDef(other) {
    // The member copy also brought over the other manager's voice references; kept, they would let
    // this copy act on voices that are not its own.
    for (Sound& s : sounds) s.source.reset();
}

AudioManager::~AudioManager() = default;

void AudioManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "sounds", sounds);
    engine::Field(v, "catalogue", catalogue);
    engine::Field(v, "clickSoundName", clickSoundName);
    engine::Field(v, "audioMixerGroups", audioMixerGroups);
}

// Appends to what the list already holds. A fault in the file as a whole returns before any entry
// is read, while a faulty entry costs only itself.
void AudioManager::ReadCatalogue(engine::Engine& engine, const std::string& file, std::vector<Sound>& out,
                                 std::vector<std::string>& errors, bool checkClips) {
    std::string path = engine::JoinPath(engine.config().contentDir, file);
    auto text = engine::ReadFile(path);
    if (!text) {
        errors.push_back(path + ": the sound catalogue cannot be read");
        return;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(path + ": not valid JSON: " + e.what());
        return;
    }
    if (!j.is_object()) {
        errors.push_back(path + ": expected an object with \"version\" and \"sounds\"");
        return;
    }
    // The order of the tests matters: contains keeps operator[] from inserting a null under a
    // missing key, and the type test keeps get from throwing on a string.
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != 1) {
        errors.push_back(path + ": version: expected 1");
        return;
    }
    if (!j.contains("sounds") || !j["sounds"].is_array()) {
        errors.push_back(path + ": sounds: expected a list of sound entries");
        return;
    }
    engine::ContentContext ctx = engine.Content();
    const auto& list = j["sounds"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "sounds[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            errors.push_back(path + ": " + where + ": expected an object");
            continue;
        }
        Sound s;
        size_t before = errors.size();
        engine::ReadRecord(list[i], s, path, where, ctx, errors);
        if (s.name.empty()) errors.push_back(path + ": " + where + ".name: a sound needs a name");
        if (s.clip.empty()) errors.push_back(path + ": " + where + ".clip: a sound needs a clip");
        for (size_t k = 0; k < s.mapClips.size(); ++k) {
            const std::string at = path + ": " + where + ".mapClips[" + std::to_string(k) + "]";
            if (s.mapClips[k].map.empty()) errors.push_back(at + ".map: a map's clip needs the map's name");
            if (s.mapClips[k].clip.empty()) errors.push_back(at + ".clip: a map's clip needs a clip");
            // Each map is compared with the earlier ones only, so a repeat is reported at its
            // later place: City, Desert, City gives one error, at mapClips[2].
            for (size_t e = 0; e < k; ++e)
                if (s.mapClips[e].map == s.mapClips[k].map)
                    errors.push_back(at + ".map: \"" + s.mapClips[k].map + "\" has a clip already");
        }
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(s.volume >= 0.0f && s.volume <= 1.0f))
            errors.push_back(path + ": " + where + ".volume: " + std::to_string(s.volume) + " is outside 0 to 1");
        if (!(s.pitch >= 0.1f && s.pitch <= 3.0f))
            errors.push_back(path + ": " + where + ".pitch: " + std::to_string(s.pitch) + " is outside 0.1 to 3");
        // The list includes any sounds the caller passed in, so on waking a file entry cannot
        // reuse a name set in the scene. Skipped entries are not in it, so their names stay free.
        for (const Sound& earlier : out)
            if (!s.name.empty() && earlier.name == s.name)
                errors.push_back(path + ": " + where + ".name: \"" + s.name + "\" is already in the catalogue");
        if (checkClips && !s.clip.empty()) {
            std::string clipFile = engine::AudioSystem::ClipPath(engine.config(), s.clip);
            if (!engine::FileExists(clipFile))
                errors.push_back(path + ": " + where + ".clip: no sound file " + clipFile);
            for (size_t k = 0; k < s.mapClips.size(); ++k) {
                if (s.mapClips[k].clip.empty()) continue;
                clipFile = engine::AudioSystem::ClipPath(engine.config(), s.mapClips[k].clip);
                if (!engine::FileExists(clipFile))
                    errors.push_back(path + ": " + where + ".mapClips[" + std::to_string(k) + "].clip: no sound file " +
                                     clipFile);
            }
        }
        // The entry is kept only if its own checks added nothing: with 2 errors before it and 3
        // after, it is dropped, and earlier entries' faults do not count against it.
        if (errors.size() == before) out.push_back(std::move(s));
    }
}

void AudioManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this)) {
        // The flag makes Start and OnDestroy skip the work that belongs to the live manager, since
        // this copy returns before it subscribes to clicks or gets the mixer.
        duplicate_ = true;
        return;
    }

    // This must come before the voices are made below, or the file's entries would have none.
    // Errors are logged and the sound entries that passed still play.
    if (!catalogue.empty()) {
        std::vector<std::string> errors;
        ReadCatalogue(engine(), catalogue, sounds, errors, false);
        for (const auto& e : errors) engine::Log::Error(e);
    }

    // Every button of the interface answers a press with the click.
    if (auto* ui = engine().GetSystem<engine::UISystem>())
        ui->buttonClicked.Subscribe(this, &AudioManager::OnButtonClicked);

    auto* audio = engine().GetSystem<engine::AudioSystem>();
    audioMixer = audio ? &audio->mixer() : nullptr;
    if (!audio) engine::Log::Warning("AudioManager: the engine has no audio; sounds keep their state only");
    if (audioMixer) audioMixer->SetMuteFloor(kQuietestDb);

    // Every clip a voice may play is made ready now, decoded side by side: the first frame that
    // plays one finds it loaded (a streamed one open), and no frame waits for a file.
    std::vector<engine::AudioSystem::ClipRequest> clips;
    for (Sound& s : sounds) {
        auto* voice = gameObject().AddComponent<engine::AudioSource>();
        voice->clip = s.clip;
        // A channel beyond the end of the scene's group list falls back to Master: with only two
        // groups listed, SFX (2) plays through Master.
        int channel = static_cast<int>(s.audioChannel);
        voice->outputAudioMixerGroup = channel >= 0 && channel < static_cast<int>(audioMixerGroups.size())
                                           ? audioMixerGroups[static_cast<size_t>(channel)]
                                           : engine::AudioGroup::Master;
        voice->volume = s.volume;
        voice->pitch = s.pitch;
        voice->loop = s.loop;
        s.source = voice;
        // Streaming follows the group the voice ended up in, not the entry's channel, so a MUSIC
        // entry routed to another group is not streamed.
        const bool stream = voice->outputAudioMixerGroup == engine::AudioGroup::Music;
        for (const MapClip& c : s.mapClips) clips.push_back({c.clip, s.pitch, stream});
        if (!s.clip.empty()) clips.push_back({s.clip, s.pitch, stream});
    }
    if (!audio) return;
    audio->PreloadClips(clips);
    for (Sound& s : sounds)
        if (auto* voice = s.source.get()) voice->Preload();
}

void AudioManager::Start() {
    if (duplicate_) return;
    // Absent levels read as 0 dB, full level. The lowest stop mutes, whichever version stored it.
    if (audioMixer) audioMixer->RestoreVolumes();
}

void AudioManager::OnDestroy() {
    // Without this the interface's event could still call a destroyed manager. A duplicate never
    // subscribed, so it has nothing to undo.
    if (!duplicate_)
        if (auto* ui = engine().GetSystem<engine::UISystem>())
            ui->buttonClicked.Unsubscribe(this, &AudioManager::OnButtonClicked);
    engine().Withdraw<AudioManager>(this);
}

void AudioManager::OnButtonClicked(engine::UIButton& /*button*/) {
    // An empty name means no click sound; looking it up would log a warning at each press.
    if (!clickSoundName.empty()) Play(clickSoundName);
}

void AudioManager::SetPitch(const std::string& name, float pitch) {
    Sound* s = Find(name);
    engine::AudioSource* voice = s ? s->source.get() : nullptr;
    if (!voice) {
        engine::Log::Warning("Sound: " + name + " not found!");
        return;
    }
    // Clamped before the comparison, so asking for 5 on a voice already at 3 changes nothing and
    // does not restart it. Only the voice changes; the entry keeps its catalogue pitch.
    pitch = std::clamp(pitch, 0.1f, 3.0f);
    if (voice->pitch == pitch) return;
    voice->pitch = pitch;
    if (voice->isPlaying()) voice->Play();
}

bool AudioManager::IsPlaying(const std::string& name) {
    Sound* s = Find(name);
    engine::AudioSource* voice = s ? s->source.get() : nullptr;
    return voice && voice->isPlaying();
}

// Linear search in which the first of two equal names wins. The pointer goes into `sounds` and is
// valid only until that list changes, so callers use it at once and do not store it.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::Play(std::string name) {
    Sound* s = Find(name);
    if (!s) {
        engine::Log::Warning("Sound: " + name + " not found!");
        return;
    }
    // An entry without a voice is passed over silently here, whereas Stop and SetPitch warn about
    // it as they do about an unknown name.
    if (auto* voice = s->source.get()) voice->Play();
}

void AudioManager::Stop(std::string name) {
    Sound* s = Find(name);
    engine::AudioSource* voice = s ? s->source.get() : nullptr;
    if (!voice) {
        engine::Log::Warning("Sound: " + name + " not found!");
        return;
    }
    voice->Stop();
}

void AudioManager::SetClipSet(const std::string& map) {
    if (map == clipSet_) return;
    clipSet_ = map;
    for (Sound& s : sounds) {
        engine::AudioSource* voice = s.source.get();
        if (!voice) continue;
        const std::string& clip = s.ClipFor(map);
        // Only a voice whose clip really changes is touched. Going from no map to City, a theme
        // with a City clip restarts with it, while a sound without one plays on unbroken.
        if (voice->clip == clip) continue;
        const bool playing = voice->isPlaying();
        voice->clip = clip;
        if (playing) voice->Play();
    }
}

// Relies on AudioGroup numbering its groups as AudioChannel does. It does not consult
// audioMixerGroups, so rerouting a channel's voices there does not move its volume control.
engine::AudioGroup AudioManager::GroupOf(AudioChannel channel) { return static_cast<engine::AudioGroup>(channel); }

void AudioManager::SetVolume(AudioChannel channel, float volume) {
    if (audioMixer) audioMixer->SetVolume(GroupOf(channel), volume);
}

float AudioManager::GetVolume(AudioChannel channel) const {
    // Without a mixer this reads as 0 dB, which is full level and not silence.
    return audioMixer ? audioMixer->Volume(GroupOf(channel)) : 0.0f;
}

void AudioManager::SetMasterVolume(float volume) { SetVolume(MASTER, volume); }
void AudioManager::SetMusicVolume(float volume) { SetVolume(MUSIC, volume); }
void AudioManager::SetSFXVolume(float volume) { SetVolume(SFX, volume); }
float AudioManager::GetMasterVolume() const { return GetVolume(MASTER); }
float AudioManager::GetMusicVolume() const { return GetVolume(MUSIC); }
float AudioManager::GetSFXVolume() const { return GetVolume(SFX); }

bool AudioManager::IsMuted(AudioChannel channel) const {
    // Rejects a value cast from outside 0 to 2 before it can be turned into a mixer group.
    if (channel < MASTER || channel > SFX) return false;
    return audioMixer && audioMixer->IsMuted(GroupOf(channel));
}
