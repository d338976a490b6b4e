/*
 * Renders small recipes written in the tests and measures the samples: length, peak, pitch, steps
 * between neighbours and silence in chosen stretches. Most tests pass through RenderText, which
 * parses and renders in one go, and then use Peak or CrossingsPerSecond on a window of the result.
 * Windows are given in sample numbers, so they depend on the rate; at 44100 Hz, 4410 samples are
 * 0.1 s. Tolerances allow for whole crossings, rounding to 16 bits and the fades at a sound's
 * ends.
 */
#include "RecipeError.h"
#include "RecipeParser.h"
#include "Synthesiser.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Regolith::Sfx;

namespace {

// The file name given here is the one an error reports, which the silence test relies on.
RenderedSound RenderText(const std::string& text) { return Render(ParseRecipe(text, "test.sfx")); }

// Largest magnitude in [from, to), with the end cut to the vector's size, so the default covers
// everything. An empty range gives 0. Working in int lets -32768 become 32768 without overflow.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

/// Upward zero crossings per second over [from, to).
double CrossingsPerSecond(const RenderedSound& sound, std::size_t from, std::size_t to) {
    int crossings = 0;
    // The caller must keep to within the sample count, as there is no clamping here. Starting one
    // past from keeps the earlier neighbour inside the window.
    for (std::size_t i = from + 1; i < to; ++i) {
        // Zero counts as the upper side, so a run such as -5, 0, 5 is one crossing and not two.
        crossings += sound.samples[i - 1] < 0 && sound.samples[i] >= 0;
    }
    // Over 35280 samples at 44100 Hz, which is 0.8 s, 176 crossings give 220 per second.
    return crossings * static_cast<double>(sound.sampleRate) / static_cast<double>(to - from);
}

// Brings together noise, vibrato, a filter, an echo, tracks and a free voice, so state left over
// from an earlier render in any of these would show. It opens with a line break, and a seed line
// can be put in front of it.
const char* const k_NoisyRecipe = R"(
tempo 130
instrument snare
  wave noise
  pitch 6000
  adsr attack=0.001 decay=0.1 sustain=0
end
instrument lead
  wave saw
  vibrato rate=6 depth=0.3
  lowpass 3000
end
track drums
  notes snare 8 snare 8 snare 4
end
track tune
  instrument lead
  echo delay=0.2 feedback=0.4 mix=0.3
  notes C4 8 E4 8 G4 4
end
voice
  wave noise
  adsr decay=0.3 sustain=0
end
)";

TEST(Synthesiser, TheSameRecipeGivesTheSameBytes) {
    // Both sides parse and render from scratch; reusing one rendered sound would test the encoder
    // alone.
    const auto first = EncodeWav(RenderText(k_NoisyRecipe).samples, 44100);
    const auto second = EncodeWav(RenderText(k_NoisyRecipe).samples, 44100);
    EXPECT_EQ(first, second);
}

TEST(Synthesiser, TheSeedChangesTheNoise) {
    const auto plain = RenderText(k_NoisyRecipe).samples;
    const auto seeded = RenderText(std::string("seed 99\n") + k_NoisyRecipe).samples;
    // The lengths must agree first, otherwise the samples would differ for a reason that has
    // nothing to do with the noise.
    ASSERT_EQ(plain.size(), seeded.size());
    EXPECT_NE(plain, seeded);
}

// The expected count is bars * meter * 60 / tempo * rate, rounded: one bar of three beats at 140
// gives 3 * 18900 = 56700.
struct LoopCase {
    double tempo;
    int bars;
    int meter;
    int rate;
    std::int64_t samples;
};

TEST(Synthesiser, ALoopIsExactlyItsBarsLong) {
    const LoopCase cases[] = {
        {150.0, 20, 4, 44100, 1411200},  // 80 beats of 0.4 s
        {140.0, 1, 3, 44100, 56700},
        {133.0, 3, 4, 44100, 238737},  // 238736.84 rounded
        {120.0, 4, 4, 22050, 176400},
    };
    for (const auto& c : cases) {
        char header[160];
        std::snprintf(header, sizeof header, "loop yes\ntempo %g\nbars %d\nmeter %d\nrate %d\n", c.tempo, c.bars,
                      c.meter, c.rate);
        // The pattern lasts one beat, an eighth note and an eighth rest, so repeating it bars *
        // meter times fills the piece exactly. The parser refuses a track shorter than its bars.
        const Recipe recipe = ParseRecipe(std::string(header) +
                                              "instrument i\n wave triangle\n adsr release=0.2\nend\n"
                                              "pattern beat\n notes C4 8 r 8\nend\n"
                                              "track t\n instrument i\n play beat times=" +
                                              std::to_string(c.bars * c.meter) + "\nend\n",
                                          "loop.sfx");
        EXPECT_EQ(LoopLengthSamples(recipe), c.samples) << header;
        // The length worked out from the recipe and the length really rendered are checked
        // separately, since other code may rely on either.
        const RenderedSound sound = Render(recipe);
        EXPECT_EQ(static_cast<std::int64_t>(sound.samples.size()), c.samples) << header;
        EXPECT_EQ(sound.sampleRate, c.rate);
        EXPECT_TRUE(sound.loop);
    }
}

TEST(Synthesiser, ALoopingEffectIsExactlyItsLengthLong) {
    const RenderedSound sound = RenderText("loop yes\nlength 0.37\nvoice\n wave sine\n pitch 300\n length loop\nend\n");
    EXPECT_EQ(sound.samples.size(), 16317u);  // 0.37 s of 44100 Hz
}

TEST(Synthesiser, AGivenLengthCutsOrPadsAOneShotSound) {
    // The given length of the whole sound wins over the voice: a voice held for 1 s is cut to 4410
    // samples, while one held for 0.1 s is filled up with silence to 22050.
    EXPECT_EQ(RenderText("length 0.1\nvoice\n wave sine\n pitch 300\n length 1\nend\n").samples.size(), 4410u);
    const RenderedSound padded = RenderText("length 0.5\nvoice\n wave sine\n pitch 300\n length 0.1\nend\n");
    ASSERT_EQ(padded.samples.size(), 22050u);
    EXPECT_EQ(Peak(padded.samples, 8820), 0);  // silent after 0.2 s
}

TEST(Synthesiser, AOneShotSoundEndsWhenItsReleaseHasDiedAway) {
    const RenderedSound sound =
        RenderText("voice\n wave square\n pitch 440\n adsr attack=0.01 release=0.1\n length 0.2\nend\n");
    // held 0.2 s, released over 0.1 s: a little less than 0.3 s once the silent tail is cut
    EXPECT_GT(sound.samples.size(), 0.25 * 44100);
    // Held and released time together are 13230 samples; the extra one allows for rounding. The
    // lower bound of 11025 shows that the release was not dropped.
    EXPECT_LE(sound.samples.size(), 0.3 * 44100 + 1);
    EXPECT_EQ(sound.samples.front(), 0);
}

TEST(Synthesiser, TheLoudestSampleSitsAtThePeakLevelWithoutClipping) {
    // twelve loud layered voices would clip many times over without normalising
    std::string text = "peak -1\n";
    for (int i = 0; i < 12; ++i) {
        text += "voice\n wave square\n pitch " + std::to_string(110 * (i + 1)) + "\n gain 10\n length 0.2\nend\n";
    }
    const RenderedSound loud = RenderText(text);
    // -1 dB is a factor of 0.89125, so the loudest sample must be exactly 29204.
    EXPECT_EQ(Peak(loud.samples), static_cast<int>(std::lround(32767 * std::pow(10.0, -1.0 / 20.0))));
    EXPECT_NEAR(PeakDbfs(loud.samples), -1.0, 0.01);

    // Normalising also works upwards: a voice at a hundredth of the gain is raised until its peak
    // is near 8231, which is -12 dB.
    const RenderedSound quiet = RenderText("peak -12\nvoice\n wave sine\n pitch 440\n gain 0.01\n length 0.2\nend\n");
    EXPECT_NEAR(PeakDbfs(quiet.samples), -12.0, 0.01);
}

TEST(Synthesiser, SilenceIsAnError) {
    try {
        // With gain 0 no factor can bring the sound to the peak level, so an error is required
        // instead of an empty or silent file.
        RenderText("voice\n wave sine\n pitch 440\n gain 0\nend\n");
        FAIL() << "a silent recipe was rendered";
    } catch (const RecipeError& error) {
        EXPECT_EQ(error.file(), "test.sfx");
        EXPECT_NE(error.message().find("silence"), std::string::npos);
    }
}

// The wave text is pasted into the recipe's wave line, so it may carry settings such as a duty.
struct PitchCase {
    const char* wave;
    double hertz;
};

TEST(Synthesiser, EveryWaveformSoundsAtItsPitch) {
    const PitchCase cases[] = {
        {"sine", 220.0}, {"square", 330.0}, {"saw", 440.0}, {"triangle", 550.0}, {"square duty=0.125", 262.0}};
    for (const auto& c : cases) {
        const RenderedSound sound = RenderText(std::string("voice\n wave ") + c.wave + "\n pitch " +
                                               std::to_string(c.hertz) + "\n length 1\nend\n");
        // Measures from 0.1 s to 0.9 s, away from the start and the release. One crossing more or
        // less in 0.8 s changes the result by 1.25 Hz, which the tolerance of 2 covers.
        EXPECT_NEAR(CrossingsPerSecond(sound, 4410, 39690), c.hertz, 2.0) << c.wave;
    }
}

TEST(Synthesiser, APulseWaveSpendsItsDutyHigh) {
    const RenderedSound sound = RenderText("voice\n wave square duty=0.25\n pitch 100\n length 1\nend\n");
    const int peak = Peak(sound.samples);
    std::size_t high = 0;
    // At 100 Hz a cycle is 441 samples, so the window holds 80 whole cycles and no part cycle
    // tilts the share. About 8820 of its 35280 samples should lie above half the peak.
    for (std::size_t i = 4410; i < 39690; ++i) {
        high += sound.samples[i] > peak / 2;
    }
    EXPECT_NEAR(static_cast<double>(high) / (39690 - 4410), 0.25, 0.01);
}

TEST(Synthesiser, ASlideEndsAtItsTarget) {
    const RenderedSound sound = RenderText("voice\n wave sine\n pitch 200\n slide to=800 time=0.5\n length 1\nend\n");
    // In the first 0.05 s there are just some ten cycles and the pitch is already rising, so one
    // crossing weighs 20 Hz and the tolerance is wide. The second window starts at 0.6 s, after
    // the slide has ended.
    EXPECT_NEAR(CrossingsPerSecond(sound, 0, 2205), 200.0, 30.0);
    EXPECT_NEAR(CrossingsPerSecond(sound, 26460, 44100), 800.0, 5.0);
}

TEST(Synthesiser, ALowpassTakesTheEdgeOffANoise) {
    // Average step between neighbouring samples. High frequencies make large steps, so a lowpass
    // must lower it; the comparison is fair because both sounds are normalised to the same peak.
    auto roughness = [](const RenderedSound& sound) {
        double steps = 0.0;
        for (std::size_t i = 1; i < sound.samples.size(); ++i) {
            steps += std::abs(sound.samples[i] - sound.samples[i - 1]);
        }
        return steps / static_cast<double>(sound.samples.size());
    };
    const double open = roughness(RenderText("length 0.5\nvoice\n wave noise\n length 0.5\nend\n"));
    const double filtered = roughness(RenderText("length 0.5\nvoice\n wave noise\n lowpass 500\n length 0.5\nend\n"));
    EXPECT_LT(filtered * 4.0, open);
}

TEST(Synthesiser, AHeldLoopVoiceMeetsItselfAtTheLoopPoint) {
    // 441.3 Hz does not fit a 0.1 s loop a whole number of times; the synthesiser retunes it
    const RenderedSound sound = RenderText(
        "loop yes\nlength 0.1\nvoice\n wave sine\n pitch 441.3\n vibrato rate=7.3 depth=0.5\n"
        " lowpass 2000\n length loop\nend\n");
    int largestStep = 0;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
    }
    const int seamStep = std::abs(sound.samples.front() - sound.samples.back());
    // The step from the last sample back to the first may be no larger than the steps inside the
    // sound, with 2 for rounding. The check below keeps a constant signal from passing.
    EXPECT_LE(seamStep, largestStep + 2);
    EXPECT_GT(largestStep, 0);
}

TEST(Synthesiser, NotesAndEchoesRunningPastTheLoopEndComeBackAtItsStart) {
    // one note in the last beat of a one-bar loop with a long release, then silence from
    // the start: in a loop its tail and its echo must sound over the first beats
    const char* body =
        "tempo 120\nbars 1\n"
        "instrument i\n wave triangle\n adsr release=0.3\nend\n"
        "track t\n instrument i\n echo delay=0.75 mix=0.5\n notes r 2. C5 4\nend\n";
    // The two texts differ in the loop line alone, so any sound at the start of one and not the
    // other comes from the wrap.
    const RenderedSound looped = RenderText(std::string("loop yes\n") + body);
    const RenderedSound once = RenderText(body);
    // Four beats at 120 are 2 s. The note fills the last beat, from 1.5 s to 2 s, so its release
    // falls at 0 to 0.3 s of the loop, and the echo 0.75 s later begins at 0.25 s. The first
    // window therefore hears the release alone.
    ASSERT_EQ(looped.samples.size(), 88200u);
    EXPECT_GT(Peak(looped.samples, 0, 4410), 1000);       // the release, 0 to 0.1 s
    EXPECT_GT(Peak(looped.samples, 13230, 30870), 1000);  // the echo, 0.3 to 0.7 s
    EXPECT_EQ(Peak(once.samples, 0, 61740), 0);           // a one-shot is silent before its note at 1.5 s
}

TEST(Synthesiser, TheHalfRateIsHonoured) {
    const RenderedSound sound = RenderText("rate 22050\nlength 0.5\nvoice\n wave sine\n pitch 440\n length 0.5\nend\n");
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.samples.size(), 11025u);
    // The crossings are scaled by the sound's own rate, so a sound rendered for 44100 Hz but
    // labelled 22050 would come out an octave off. One crossing in these 9000 samples is worth
    // 2.45 Hz.
    EXPECT_NEAR(CrossingsPerSecond(sound, 1000, 10000), 440.0, 3.0);
}

}  // namespace
