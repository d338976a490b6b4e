// The sound catalogue: play, restart, stop, names not found, the decibel rule and stored volumes.
#include "audio/AudioManager.h"
#include "audio/AudioRegistration.h"
#include "platform/audio/Audio.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

using engine::AudioGroup;
using engine::AudioMixer;
using engine::LogCapture;
using engine::LogLevel;

// A mono 16-bit WAV of SECONDS of a quiet tone at RATE Hz.
void WriteWav(const std::string& file, double seconds, int rate = 22050) {
    // The header sizes depend on this count: 0.5 s at 22050 Hz gives 11025 frames, and at 2 bytes
    // for a mono 16-bit frame 22050 bytes of data.
    auto frames = static_cast<uint32_t>(seconds * rate);
    uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write a number's bytes as they lie in memory, which is the little-endian order
    // a WAV file needs when the tests run on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what comes after this field: 36 bytes of header and then the samples,
    // so 22086 for the half-second clip.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the rate, the bytes per second, 2 bytes
    // a frame and 16 bits a sample. The fields depend on one another, so a second channel or
    // another sample width would change several of them and dataBytes too.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The tone swings between -1000 and 1000. It goes through int16_t first because converting a
    // negative double straight to an unsigned type is undefined, while int16_t to uint16_t keeps
    // the bits.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.05))));
}

// The clips are written by the tests with known lengths, so the timing can be counted in frames.
// The engine made for the tests runs 60 frames a second of game time: 30 frames move a voice on by
// 0.5 s.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWav(dir.File("long.wav"), 2.0);
        WriteWav(dir.File("short.wav"), 0.5);
    }

    // A manager with Theme1 (a 2 s looping music clip), Jump (0.5 s effect) and HighJump (the
    // same clip at pitch 2), spawned in E and run for one frame (its first-frame hook).
    AudioManager* Spawn(engine::Engine& e) {
        // The sounds stand in the component itself, and the clips are given as full paths because
        // they lie in the test's own directory. The raw string is broken off and joined again
        // around each path.
        std::string json = R"({"version": 1, "root": {"name": "Audio", "components": [
            {"type": "AudioManager", "catalogue": "", "sounds": [
              {"name": "Theme1", "clip": ")" +
                           dir.File("long.wav") + R"(", "audioChannel": "MUSIC",
               "volume": 0.5, "pitch": 1.0, "loop": true},
              {"name": "Jump", "clip": ")" +
                           dir.File("short.wav") + R"(", "audioChannel": "SFX",
               "volume": 0.8, "pitch": 1.0, "loop": false},
              {"name": "HighJump", "clip": ")" +
                           dir.File("short.wav") + R"(", "audioChannel": "SFX",
               "volume": 1.0, "pitch": 2.0, "loop": false}]}]}})";
        tmpl = testing_support::MakeTemplate(e, json);
        e.Spawn(tmpl.get());
        e.RunFrames(1);
        return e.FindObjectOfType<AudioManager>();
    }

    // Finds an entry by its exact name and gives null when there is none.
    static engine::AudioSource* Voice(AudioManager& m, const std::string& name) {
        for (auto& s : m.sounds)
            if (s.name == name) return s.source.get();
        return nullptr;
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ObjectTemplate> tmpl;
};

// Decibels of the group and the master add up, which is the same as multiplying their gains: -20
// and -20 make -40 dB, and 10^(-40/20) is 0.01. -6.0206 dB is the level at which the gain is one
// half.
TEST(AudioMixerTest, GainIsVolumeTimesGroupTimesMasterInDecibels) {
    struct Case {
        float master, music, sfx;
        AudioGroup group;
        float expected;  // linear gain from the mixer
    };
    const Case cases[] = {
        {0, 0, 0, AudioGroup::Music, 1.0f},
        {0, -20, 0, AudioGroup::Music, 0.1f},
        {-20, -20, 0, AudioGroup::Music, 0.01f},
        {-6.0206f, 0, 0, AudioGroup::SFX, 0.5f},
        {0, 0, -80, AudioGroup::SFX, 0.0f},  // −80 dB is silence
        {0, 0, -79, AudioGroup::SFX, std::pow(10.0f, -79.0f / 20.0f)},
        {-80, 0, 0, AudioGroup::Music, 0.0f},  // a silent master silences every group
        {0, 0, -120, AudioGroup::SFX, 0.0f},
        {-20, -40, -40, AudioGroup::Master, 0.1f},           // a master voice hears master once
        {10, 0, 0, AudioGroup::SFX, std::pow(10.0f, 0.5f)},  // boost is allowed
    };
    for (const auto& c : cases) {
        // A new mixer for each case, so no level is carried over from the one before.
        AudioMixer m;
        ASSERT_TRUE(m.SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(m.SetFloat("MusicVolume", c.music));
        ASSERT_TRUE(m.SetFloat("SFXVolume", c.sfx));
        // At -80 dB the formula would give 0.0001 where silence has to be 0. The tolerance of
        // 0.00001 is small enough to tell the two apart, so the cut to silence is tested and not
        // hidden by rounding.
        EXPECT_NEAR(m.GroupGain(c.group), c.expected, 1e-5f)
            << "master " << c.master << " music " << c.music << " sfx " << c.sfx;
    }
}

TEST(AudioMixerTest, OnlyTheThreeParametersExist) {
    AudioMixer m;
    // Starts at 7 because a new mixer holds 0: if a refused GetFloat wrote to the variable after
    // all, the 0 would show. Names are matched with their capitals.
    float v = 7.0f;
    EXPECT_FALSE(m.SetFloat("mastervolume", -10));
    EXPECT_FALSE(m.GetFloat("Volume", v));
    EXPECT_EQ(v, 7.0f);
    EXPECT_TRUE(m.GetFloat("SFXVolume", v));
    EXPECT_EQ(v, 0.0f);
}

// The engine's mixer keeps its own levels: a level set is stored under the group's parameter name,
// read back by the next mixer, and a level at or below the mute floor is silence, stored so.
TEST(AudioMixerTest, TheMixerStoresItsLevelsUnderItsParametersAndRestoresThem) {
    engine::Settings settings;
    {
        // The first mixer ends with this block, so what is checked after it has to come from the
        // settings.
        AudioMixer m(&settings);
        ASSERT_TRUE(m.SetVolume(AudioGroup::Music, -20));
        ASSERT_TRUE(m.SetVolume(AudioGroup::SFX, -7.5f));
        // A NaN is false in every comparison with a number, so a test such as level <= floor would
        // let it through; it has to be refused on its own.
        EXPECT_FALSE(m.SetVolume(AudioGroup::Master, std::nanf("")));
        EXPECT_EQ(m.Volume(AudioGroup::Master), 0.0f) << "a level that is not a number changes nothing";
        // From here on -40 and below are muted. The two levels set earlier, -20 and -7.5, lie
        // above the floor and keep their values.
        m.SetMuteFloor(-40);
        ASSERT_TRUE(m.SetVolume(AudioGroup::Master, -40));
        EXPECT_TRUE(m.IsMuted(AudioGroup::Master));
    }
    // The default 99 is a level set nowhere in this test, so a value that was not stored shows up
    // at once.
    EXPECT_EQ(settings.GetFloat(AudioMixer::kMusicVolume, 99), -20.0f);
    EXPECT_EQ(settings.GetFloat(AudioMixer::kSFXVolume, 99), -7.5f);
    EXPECT_EQ(settings.GetFloat(AudioMixer::kMasterVolume, 99), AudioMixer::kSilenceDb) << "muted is stored as such";
    EXPECT_STREQ(AudioMixer::ParameterName(AudioGroup::Music), AudioMixer::kMusicVolume);

    // A later mixer, with a level stored at the old lowest stop: it reads as muted once the floor is set.
    settings.SetFloat(AudioMixer::kSFXVolume, -40);
    AudioMixer later(&settings);
    later.RestoreVolumes();
    EXPECT_EQ(later.Volume(AudioGroup::Music), -20.0f);
    EXPECT_EQ(later.Volume(AudioGroup::SFX), -40.0f) << "no floor yet: used as given";
    // Setting the floor also looks at the levels already held. The -40 lies on it and becomes
    // muted, the -20 lies above it and stays, and no second RestoreVolumes is needed.
    later.SetMuteFloor(-40);
    EXPECT_TRUE(later.IsMuted(AudioGroup::SFX));
    EXPECT_EQ(later.Volume(AudioGroup::Music), -20.0f);

    AudioMixer bare;  // keeps nothing
    bare.SetVolume(AudioGroup::Music, -3);
    // With no settings to read from, the restore has to leave the level alone and not put it back
    // to 0.
    bare.RestoreVolumes();
    EXPECT_EQ(bare.Volume(AudioGroup::Music), -3.0f);
}

TEST_F(AudioManagerTest, EveryEntryGetsOneVoiceRoutedToItsGroup) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(e->Get<AudioManager>(), m);
    // Three entries make three sources on the manager's own object. Jump and HighJump use the same
    // file and still get a voice each, so playing one does not cut the other off.
    EXPECT_EQ(m->gameObject().GetComponents<engine::AudioSource>().size(), 3u);
    engine::AudioSource* theme = Voice(*m, "Theme1");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->outputAudioMixerGroup, AudioGroup::Music);
    EXPECT_TRUE(theme->loop);
    EXPECT_FLOAT_EQ(theme->volume, 0.5f);
    EXPECT_EQ(Voice(*m, "Jump")->outputAudioMixerGroup, AudioGroup::SFX);

    m->SetMusicVolume(-20);
    m->SetMasterVolume(-6.0206f);
    // The entry's volume 0.5, times 0.1 for music at -20 dB, times 0.5 for the master at -6.0206
    // dB: 0.025.
    EXPECT_NEAR(theme->EffectiveGain(), 0.5f * 0.1f * 0.5f, 1e-5f);
}

TEST_F(AudioManagerTest, AVolumeThatIsNotANumberChangesNothing) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    // A level other than the default 0 comes first, so a bad value that was taken as 0, or put the
    // level back to 0, would be noticed.
    m->SetMasterVolume(-6.0f);
    // The values are passed as text through the operations, as the sliders pass theirs, so the way
    // from the word nan or inf to a number is tested as well.
    for (const char* call : {"AudioManager.SetMasterVolume(nan)", "AudioManager.SetMasterVolume(inf)",
                             "AudioManager.SetMasterVolume(-inf)"})
        e->operations().Invoke(*e, call);
    e->RunFrames(1);
    EXPECT_FLOAT_EQ(m->GetMasterVolume(), -6.0f);
    // The stored value counts as much as the current one, because the next start would restore it.
    EXPECT_FLOAT_EQ(e->settings().GetFloat("MasterVolume"), -6.0f);
}

TEST_F(AudioManagerTest, PlayRunsTheClipOnceAndALoopGoesOn) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    m->Play("Jump");
    m->Play("Theme1");
    EXPECT_TRUE(Voice(*m, "Jump")->isPlaying());
    e->RunFrames(25);  // 0.42 s
    EXPECT_TRUE(Voice(*m, "Jump")->isPlaying());
    // 31 frames since Play are 0.517 s, just past the clip's 0.5 s; the 25 before were 0.417 s,
    // still within it.
    e->RunFrames(6);  // past 0.5 s
    EXPECT_FALSE(Voice(*m, "Jump")->isPlaying());
    e->RunFrames(150);  // 3 s: the theme wrapped round
    EXPECT_TRUE(Voice(*m, "Theme1")->isPlaying());
    // 181 frames after Play a position that kept growing would be about 3. A value below the
    // clip's 2 s shows that it starts over with each round.
    EXPECT_LT(Voice(*m, "Theme1")->Position(), 2.0f);
}

TEST_F(AudioManagerTest, PlayingAgainRestartsTheOneVoice) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    m->Play("Theme1");
    e->RunFrames(30);
    // The tolerance of 0.02 s is a little more than one frame, 1/60 s, so the test does not depend
    // on whether the frame of the Play call counts.
    EXPECT_NEAR(Voice(*m, "Theme1")->Position(), 0.5f, 0.02f);
    m->Play("Theme1");
    EXPECT_EQ(Voice(*m, "Theme1")->Position(), 0.0f);
    EXPECT_TRUE(Voice(*m, "Theme1")->isPlaying());
    // The count is still three: the second Play reuses the voice and adds no source for an
    // overlapping copy.
    EXPECT_EQ(m->gameObject().GetComponents<engine::AudioSource>().size(), 3u);
}

TEST_F(AudioManagerTest, PitchTwoPlaysTheClipInHalfTheTime) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    m->Play("HighJump");
    m->Play("Jump");
    // At pitch 2 the 0.5 s clip is over after 0.25 s, or 15 frames, and at pitch 1 after 30. Frame
    // 18 lies between the two, so a pitch that was ignored or applied to both sounds would fail.
    e->RunFrames(18);  // 0.3 s: past 0.25 s
    EXPECT_FALSE(Voice(*m, "HighJump")->isPlaying());
    EXPECT_TRUE(Voice(*m, "Jump")->isPlaying());
}

TEST_F(AudioManagerTest, StopEndsAPlayingSoundAndIsQuietOnASilentOne) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    LogCapture log;
    // Stopping a silent sound is normal use and logs nothing; the warning is kept for names that
    // are not in the list.
    m->Stop("Jump");  // exists, not playing
    EXPECT_TRUE(log.Lines().empty());
    m->Play("Theme1");
    m->Stop("Theme1");
    EXPECT_FALSE(Voice(*m, "Theme1")->isPlaying());
    // Theme1 loops, so a few more frames show that the stop holds and the loop does not bring the
    // sound back.
    e->RunFrames(5);
    EXPECT_FALSE(Voice(*m, "Theme1")->isPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, UnknownNamesAreWarnedAboutAndPlayNothing) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    // Other capitals and a trailing blank are as unknown as a name that is nowhere in the list:
    // names are neither folded nor trimmed.
    const char* names[] = {"theme1", "THEME1", "Theme1 ", "Explosion", ""};
    for (const char* name : names) {
        LogCapture log;
        m->Play(name);
        m->Stop(name);
        // Two warnings, one from Play and one from Stop. The capture is new in each pass, so the
        // counts of different names do not mix.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("Sound: ") + name + " not found!"), 2) << '"' << name << '"';
    }
    for (auto& s : m->sounds) EXPECT_FALSE(s.source->isPlaying()) << s.name;
}

TEST_F(AudioManagerTest, NoStoredVolumesMeansFullLevelOnTheFirstFrame) {
    auto e = testing_support::MakeEngine();
    auto* audio = e->GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // The levels are moved to -30 before the manager exists. A new mixer already stands at 0, so
    // without this step the zeros below would prove nothing about the manager's first frame.
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume"}) audio->mixer().SetFloat(p, -30);
    AudioManager* m = Spawn(*e);
    EXPECT_EQ(m->GetMasterVolume(), 0.0f);
    EXPECT_EQ(m->GetMusicVolume(), 0.0f);
    EXPECT_EQ(m->GetSFXVolume(), 0.0f);
}

TEST_F(AudioManagerTest, AVolumeSetNowIsRestoredInALaterRun) {
    testing_support::TempDir data;
    {
        testing_support::TestEngineOptions o;
        o.dataDir = data.path();
        auto e = testing_support::MakeEngine(o);
        AudioManager* m = Spawn(*e);
        // The level goes to the mixer and the settings in the same call, so both can be checked
        // without running a frame.
        m->SetMusicVolume(-20);
        EXPECT_EQ(m->GetMusicVolume(), -20.0f);
        EXPECT_EQ(e->settings().GetFloat("MusicVolume", 99), -20.0f);
        // The level is saved to the data directory, and the first engine ends with this block
        // before a second one opens the same directory.
        e->settings().Save();
    }
    testing_support::TestEngineOptions o;
    o.dataDir = data.path();
    auto e = testing_support::MakeEngine(o);
    AudioManager* m = Spawn(*e);
    EXPECT_EQ(m->GetMusicVolume(), -20.0f);
    EXPECT_EQ(m->GetMasterVolume(), 0.0f);
    // -20 dB is a gain of 0.1. Asking the mixer shows that the restored level is in force and not
    // merely reported by the manager.
    EXPECT_NEAR(e->GetSystem<engine::AudioSystem>()->mixer().GroupGain(AudioGroup::Music), 0.1f, 1e-6f);
}

// The lowest stop of the volume sliders (-40 dB) and anything below it mute: silence at the
// mixer, stored as such; every level above it is used as given.
TEST_F(AudioManagerTest, TheLowestStopAndBelowMuteAndLevelsAboveItAreUsedAsGiven) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions o;
    o.dataDir = data.path();
    auto e = testing_support::MakeEngine(o);
    AudioManager* m = Spawn(*e);
    const AudioMixer& mixer = e->GetSystem<engine::AudioSystem>()->mixer();
    engine::AudioSource* theme = Voice(*m, "Theme1");
    ASSERT_NE(theme, nullptr);
    const struct {
        float set;
        float level;  ///< in the mixer and the stored settings
    } cases[] = {{0, 0}, {-35, -35}, {-39, -39}, {-39.5f, -39.5f}, {-40, -80}, {-55, -80}, {-80, -80}, {-120, -80}};
    for (const auto& c : cases) {
        m->SetMusicVolume(c.set);
        EXPECT_EQ(m->GetMusicVolume(), c.level) << c.set;
        EXPECT_EQ(e->settings().GetFloat("MusicVolume", 99), c.level) << c.set;
        EXPECT_EQ(m->IsMuted(AudioManager::MUSIC), c.level <= AudioMixer::kSilenceDb) << c.set;
        if (c.level <= AudioMixer::kSilenceDb) {
            // An exact 0 is expected here: the -40 dB that was set would still play at a gain of
            // 0.01 if it were used as given.
            EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 0.0f) << c.set;
            EXPECT_EQ(theme->EffectiveGain(), 0.0f) << c.set;
        } else {
            // At -35 dB, for example, the expected gain is 10^(-35/20), about 0.0178.
            EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), std::pow(10.0f, c.level / 20.0f), 1e-6f) << c.set;
        }
    }
    EXPECT_FALSE(m->IsMuted(AudioManager::MASTER));
    m->SetMasterVolume(-40);
    EXPECT_TRUE(m->IsMuted(AudioManager::MASTER));
    // The SFX level was not touched in this test and still stands at 0 dB, so the silence comes
    // from the master alone.
    EXPECT_EQ(mixer.GroupGain(AudioGroup::SFX), 0.0f) << "a muted master silences every channel";
}

// Settings written by the versions whose sliders stopped at -40 dB (and played it at 1 %): that
// stop is muted now, and every other level comes back as it was.
TEST_F(AudioManagerTest, LevelsStoredByEarlierVersionsLoadAndTheirLowestStopIsMuted) {
    testing_support::TempDir data;
    // The file has to be in place before the engine is made, since the engine takes its settings
    // from this directory.
    ASSERT_TRUE(engine::WriteFileAtomic(
        data.File("settings.json"),
        R"({"version": 1, "values": {"MasterVolume": {"float": -39}, "MusicVolume": {"float": -40},)"
        R"( "SFXVolume": {"float": -25}, "MapToPlay": 2}})"));
    testing_support::TestEngineOptions o;
    o.dataDir = data.path();
    auto e = testing_support::MakeEngine(o);
    AudioManager* m = Spawn(*e);
    EXPECT_EQ(m->GetMasterVolume(), -39.0f);
    // The file says -40, which lies on the mute floor and comes back as silence. The master's -39
    // is one step above the floor and is kept, as is the -25 of the effects.
    EXPECT_EQ(m->GetMusicVolume(), AudioMixer::kSilenceDb);
    EXPECT_EQ(m->GetSFXVolume(), -25.0f);
    EXPECT_TRUE(m->IsMuted(AudioManager::MUSIC));
    EXPECT_EQ(e->GetSystem<engine::AudioSystem>()->mixer().GroupGain(AudioGroup::Music), 0.0f);
    EXPECT_EQ(e->settings().GetInt("MapToPlay", 0), 2) << "the other settings load as before";
}

TEST_F(AudioManagerTest, SlidersSetTheVolumeThroughTheBoundOperation) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = Spawn(*e);
    // A slider appends its value to the written call.
    EXPECT_TRUE(e->operations().Invoke(*e, "AudioManager.SetSFXVolume", {"-35.5"}));
    EXPECT_FLOAT_EQ(m->GetSFXVolume(), -35.5f);
    EXPECT_TRUE(e->operations().Invoke(*e, "AudioManager.Play(Jump)"));
    EXPECT_TRUE(Voice(*m, "Jump")->isPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
    auto e = testing_support::MakeEngine();
    AudioManager* first = Spawn(*e);
    AudioManager* second = Spawn(*e);
    EXPECT_EQ(e->Get<AudioManager>(), first);
    // Spawn runs one frame, and after it a single manager is left. It is the first one, so callers
    // that already hold a pointer to it, and the sounds it is playing, are not disturbed by the
    // second.
    EXPECT_EQ(e->FindObjectsOfType<AudioManager>().size(), 1u);
    (void)second;
}

TEST_F(AudioManagerTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    auto e = testing_support::MakeEngine();
    std::string json = R"({"version": 1, "root": {"name": "Audio", "components": [
        {"type": "AudioManager", "catalogue": "", "sounds": [
          {"name": "Gone", "clip": "NoSuchClip", "audioChannel": "SFX", "volume": 1, "pitch": 1, "loop": false}]}]}})";
    tmpl = testing_support::MakeTemplate(*e, json);
    // The clip is looked for when the manager wakes (every clip is made ready before it can
    // play), and the plays after that find it missing without a second report.
    LogCapture log;
    e->Spawn(tmpl.get());
    e->RunFrames(1);
    AudioManager* m = e->Get<AudioManager>();
    m->Play("Gone");
    m->Play("Gone");
    EXPECT_FALSE(m->sounds[0].source->isPlaying());
    int errors = 0;
    // The entry names its clip without an extension, and the error names the file that was looked
    // for, with .wav added. One such line is allowed for the wake and the two plays together.
    for (const auto& l : log.Lines())
        if (l.level == LogLevel::Error && l.text.find("NoSuchClip.wav") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

TEST(AudioCatalogueTest, TheShippedCatalogueHasEveryNameTheGameUses) {
    auto e = testing_support::MakeEngine();
    std::vector<std::string> errors;
    // The faults are collected in a list and each is reported as a failure of its own, so one run
    // of the test shows them all.
    CheckAudioContent(*e, errors);
    for (const auto& err : errors) ADD_FAILURE() << err;
    std::vector<Sound> sounds;
    AudioManager::ReadCatalogue(*e, "sounds/catalogue.json", sounds, errors, true);
    // The game asks for sounds by name while it runs, and an unknown name does no more than log a
    // warning. Without this list a renamed entry would simply fall silent.
    for (const char* name : {"Theme1", "Theme2", "Fanfare1", "Fanfare2", "BonusTimeSound", "Beep", "BeepLast", "Jump",
                             "Fire", "KonamiStep", "Konami", "KonamiError"}) {
        bool found = false;
        for (const auto& s : sounds) found = found || s.name == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(AudioCatalogueTest, FaultsNameTheFileAndEntryAndGoodEntriesStay) {
    testing_support::TempDir content;
    {
        // Entry 1 has a volume out of range, entry 2 an unknown channel and entry 3 a name already
        // taken. Entry 4 has two faults, its pitch and its clip, and both must be reported, so the
        // check of an entry may not end at the first one.
        std::ofstream(content.File("sounds.json")) << R"({"version": 1, "sounds": [
            {"name": "Good", "clip": "Jump", "audioChannel": "SFX", "volume": 0.5, "pitch": 1, "loop": false},
            {"name": "Loud", "clip": "Jump", "audioChannel": "SFX", "volume": 2, "pitch": 1, "loop": false},
            {"name": "Odd", "clip": "Jump", "audioChannel": "BASS", "volume": 1, "pitch": 1, "loop": false},
            {"name": "Good", "clip": "Fire", "audioChannel": "SFX", "volume": 1, "pitch": 1, "loop": false},
            {"name": "NoFile", "clip": "Missing", "audioChannel": "MUSIC", "volume": 1, "pitch": 5, "loop": true}]})";
        // These streams are temporaries that close at the end of their statements, so the files
        // are complete on disk before the engine below reads them.
        std::ofstream(content.File("broken.json")) << R"({"version": 1, "sounds": [)";
        std::ofstream(content.File("old.json")) << R"({"version": 7, "sounds": []})";
    }
    engine::EngineConfig config;
    // The content directory is the test's own, so the catalogue names below are looked up among
    // the files just written.
    config.contentDir = content.path();
    engine::Engine e(config);
    std::vector<Sound> sounds;
    std::vector<std::string> errors;
    AudioManager::ReadCatalogue(e, "sounds.json", sounds, errors, true);
    // One entry is left of five. The repeated name is reported at index 3, so it is the later of
    // the two that is refused and the earlier that holds.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "Good");
    auto has = [&](const std::string& part) {
        for (const auto& err : errors)
            if (err.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("sounds[1].volume"));
    EXPECT_TRUE(has("sounds[2].audioChannel"));
    EXPECT_TRUE(has("sounds[3].name"));
    EXPECT_TRUE(has("sounds[4].pitch"));
    EXPECT_TRUE(has("sounds[4].clip: no sound file"));
    for (const auto& err : errors) EXPECT_NE(err.find(content.File("sounds.json")), std::string::npos) << err;

    // Emptied before each read, so the single error counted below belongs to that file.
    errors.clear();
    AudioManager::ReadCatalogue(e, "broken.json", sounds, errors, false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json: not valid JSON"), std::string::npos);
    errors.clear();
    AudioManager::ReadCatalogue(e, "old.json", sounds, errors, false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("version"), std::string::npos);
}

}  // namespace

namespace {

// With a device (SDL's silent "dummy" driver in the tests) the voices keep the same state as
// headless and the clips go to the mixer's channels.
TEST(AudioDeviceTest, TheSilentDeviceKeepsTheSameStateAsHeadless) {
    testing_support::TempDir dir;
    WriteWav(dir.File("blip.wav"), 0.25, 44100);
    testing_support::TestEngineOptions o;
    // The engine is made without its usual systems so that the AudioSystem added below, the one
    // with a device, is the one the voices use.
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    auto* audio = e->AddSystem(std::make_unique<engine::AudioSystem>(*e, false));
    ASSERT_TRUE(audio->HasDevice());
    engine::GameObject* obj = e->CreateObject("Voices");
    auto* a = obj->AddComponent<engine::AudioSource>();
    a->clip = dir.File("blip.wav");
    auto* b = obj->AddComponent<engine::AudioSource>();
    b->clip = dir.File("blip.wav");
    b->loop = true;
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());
    // The clip lasts 0.25 s, or 15 frames. After 20 frames the plain voice has ended while the
    // looping one, started in the same frame with the same file, is in its second round.
    e->RunFrames(20);  // 0.33 s
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    b->Stop();
    EXPECT_FALSE(b->isPlaying());
}

// With a device, Ogg Vorbis effects are decoded whole (several at once, as a scene's start asks
// for them); a file that only looks like one is reported once, naming it.
TEST(AudioDeviceTest, DecodedClipsAreWholeWhenFirstPlayedAndABrokenOneIsReportedOnce) {
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    auto* audio = e->AddSystem(std::make_unique<engine::AudioSystem>(*e, false));
    ASSERT_TRUE(audio->HasDevice());
    const char* clips[] = {"Coin", "Explosion", "BigExplosion", "EnemyFire", "Bonus", "PlayerDeath"};
    std::vector<std::shared_ptr<engine::detail::AudioClipData>> loaded;
    for (const char* clip : clips) {
        // The test stands on this: a clip stored in another format would load without touching the
        // Ogg decoder.
        ASSERT_TRUE(engine::AudioSystem::ClipPath(e->config(), clip).ends_with(".ogg")) << clip;
        loaded.push_back(audio->LoadClip(clip, 1.0f, false));
        ASSERT_NE(loaded.back(), nullptr) << clip;
    }
    // The same file streamed has the length its last page gives.
    for (size_t i = 0; i < loaded.size(); ++i) {
        // The last argument chooses streaming. The length of the clip decoded whole and the one of
        // the stream are found in different ways, so if they agree the decoding did not stop
        // early.
        auto streamed = audio->LoadClip(clips[i], 1.0f, true);
        ASSERT_NE(streamed, nullptr) << clips[i];
        // The lower bound keeps two clips of length zero from passing as equal.
        EXPECT_GT(engine::AudioSystem::Length(*streamed), 0.05) << clips[i];
        EXPECT_NEAR(engine::AudioSystem::Length(*loaded[i]), engine::AudioSystem::Length(*streamed), 0.01) << clips[i];
    }

    // The first page of a real file and then nothing: the header reads, the decoding fails.
    testing_support::TempDir dir;
    auto real = engine::ReadFile(engine::AudioSystem::ClipPath(e->config(), "Coin"));
    ASSERT_TRUE(real && real->size() > 200);
    // Every Ogg page begins with the letters OggS. The search starts at offset 4, behind the mark
    // of the first page, and so finds the start of the second.
    const size_t secondPage = real->find("OggS", 4);
    ASSERT_NE(secondPage, std::string::npos);
    // The last page is put back behind the first, because the length of an Ogg file is read from
    // its end. What lay between them, where Vorbis keeps its setup data and most of the sound, is
    // gone.
    ASSERT_TRUE(
        engine::WriteFileAtomic(dir.File("cut.ogg"), real->substr(0, secondPage) + real->substr(real->rfind("OggS"))));
    engine::GameObject* obj = e->CreateObject("Voices");
    auto* voice = obj->AddComponent<engine::AudioSource>();
    voice->clip = dir.File("cut.ogg");
    engine::LogCapture log;
    // The second Play would try the file again, and log again, if the first failure were not
    // remembered.
    voice->Play();
    voice->Stop();
    voice->Play();
    int reports = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("cut.ogg") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1) << "the failure is reported once, naming the file";
}

}  // namespace

// ---------------------------------------------------------------- music of each map, streamed

class MapMusicTest : public AudioManagerTest {
protected:
    // Theme1 and Theme2 with the City map's own clips, a fanfare, and an effect; all but the
    // effect are the build's Ogg Vorbis music.
    AudioManager* SpawnMusic(engine::Engine& e) {
        // The two themes have a clip of their own for City while Fanfare2 and Jump have none, so
        // one list covers both a sound that changes with the map and one that keeps its clip.
        std::string json = R"({"version": 1, "root": {"name": "Audio", "components": [
            {"type": "AudioManager", "catalogue": "", "sounds": [
              {"name": "Theme1", "clip": "Theme1", "audioChannel": "MUSIC", "volume": 0.5, "pitch": 1.0,
               "loop": true, "mapClips": [{"map": "City", "clip": "Theme1City"}]},
              {"name": "Theme2", "clip": "Theme2", "audioChannel": "MUSIC", "volume": 0.5, "pitch": 1.0,
               "loop": true, "mapClips": [{"map": "City", "clip": "Theme2City"}]},
              {"name": "Fanfare2", "clip": "Fanfare2", "audioChannel": "MUSIC", "volume": 0.8, "pitch": 1.0,
               "loop": false},
              {"name": "Jump", "clip": ")" +
                           dir.File("short.wav") + R"(", "audioChannel": "SFX",
               "volume": 0.8, "pitch": 1.0, "loop": false}]}]}})";
        tmpl = testing_support::MakeTemplate(e, json);
        e.Spawn(tmpl.get());
        e.RunFrames(1);
        return e.FindObjectOfType<AudioManager>();
    }
};

TEST_F(MapMusicTest, TheMusicIsStoredCompressedAndEachMapChoosesItsOwnClips) {
    auto e = testing_support::MakeEngine();
    for (const char* clip : {"Theme1", "Theme1City", "Theme2City", "Fanfare2"})
        EXPECT_TRUE(engine::AudioSystem::ClipPath(e->config(), clip).ends_with(".ogg")) << clip;
    AudioManager* m = SpawnMusic(*e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Voice(*m, "Theme1")->clip, "Theme1");
    // The name of the sound stays the same and the clip behind it changes, so the game can ask for
    // Theme1 whatever the map is.
    m->SetClipSet("City");
    EXPECT_EQ(Voice(*m, "Theme1")->clip, "Theme1City");
    EXPECT_EQ(Voice(*m, "Theme2")->clip, "Theme2City");
    EXPECT_EQ(Voice(*m, "Fanfare2")->clip, "Fanfare2") << "a sound with no clip for the map keeps its own";
    // The way back leads to the entry's own clip and not to the last map's: Winter after City
    // gives Theme1, not Theme1City.
    m->SetClipSet("Winter");  // a map the list does not name
    EXPECT_EQ(Voice(*m, "Theme1")->clip, "Theme1");
}

TEST_F(MapMusicTest, AThemePlayingGoesOnWithTheNewMapsClipFromItsStart) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = SpawnMusic(*e);
    m->Play("Theme2");
    // Two seconds take the theme well into its clip. No frame runs after SetClipSet, so a position
    // below 0.1 can only come from a new start, and the new clip has to be playing when the call
    // returns.
    e->RunFrames(120);
    EXPECT_GT(Voice(*m, "Theme2")->Position(), 1.9f);
    m->SetClipSet("City");
    EXPECT_TRUE(Voice(*m, "Theme2")->isPlaying());
    EXPECT_LT(Voice(*m, "Theme2")->Position(), 0.1f);
    EXPECT_EQ(Voice(*m, "Theme2")->clip, "Theme2City");
}

TEST_F(MapMusicTest, OneStreamPlaysAtATimeAndEffectsPlayBesideIt) {
    auto e = testing_support::MakeEngine();
    AudioManager* m = SpawnMusic(*e);
    m->SetClipSet("City");
    m->Play("Theme1");
    m->Play("Jump");
    e->RunFrames(10);
    m->Play("Theme2");  // the game stops the other theme first; the stream does it anyway
    // Checked with no frame in between: Play itself takes the stream away from the other theme.
    EXPECT_FALSE(Voice(*m, "Theme1")->isPlaying());
    EXPECT_TRUE(Voice(*m, "Theme2")->isPlaying());
    EXPECT_TRUE(Voice(*m, "Jump")->isPlaying()) << "effects do not use the music stream";
    // A streamed fanfare runs for the length of its file and ends.
    m->Stop("Theme2");
    m->Play("Fanfare2");
    // The fanfare is still running after 1 s and over after 5 s, so its length lies between the
    // two. A longer recording in its place would need more frames here.
    e->RunFrames(60);
    EXPECT_TRUE(Voice(*m, "Fanfare2")->isPlaying());
    e->RunFrames(60 * 4);
    EXPECT_FALSE(Voice(*m, "Fanfare2")->isPlaying());
}
