#include "platform/audio/Audio.h"

#include "platform/audio/detail/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace engine {

namespace {
constexpr std::array<const char*, 3> kGroupNames{"Master", "Music", "SFX"};
constexpr std::array<const char*, 3> kParameterNames{AudioMixer::kMasterVolume, AudioMixer::kMusicVolume,
                                                     AudioMixer::kSFXVolume};

AudioSystem* SystemOf(Engine& engine) { return engine.GetSystem<AudioSystem>(); }
}  // namespace

std::span<const char* const> EnumNames(AudioGroup) { return kGroupNames; }

// ---------------------------------------------------------------- mixer

bool AudioMixer::SetFloat(std::string_view name, float db) {
    for (size_t i = 0; i < kParameterNames.size(); ++i)
        if (name == kParameterNames[i]) {
            db_[i] = db;
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (size_t i = 0; i < kParameterNames.size(); ++i)
        if (name == kParameterNames[i]) {
            value = db_[i];
            return true;
        }
    return false;
}

bool AudioMixer::SetVolume(AudioGroup group, float db) {
    if (!std::isfinite(db)) {
        Log::Warningf("Audio: {} cannot be set to {}", ParameterName(group), db);
        return false;
    }
    db = Floored(db);
    db_[static_cast<size_t>(group)] = db;
    if (settings_) settings_->SetFloat(ParameterName(group), db);
    return true;
}

void AudioMixer::RestoreVolumes() {
    if (!settings_) return;
    for (size_t i = 0; i < db_.size(); ++i) {
        const float db = settings_->GetFloat(kParameterNames[i], 0.0f);
        db_[i] = std::isfinite(db) ? Floored(db) : 0.0f;
    }
}

void AudioMixer::SetMuteFloor(float db) {
    muteFloor_ = std::isfinite(db) ? std::max(db, kSilenceDb) : kSilenceDb;
    for (float& level : db_) level = Floored(level);
}

float AudioMixer::DecibelsToGain(float db) {
    if (!(db > kSilenceDb)) return 0.0f;  // NaN is silence too
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::GroupGain(AudioGroup group) const {
    float master = DecibelsToGain(db_[0]);
    if (group == AudioGroup::Master) return master;
    return DecibelsToGain(db_[static_cast<int>(group)]) * master;
}

const char* AudioMixer::ParameterName(AudioGroup group) { return kParameterNames[static_cast<size_t>(group)]; }

// ---------------------------------------------------------------- voices

AudioSource::AudioSource(const AudioSource& other) : Component(other), AudioSourceDef(other) {}

AudioSource::~AudioSource() = default;

void AudioSource::Reflect(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "volume", volume);
    Field(v, "pitch", pitch);
    Field(v, "loop", loop);
    Field(v, "outputAudioMixerGroup", outputAudioMixerGroup);
    Field(v, "playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (auto* audio = SystemOf(engine())) audio->Forget(*this);
    playing_ = false;
}

void AudioSource::Play() {
    auto* audio = SystemOf(engine());
    if (!audio) {
        if (!failed_) Log::Warningf("AudioSource {}: the engine has no audio system", gameObject().name);
        failed_ = true;
        return;
    }
    audio->StartVoice(*this);
}

void AudioSource::Preload() {
    auto* audio = SystemOf(engine());
    if (!audio || clip.empty()) return;
    data_ = audio->LoadClip(clip, pitch, outputAudioMixerGroup == AudioGroup::Music);
    loadedClip_ = clip;
    loadedPitch_ = pitch;
}

void AudioSource::Stop() {
    if (!playing_) return;
    if (auto* audio = SystemOf(engine())) audio->StopVoice(*this);
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (!playing_) return;
    if (auto* audio = SystemOf(engine())) audio->ApplyGain(*this);
}

float AudioSource::EffectiveGain() const {
    auto* audio = SystemOf(engine());
    float group = audio ? audio->mixer().GroupGain(outputAudioMixerGroup) : 1.0f;
    return std::clamp(volume, 0.0f, 1.0f) * group;
}

// ---------------------------------------------------------------- system

// The device's opening on its own thread: the device (or none) and what to log about it, handed
// over once `done` is set.
struct AudioSystem::Opening {
    std::vector<std::string> warnings;
    std::unique_ptr<detail::AudioDevice> device;
    std::atomic<bool> done{false};
    std::thread thread;
};

AudioSystem::AudioSystem(Engine& engine, bool headless)
    : engine_(engine), mixer_(&engine.settings()), headless_(headless) {
    deviceSettled_ = headless;
    // The levels a player left are there before any sound plays.
    mixer_.RestoreVolumes();
    for (size_t i = 0; i < pushedDb_.size(); ++i) pushedDb_[i] = mixer_.Volume(static_cast<AudioGroup>(i));
    // SDL picks its sample converters the first time it builds one; building one here means the
    // threads that decode clips or open the device never race to pick them.
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, 22050, detail::kMixFormat.format,
                      static_cast<Uint8>(detail::kMixFormat.channels), detail::kMixFormat.rate);
}

AudioSystem::~AudioSystem() {
    // The thread ends before any other part of SDL stops (the Renderer's go after this system).
    if (opening_) {
        opening_->thread.join();
        device_ = std::move(opening_->device);
        opening_.reset();
    }
    // Chunks and streams must go before the device closes.
    channelTails_.clear();
    streamOwner_.reset();
    for (auto& r : voices_)
        if (auto* s = r.get()) s->data_.reset();
    clips_.clear();
    device_.reset();
}

void AudioSystem::OpenDeviceInBackground(std::function<bool()> gate) {
    if (deviceSettled_ || opening_) return;
    opening_ = std::make_unique<Opening>();
    Opening* o = opening_.get();
    o->thread = std::thread([o, gate = std::move(gate)] {
        if (!gate || gate())
            o->device = detail::AudioDevice::Open(o->warnings);
        else
            o->warnings.push_back("No audio device (none was opened); sounds keep their state only");
        // SDL frees its per-thread state (the error text) by itself only for threads it made.
        SDL_TLSCleanup();
        o->done.store(true, std::memory_order_release);
    });
}

void AudioSystem::Settle(bool wait) {
    if (deviceSettled_) return;
    std::vector<std::string> warnings;
    if (opening_) {
        if (!wait && !opening_->done.load(std::memory_order_acquire)) return;
        opening_->thread.join();
        warnings = std::move(opening_->warnings);
        device_ = std::move(opening_->device);
        opening_.reset();
    } else {
        // Nothing started the opening: the device opens here, at its first use.
        device_ = detail::AudioDevice::Open(warnings);
    }
    deviceSettled_ = true;
    for (const auto& w : warnings) Log::Warning(w);
    if (!device_) return;
    // No sound card is no fault of the game's: one line says so, and play goes on silent.
    if (!device_->silentBecause().empty())
        Log::Infof("Audio: no sound card ({}): playing silently, {} Hz through the \"{}\" driver",
                   device_->silentBecause(), device_->format().rate, device_->driver());
    else
        Log::Infof("Audio: {} Hz through the \"{}\" driver", device_->format().rate, device_->driver());
    TakeIn();
}

void AudioSystem::TakeIn() {
    std::string why;
    for (auto& [key, data] : clips_)
        if (data && !detail::AttachToDevice(*data, why))
            Log::Errorf("Audio clip \"{}\": the device refused {}: {}", key.first, data->file, why);
    for (auto& r : voices_) {
        AudioSource* s = r.get();
        if (!s || !s->playing_ || !s->data_) continue;
        if (s->data_->streamed) {
            if (streamOwner_.get() != s) continue;
            PushGain(*s);
            device_->PlayMusic(s->data_->music, s->loop, s->position_);
            continue;
        }
        AssignChannel(*s);
        PushGain(*s);
        if (s->loop || s->position_ <= 0.0) {
            // A chunk loops only whole: a looping effect starts again from its beginning.
            s->position_ = 0.0;
            device_->Play(s->channel_, s->data_->chunk, s->loop);
            continue;
        }
        auto tail = detail::MakeTail(s->data_, s->position_);
        device_->Play(s->channel_, tail ? tail->chunk : nullptr, false);
        channelTails_[static_cast<size_t>(s->channel_)] = std::move(tail);
    }
}

bool AudioSystem::HasDevice() {
    Settle(true);
    return device_ != nullptr;
}

bool AudioSystem::IsSounding(const AudioSource& source) const {
    if (!device_ || !source.playing_) return false;
    if (streamOwner_.get() == &source) return device_->MusicPlaying();
    return source.channel_ >= 0 && device_->Playing(source.channel_);
}

namespace {
bool EndsWith(const std::string& s, const char* end) {
    const size_t n = std::char_traits<char>::length(end);
    return s.size() > n && s.compare(s.size() - n, n, end) == 0;
}
}  // namespace

std::string AudioSystem::ClipPath(const EngineConfig& config, const std::string& clip) {
    bool isFile = EndsWith(clip, ".wav") || EndsWith(clip, ".ogg");
    if (isFile) return clip.front() == '/' ? clip : JoinPath(config.contentDir, clip);
    const std::string folder = JoinPath(config.generatedDir, "sounds");
    const std::string ogg = JoinPath(folder, clip + ".ogg");
    if (FileExists(ogg)) return ogg;
    return JoinPath(folder, clip + ".wav");
}

double AudioSystem::Length(const detail::AudioClipData& data) { return data.Seconds(); }

// A clip to decode into memory: what it is, and what decoding it gave. Decoding touches nothing
// but the job, so jobs run on any thread.
struct AudioSystem::DecodeJob {
    DecodeJob(std::string clip, std::string file, float pitch, bool ogg, bool decode)
        : clip(std::move(clip)), file(std::move(file)), pitch(pitch), ogg(ogg), decode(decode) {}
    std::string clip, file;
    float pitch;
    bool ogg;
    bool decode;  // Ogg Vorbis: the samples, not only the length (headless)
    std::shared_ptr<detail::AudioClipData> data = std::make_shared<detail::AudioClipData>();
    std::string why;
    bool loaded = false;
    void Run() {
        loaded = ogg ? detail::LoadOgg(file, pitch, detail::kMixFormat, decode, *data, why)
                     : detail::LoadWav(file, pitch, detail::kMixFormat, *data, why);
    }
};

std::shared_ptr<detail::AudioClipData> AudioSystem::Store(const ClipKey& key, DecodeJob& job) {
    if (!job.loaded) {
        Log::Errorf("Audio clip \"{}\": cannot load {}: {}", job.clip, job.file, job.why);
        clips_[key] = nullptr;  // reported once
        return nullptr;
    }
    // The device's chunk now when it is here; else when it arrives.
    if (device_ && !detail::AttachToDevice(*job.data, job.why))
        Log::Errorf("Audio clip \"{}\": the device refused it: {}", job.clip, job.why);
    clips_[key] = job.data;
    return job.data;
}

std::shared_ptr<detail::AudioClipData> AudioSystem::LoadClip(const std::string& clip, float pitch, bool stream) {
    // No waiting for the device: a clip decodes into the mixer's fixed format.
    pitch = std::clamp(pitch, 0.1f, 3.0f);
    std::string file = ClipPath(engine_.config(), clip);
    const bool ogg = EndsWith(file, ".ogg");
    // A streamed clip and the same clip decoded are two entries of the cache.
    ClipKey key{ogg && !stream ? clip + "#decoded" : clip, pitch};
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (ogg && stream) {
        // Streamed: one open stream serves every pitch (SDL_mixer cannot change a stream's).
        auto data = std::make_shared<detail::AudioClipData>();
        std::string why;
        if (!detail::OpenStream(file, device_ != nullptr, *data, why)) {
            Log::Errorf("Audio clip \"{}\": cannot open {}: {}", clip, file, why);
            clips_[key] = nullptr;
            return nullptr;
        }
        if (pitch != 1.0f) Log::Warningf("Audio clip \"{}\" is streamed and plays at its own pitch", clip);
        clips_[key] = data;
        return data;
    }
    DecodeJob job{clip, std::move(file), pitch, ogg, !headless_};
    job.Run();
    return Store(key, job);
}

void AudioSystem::PreloadClips(const std::vector<ClipRequest>& requests) {
    std::vector<std::pair<ClipKey, DecodeJob>> jobs;
    for (const ClipRequest& r : requests) {
        const float pitch = std::clamp(r.pitch, 0.1f, 3.0f);
        std::string file = ClipPath(engine_.config(), r.clip);
        const bool ogg = EndsWith(file, ".ogg");
        if (ogg && r.stream) {
            LoadClip(r.clip, pitch, true);  // reads only the file's ends
            continue;
        }
        ClipKey key{ogg ? r.clip + "#decoded" : r.clip, pitch};
        if (clips_.contains(key) ||
            std::any_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.first == key; }))
            continue;
        jobs.emplace_back(std::move(key), DecodeJob{r.clip, std::move(file), pitch, ogg, !headless_});
    }
    // Each file has a decoder of its own; the threads share only the counter of the next job.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) jobs[i].second.Run();
    };
    const size_t threads =
        std::min<size_t>({jobs.size(), kDecodeThreads, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&work] {
            work();
            SDL_TLSCleanup();  // SDL frees its per-thread state by itself only for threads it made
        });
    work();
    for (auto& h : helpers) h.join();
    for (auto& [key, job] : jobs) Store(key, job);
}

void AudioSystem::StartVoice(AudioSource& source) {
    detail::AudioDevice* device = device_.get();
    if (!source.data_ || source.loadedClip_ != source.clip || source.loadedPitch_ != source.pitch) {
        source.data_ = LoadClip(source.clip, source.pitch, source.outputAudioMixerGroup == AudioGroup::Music);
        source.loadedClip_ = source.clip;
        source.loadedPitch_ = source.pitch;
    }
    if (!source.data_) {
        source.playing_ = false;
        return;
    }
    if (std::find(voices_.begin(), voices_.end(), &source) == voices_.end()) voices_.push_back(&source);
    source.playing_ = true;
    source.position_ = 0.0;
    if (source.data_->streamed) {
        // The device has one music stream: a voice that streamed before this one stops.
        if (AudioSource* other = streamOwner_.get(); other && other != &source) {
            other->playing_ = false;
            other->position_ = 0.0;
        }
        streamOwner_ = &source;
        if (device) {
            PushGain(source);
            device->PlayMusic(source.data_->music, source.loop);
        }
        return;
    }
    if (device) {
        AssignChannel(source);
        DropTail(source.channel_);
        PushGain(source);
        device->Play(source.channel_, source.data_->chunk, source.loop);
    }
}

void AudioSystem::AssignChannel(AudioSource& source) {
    if (source.channel_ >= 0) return;
    auto freeSlot =
        std::find_if(channelOwners_.begin(), channelOwners_.end(), [](const Ref<AudioSource>& r) { return !r; });
    if (freeSlot == channelOwners_.end()) {
        channelOwners_.push_back(&source);
        channelTails_.emplace_back();
        source.channel_ = static_cast<int>(channelOwners_.size()) - 1;
    } else {
        *freeSlot = &source;
        source.channel_ = static_cast<int>(freeSlot - channelOwners_.begin());
    }
    device_->EnsureChannels(static_cast<int>(channelOwners_.size()));
}

void AudioSystem::DropTail(int channel) {
    if (channel >= 0 && channel < static_cast<int>(channelTails_.size()))
        channelTails_[static_cast<size_t>(channel)].reset();
}

void AudioSystem::StopVoice(AudioSource& source) {
    detail::AudioDevice* device = device_.get();
    if (streamOwner_.get() == &source) {
        if (device) device->HaltMusic();
        streamOwner_.reset();
    }
    if (device && source.channel_ >= 0) device->Halt(source.channel_);
    DropTail(source.channel_);
}

void AudioSystem::Forget(AudioSource& source) {
    StopVoice(source);
    if (source.channel_ >= 0 && source.channel_ < static_cast<int>(channelOwners_.size()))
        channelOwners_[static_cast<size_t>(source.channel_)].reset();
    source.channel_ = -1;
    std::erase_if(voices_, [&](const Ref<AudioSource>& r) { return r.get() == &source || !r; });
}

void AudioSystem::ApplyGain(AudioSource& source) {
    if (device_ && (streamOwner_.get() == &source || source.channel_ >= 0)) PushGain(source);
}

void AudioSystem::PushGain(AudioSource& source) {
    ++deviceGainSets_;
    if (streamOwner_.get() == &source)
        device_->SetMusicGain(source.EffectiveGain());
    else
        device_->SetGain(source.channel_, source.EffectiveGain());
}

void AudioSystem::PushChangedGains() {
    std::array<bool, 3> moved{};
    bool any = false;
    for (size_t i = 0; i < moved.size(); ++i) {
        const float db = mixer_.Volume(static_cast<AudioGroup>(i));
        moved[i] = !(db == pushedDb_[i]);
        any = any || moved[i];
        pushedDb_[i] = db;
    }
    if (!any || !device_) return;
    // Master's gain reaches every voice; another group's only its own.
    const bool master = moved[static_cast<size_t>(AudioGroup::Master)];
    for (auto& r : voices_) {
        AudioSource* s = r.get();
        if (!s || !s->playing_) continue;
        if (master || moved[static_cast<size_t>(s->outputAudioMixerGroup)]) ApplyGain(*s);
    }
}

void AudioSystem::LateUpdate() {
    // Voices run on real time: a paused game still hears its menu sounds end.
    double dt = engine_.time().unscaledDeltaTime;
    for (auto& r : voices_) {
        AudioSource* s = r.get();
        if (!s || !s->playing_ || !s->data_) continue;
        double length = s->data_->Seconds();
        s->position_ += dt;
        if (s->position_ >= length) {
            if (s->loop && length > 0.0) {
                s->position_ = std::fmod(s->position_, length);
            } else {
                s->playing_ = false;
                s->position_ = 0.0;
            }
        }
    }
    std::erase_if(voices_, [](const Ref<AudioSource>& r) { return !r; });
    PushChangedGains();
    // After the voices moved on: those still playing start on the device where they are now.
    Settle(false);
}

}  // namespace engine
