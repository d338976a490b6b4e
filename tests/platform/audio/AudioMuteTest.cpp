// Silence at the mixer is silence on the sound device: a group at -80 dB plays its voices at
// volume 0 on their channels (and the streamed music at 0), where -40 dB still plays at 1 of 128
// and 0 dB at full volume.
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using engine::AudioGroup;
using engine::AudioSource;
using engine::AudioSystem;

// A mono 16-bit WAV of SECONDS of a quiet tone at 22050 Hz.
void WriteWav(const std::string& file, double seconds) {
    constexpr uint32_t kRate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))));
}

TEST(AudioMuteTest, AGroupAtSilenceIsSilentOnTheDevice) {
    testing_support::TempDir dir;
    WriteWav(dir.File("hum.wav"), 1.0);
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    auto* audio = e->AddSystem(std::make_unique<AudioSystem>(*e, false));
    ASSERT_TRUE(audio->HasDevice());
    engine::GameObject* voices = e->CreateObject("Voices");
    auto* hum = voices->AddComponent<AudioSource>();
    hum->clip = dir.File("hum.wav");
    hum->loop = true;
    hum->outputAudioMixerGroup = AudioGroup::SFX;
    auto* theme = voices->AddComponent<AudioSource>();
    theme->clip = "Theme1";  // streamed
    theme->loop = true;
    theme->outputAudioMixerGroup = AudioGroup::Music;
    hum->Play();
    theme->Play();
    e->RunFrames(1);
    ASSERT_TRUE(audio->IsSounding(*hum));
    ASSERT_TRUE(audio->IsSounding(*theme));

    const struct {
        float db;
        int volume;  ///< of MIX_MAX_VOLUME (128)
    } cases[] = {{0, MIX_MAX_VOLUME}, {-40, 1}, {-80, 0}, {-35, 2}};
    for (const auto& c : cases) {
        audio->mixer().SetFloat("SFXVolume", c.db);
        audio->mixer().SetFloat("MusicVolume", c.db);
        e->RunFrames(1);  // the voices take the mixer's gains each frame
        int playing = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (!Mix_Playing(channel)) continue;
            ++playing;
            EXPECT_EQ(Mix_Volume(channel, -1), c.volume) << c.db << " dB, channel " << channel;
        }
        EXPECT_EQ(playing, 1) << c.db << " dB: the effect plays on one channel";
        EXPECT_EQ(Mix_VolumeMusic(-1), c.volume) << c.db << " dB, the music";
    }
}

}  // namespace

namespace {

// The device hears of a level when it changes: one gain for each voice the change reaches, at the
// end of the frame it was made in, and nothing on the frames in between.
TEST(AudioMuteTest, ALevelReachesTheDeviceOnceWhenItChangesAndNothingIsPushedOtherwise) {
    testing_support::TempDir dir;
    WriteWav(dir.File("hum.wav"), 1.0);
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    auto* audio = e->AddSystem(std::make_unique<AudioSystem>(*e, false));
    ASSERT_TRUE(audio->HasDevice());
    engine::GameObject* voices = e->CreateObject("Voices");
    auto* hum = voices->AddComponent<AudioSource>();
    hum->clip = dir.File("hum.wav");
    hum->loop = true;
    hum->outputAudioMixerGroup = AudioGroup::SFX;
    auto* theme = voices->AddComponent<AudioSource>();
    theme->clip = "Theme1";  // streamed
    theme->loop = true;
    theme->outputAudioMixerGroup = AudioGroup::Music;
    hum->Play();
    theme->Play();
    e->RunFrames(1);
    auto humVolume = [&] {
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) return Mix_Volume(channel, -1);
        return -1;
    };
    ASSERT_EQ(humVolume(), MIX_MAX_VOLUME);
    engine::AudioMixer& mixer = audio->mixer();
    const long long start = audio->DeviceGainSets();

    e->RunFrames(60);
    EXPECT_EQ(audio->DeviceGainSets(), start) << "a second without a change pushes nothing";

    ASSERT_TRUE(mixer.SetVolume(AudioGroup::SFX, -20));
    e->RunFrames(1);
    EXPECT_EQ(audio->DeviceGainSets(), start + 1) << "the effect's channel, and not the music";
    EXPECT_EQ(humVolume(), 13) << "-20 dB: a tenth of 128";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    e->RunFrames(60);
    EXPECT_EQ(audio->DeviceGainSets(), start + 1);

    // Two changes in one frame, one of them Master's: each voice once.
    ASSERT_TRUE(mixer.SetVolume(AudioGroup::Music, -6.0206f));
    ASSERT_TRUE(mixer.SetVolume(AudioGroup::Master, -6.0206f));
    e->RunFrames(1);
    EXPECT_EQ(audio->DeviceGainSets(), start + 3);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "a half of a half";
    EXPECT_EQ(humVolume(), 6) << "a tenth of a half";

    ASSERT_TRUE(mixer.SetVolume(AudioGroup::Master, -6.0206f));  // the level it has
    e->RunFrames(5);
    EXPECT_EQ(audio->DeviceGainSets(), start + 3) << "the same level again is no change";

    // A voice's own volume reaches its channel at once.
    hum->SetVolume(0.0f);
    EXPECT_EQ(humVolume(), 0);
    EXPECT_EQ(audio->DeviceGainSets(), start + 4);
}

}  // namespace
