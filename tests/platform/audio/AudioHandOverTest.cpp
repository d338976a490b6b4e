// The sound device opens on a thread of its own and nothing waits for it: clips load and voices
// play (as state) before it exists, and once it is taken in the voices still playing sound on it.
// The opening is held at its start by a gate the test opens, so no test waits on a clock.
#include "platform/audio/Audio.h"
#include "platform/audio/detail/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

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

// An engine whose audio (not headless) opens its device on its thread, held at the gate until
// Open(true) lets it open, or Open(false) has it find no device at all.
class LateDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.systems = false;
        e = testing_support::MakeEngine(o);
        audio = e->AddSystem(std::make_unique<AudioSystem>(*e, false));
        audio->OpenDeviceInBackground([future = gate.get_future().share()] { return future.get(); });
        voices = e->CreateObject("Voices");
    }

    ~LateDeviceTest() override { Open(false); }  // never leaves the thread held

    // Lets the opening go on and waits for its end.
    void Open(bool device) {
        if (!released) gate.set_value(device);
        released = true;
    }

    AudioSource* Voice(const std::string& clip, bool loop = false, AudioGroup group = AudioGroup::SFX) {
        auto* v = voices->AddComponent<AudioSource>();
        v->clip = clip;
        v->loop = loop;
        v->outputAudioMixerGroup = group;
        return v;
    }

    testing_support::TempDir dir;
    std::promise<bool> gate;
    bool released = false;
    std::unique_ptr<engine::Engine> e;
    AudioSystem* audio = nullptr;
    engine::GameObject* voices = nullptr;
};

TEST_F(LateDeviceTest, VoicesPlayBeforeTheDeviceAndTheOnesStillPlayingSoundOnItOnceItArrives) {
    WriteWav(dir.File("long.wav"), 10.0);
    WriteWav(dir.File("short.wav"), 0.1);
    AudioSource* effect = Voice(dir.File("long.wav"));
    AudioSource* hum = Voice(dir.File("short.wav"), true);
    AudioSource* theme = Voice("Theme1", true, AudioGroup::Music);  // streamed
    AudioSource* ended = Voice(dir.File("short.wav"));
    AudioSource* stopped = Voice(dir.File("long.wav"));
    for (AudioSource* v : {effect, hum, theme, ended, stopped}) v->Play();
    stopped->Stop();
    e->RunFrames(30);  // half a second; the device is still held

    EXPECT_FALSE(audio->DeviceSettled()) << "the frames went on without the device";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(effect->Position(), 0.5, 0.02);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_FALSE(ended->isPlaying()) << "ran out before the device came";
    EXPECT_FALSE(stopped->isPlaying());
    for (AudioSource* v : {effect, hum, theme}) EXPECT_FALSE(audio->IsSounding(*v));

    engine::LogCapture log;
    Open(true);
    ASSERT_TRUE(audio->HasDevice());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "through the \"dummy\" driver"));
    EXPECT_TRUE(audio->IsSounding(*effect));
    EXPECT_NEAR(effect->Position(), 0.5, 0.02) << "it joins in where it is";
    EXPECT_TRUE(audio->IsSounding(*hum));
    EXPECT_EQ(hum->Position(), 0.0f) << "a looping effect starts again from its beginning, as heard";
    EXPECT_TRUE(audio->IsSounding(*theme));
    EXPECT_FALSE(audio->IsSounding(*ended));
    EXPECT_FALSE(audio->IsSounding(*stopped)) << "a voice stopped before the device never sounds";

    // From now on the voices run on the device as they would have from the start.
    e->RunFrames(6);
    EXPECT_NEAR(effect->Position(), 0.6, 0.02) << "not started again";
    EXPECT_TRUE(audio->IsSounding(*effect));
    effect->Stop();
    EXPECT_FALSE(audio->IsSounding(*effect));
    stopped->Play();
    EXPECT_TRUE(audio->IsSounding(*stopped));
    theme->Stop();
    EXPECT_FALSE(audio->IsSounding(*theme));
}

// An Ogg Vorbis effect decodes whole with no device: the mixer's format, the file's length
// shortened (or stretched) by its pitch, and real samples rather than a silent placeholder.
TEST_F(LateDeviceTest, AnOggEffectDecodesWithoutADeviceInTheMixersFormat) {
    double seconds = 0.0;
    std::string why;
    const std::string file = AudioSystem::ClipPath(e->config(), "Explosion");
    ASSERT_TRUE(file.ends_with(".ogg"));
    ASSERT_TRUE(engine::detail::OggVorbisSeconds(file, seconds, why)) << why;
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        auto clip = audio->LoadClip("Explosion", pitch, false);
        ASSERT_NE(clip, nullptr) << pitch;
        EXPECT_FALSE(clip->streamed);
        EXPECT_EQ(clip->format.rate, engine::detail::kMixFormat.rate);
        EXPECT_EQ(clip->format.format, engine::detail::kMixFormat.format);
        EXPECT_EQ(clip->format.channels, engine::detail::kMixFormat.channels);
        EXPECT_EQ(clip->bytes.size() % static_cast<size_t>(clip->format.BytesPerFrame()), 0u);
        EXPECT_NEAR(AudioSystem::Length(*clip), seconds / pitch, 0.01) << pitch;
        bool sound = false;
        for (Uint8 b : clip->bytes) sound = sound || b != 0;
        EXPECT_TRUE(sound) << pitch;
        // The conversion's scratch room is not kept with the clip (it is several times the clip).
        EXPECT_LE(clip->bytes.capacity(), clip->bytes.size() + clip->bytes.size() / 16) << pitch;
        EXPECT_EQ(clip->chunk, nullptr) << "no chunk before the device";
    }
    Open(true);
    ASSERT_TRUE(audio->HasDevice());
    EXPECT_NE(audio->LoadClip("Explosion", 1.0f, false)->chunk, nullptr) << "the device takes the clip in";
}

// A scene's clips decode side by side before the device: each once, the same samples as one
// decoder alone gives, and a broken file reported once, naming it.
TEST_F(LateDeviceTest, PreloadedClipsDecodeSideBySideAsOneByOne) {
    WriteWav(dir.File("blip.wav"), 0.3);
    {
        std::ofstream broken(dir.File("broken.ogg"), std::ios::binary);
        broken << "OggS but nothing of a Vorbis stream";
    }
    const std::vector<AudioSystem::ClipRequest> requests = {{"Explosion", 1.0f, false},
                                                            {"Coin", 2.0f, false},
                                                            {dir.File("blip.wav"), 1.5f, false},
                                                            {"Explosion", 1.0f, false},
                                                            {dir.File("broken.ogg"), 1.0f, false},
                                                            {"Theme1", 1.0f, true},
                                                            {"BigExplosion", 0.8f, false}};
    engine::LogCapture log;
    audio->PreloadClips(requests);
    for (const auto& r : requests) {
        if (r.clip.ends_with("broken.ogg")) continue;
        auto clip = audio->LoadClip(r.clip, r.pitch, r.stream);
        ASSERT_NE(clip, nullptr) << r.clip;
        EXPECT_EQ(clip, audio->LoadClip(r.clip, r.pitch, r.stream)) << r.clip << ": loaded once";
        if (r.stream) {
            EXPECT_TRUE(clip->streamed);
            continue;
        }
        engine::detail::AudioClipData alone;
        std::string why;
        const std::string file = AudioSystem::ClipPath(e->config(), r.clip);
        ASSERT_TRUE(file.ends_with(".ogg")
                        ? engine::detail::LoadOgg(file, r.pitch, engine::detail::kMixFormat, true, alone, why)
                        : engine::detail::LoadWav(file, r.pitch, engine::detail::kMixFormat, alone, why))
            << why;
        EXPECT_TRUE(clip->bytes == alone.bytes) << r.clip;
    }
    EXPECT_EQ(audio->LoadClip(dir.File("broken.ogg"), 1.0f, false), nullptr);
    int reports = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("broken.ogg") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

// With no device at all the game goes on: voices keep their state, and nothing sounds.
TEST_F(LateDeviceTest, NoDeviceAtAllLeavesTheVoicesTheirState) {
    WriteWav(dir.File("short.wav"), 0.25);
    AudioSource* once = Voice(dir.File("short.wav"));
    AudioSource* looped = Voice(dir.File("short.wav"), true);
    AudioSource* theme = Voice("Theme1", false, AudioGroup::Music);
    once->Play();
    looped->Play();
    engine::LogCapture log;
    Open(false);
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No audio device"));
    theme->Play();
    e->RunFrames(24);  // 0.4 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->Position(), 0.15, 0.02);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_NEAR(theme->Position(), 0.4, 0.02);
    for (AudioSource* v : {once, looped, theme}) EXPECT_FALSE(audio->IsSounding(*v));
}

// The default driver failing (no sound card behind it) falls back to SDL's silent driver on the
// opening's own thread; where a card answers it plays on that.
TEST(AudioFallbackTest, ADefaultDriverWithNoCardFallsBackToTheSilentOne) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    auto* audio = e->AddSystem(std::make_unique<AudioSystem>(*e, false));
    engine::LogCapture log;
    audio->OpenDeviceInBackground();
    const bool device = audio->HasDevice();
    if (before)
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (!device && log.Contains(engine::LogLevel::Warning, "Even the silent audio driver failed"))
        GTEST_SKIP() << "SDL here has neither ALSA nor its dummy driver";
    ASSERT_TRUE(device);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "no sound card"),
              log.Contains(engine::LogLevel::Info, "through the \"dummy\" driver"));
    int audioLines = 0;
    for (const auto& line : log.Lines()) audioLines += line.text.rfind("Audio: ", 0) == 0;
    EXPECT_EQ(audioLines, 1) << "one line tells how the sound plays";
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "through the \"dummy\" driver") ||
                log.Contains(engine::LogLevel::Info, "through the \"alsa\" driver"));
}

}  // namespace
