/*
 * Synthesises each voice and note into its own buffer, adds it to a bus, applies that bus's echo,
 * and sums the buses into a master that gets the recipe's own echo. The loop length is worked out
 * first, because it fixes the size of a loop's buses and the tuning of held notes. In a loop,
 * whatever runs past the end wraps onto the start. The mix stays in floating point until its peak
 * is known and is then scaled to the requested level, so gains inside a recipe only set the
 * balance between sounds.
 */
#include "Synthesiser.h"

#include "NoiseGenerator.h"
#include "RecipeError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Regolith::Sfx {

namespace {

constexpr double k_Pi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// A mixing bus: a growing buffer for one-shot sounds, a ring of fixed length for loops.

class Bus {
public:
    // A loop needs a positive length here, as Add takes remainders by it. A one-shot bus starts
    // empty and grows in Add.
    Bus(bool loop, std::int64_t loopLength) : m_Loop(loop), m_Data(loop ? static_cast<std::size_t>(loopLength) : 0) {}

    // `start` must not be negative. On a ring of 100, a start of 250 lands on index 50, and a
    // signal of 120 samples fills 50 to 99 and then 0 to 69; a longer one piles up on itself.
    void Add(std::int64_t start, const std::vector<double>& signal, double gain) {
        if (signal.empty()) {
            return;
        }
        if (m_Loop) {
            const std::int64_t length = static_cast<std::int64_t>(m_Data.size());
            std::int64_t index = start % length;
            for (const double value : signal) {
                m_Data[static_cast<std::size_t>(index)] += value * gain;
                if (++index == length) {
                    index = 0;
                }
            }
            return;
        }
        const std::size_t end = static_cast<std::size_t>(start) + signal.size();
        // Growth keeps what is already mixed and fills any gap before `start` with silence.
        if (m_Data.size() < end) {
            m_Data.resize(end, 0.0);
        }
        for (std::size_t i = 0; i < signal.size(); ++i) {
            m_Data[static_cast<std::size_t>(start) + i] += signal[i] * gain;
        }
    }

    void Add(const Bus& other, double gain) { Add(0, other.m_Data, gain); }

    /// Feedback echo. On a loop the echoes of the end land on the start, as they would when
    /// the loop plays on: the ring is run until the feedback has died away.
    void ApplyEcho(const Echo& echo, int sampleRate) {
        if (!echo.enabled() || m_Data.empty()) {
            return;
        }
        // At least one sample, so the one-shot path below reads only echo values it has already
        // computed.
        const std::int64_t delay = std::max<std::int64_t>(1, std::llround(echo.delay * sampleRate));
        // repeats until the echo is 60 dB down (a loop runs on until 100 dB down, as its
        // echoes are heard over and over)
        const double fade = m_Loop ? 1e-5 : 1e-3;
        // Smallest n for which feedback to the power n is at or below `fade`. Feedback 0.5 gives
        // 10 repeats for a one-shot and 17 for a loop. Zero feedback has no logarithm and means a
        // single echo; the cap bounds the work when feedback is close to 1.
        const int repeats =
            echo.feedback > 0.0
                ? std::clamp(static_cast<int>(std::ceil(std::log(fade) / std::log(echo.feedback))), 1, 120)
                : 1;
        if (m_Loop) {
            const std::int64_t length = static_cast<std::int64_t>(m_Data.size());
            std::vector<double> wet(m_Data.size(), 0.0);
            const int passes = repeats + 1;
            // Samples near the start read echoes from the end of the ring, which still hold the
            // previous pass's values. Each pass therefore carries the feedback at least one echo
            // further.
            for (int pass = 0; pass < passes; ++pass) {
                for (std::int64_t i = 0; i < length; ++i) {
                    // The remainder keeps the sign of a negative left side, hence the second step:
                    // i 10, delay 50 and length 100 give -40, then 60.
                    const std::int64_t from = ((i - delay) % length + length) % length;
                    wet[static_cast<std::size_t>(i)] =
                        m_Data[static_cast<std::size_t>(from)] + echo.feedback * wet[static_cast<std::size_t>(from)];
                }
            }
            // Mixed in only after the last pass, since the passes need m_Data as the dry input.
            for (std::size_t i = 0; i < m_Data.size(); ++i) {
                m_Data[i] += echo.mix * wet[i];
            }
            return;
        }
        // Room for the last repeat: a delay of 4800 samples with 10 repeats adds 48000.
        const std::size_t dry = m_Data.size();
        m_Data.resize(dry + static_cast<std::size_t>(delay) * repeats, 0.0);
        std::vector<double> wet(m_Data.size(), 0.0);
        // One pass is enough here, because `from` lies before `i` and its echo is final.
        for (std::size_t i = static_cast<std::size_t>(delay); i < m_Data.size(); ++i) {
            const std::size_t from = i - static_cast<std::size_t>(delay);
            const double input = from < dry ? m_Data[from] : 0.0;
            wet[i] = input + echo.feedback * wet[from];
        }
        for (std::size_t i = 0; i < m_Data.size(); ++i) {
            m_Data[i] += echo.mix * wet[i];
        }
    }

    std::vector<double>& data() { return m_Data; }

private:
    bool m_Loop;
    std::vector<double> m_Data;
};

// ---------------------------------------------------------------------------------------------
// One note of one sound

/// The correction for the step of a band-limited edge (polynomial BLEP); `t` is the phase
/// since the edge in cycles, `dt` the phase step of one sample.
double PolyBlep(double t, double dt) {
    // The first branch covers the sample just after the edge, the second the one just before it.
    // Scaled for a jump of 2: at t = 0 the result is -1, which puts a square's rising edge at 0.
    // With dt = 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct NoteRequest {
    double frequency = 0.0;    ///< hertz before detune; 0 for white noise
    // Also the length of a slide or filter sweep that sets no time of its own.
    double holdSeconds = 0.0;  ///< time before the release
    std::uint32_t seed = 1;
    bool held = false;             ///< loops only: the whole loop, no envelope, tuned to whole cycles
    std::int64_t heldSamples = 0;  ///< length of the loop for a held note
};

// Renders one note: the constructor settles pitch, slide and tuning, and Render then produces the
// samples. It keeps a reference to the Sound, which must outlive it.
class NoteRenderer {
public:
    NoteRenderer(const Sound& sound, const NoteRequest& request, int sampleRate)
        : m_Sound(sound), m_Request(request), m_Rate(sampleRate) {
        // Detune is in cents, so 1200 doubles the frequency. A frequency of 0 stays 0 and keeps
        // its meaning of white noise.
        m_BaseFrequency = request.frequency * std::pow(2.0, sound.detune / 1200.0);
        m_VibratoRate = sound.vibrato.rate;
        m_TremoloRate = sound.tremolo.rate;
        if (sound.slide.enabled) {
            // A relative target is in semitones from the detuned pitch: 440 Hz with a target of 12
            // ends at 880. An absolute target is in hertz and gets the same detune as the start.
            m_SlideEnd = sound.slide.relative ? m_BaseFrequency * std::pow(2.0, sound.slide.target / 12.0)
                                              : sound.slide.target * std::pow(2.0, sound.detune / 1200.0);
            // The floor of one sample keeps FrequencyAt from dividing by zero.
            m_SlideTime = sound.slide.time > 0.0 ? sound.slide.time : std::max(request.holdSeconds, 1.0 / sampleRate);
        }
        // Must come last, as the tuning runs FrequencyAt over the finished pitch, slide and
        // vibrato values.
        if (request.held) {
            TuneToLoop();
        }
    }

    // A held note fills the loop exactly; others get their release and a filter tail after the
    // hold.
    std::vector<double> Render() {
        const std::int64_t holdSamples =
            m_Request.held ? m_Request.heldSamples : std::llround(m_Request.holdSeconds * m_Rate);
        const std::int64_t releaseSamples = m_Request.held ? 0 : std::llround(m_Sound.envelope.release * m_Rate);
        const std::int64_t tail = m_Request.held ? 0 : FilterTailSamples();
        const std::int64_t total = holdSamples + releaseSamples + tail;
        std::vector<double> out(static_cast<std::size_t>(std::max<std::int64_t>(total, 0)));
        // The release starts from the level actually reached, so a short note does not jump: an
        // attack of 0.1 s held for 0.05 s releases from 0.5.
        const double releaseStartLevel = LevelBeforeRelease(holdSamples / static_cast<double>(m_Rate));

        NoiseGenerator noise(m_Request.seed);
        double phase = 0.0;
        double noiseValue = noise.Next();
        // Keeps the pitch under half the sample rate, and dt under 0.5 so the two ranges in
        // PolyBlep cannot overlap.
        const double nyquistLimit = 0.45 * m_Rate;
        for (std::int64_t i = 0; i < total; ++i) {
            const double t = static_cast<double>(i) / m_Rate;
            const double frequency = std::min(FrequencyAt(t) * m_Tuning, nyquistLimit);
            const double dt = frequency / m_Rate;
            double value = 0.0;
            switch (m_Sound.wave) {
                case Waveform::Sine:
                    value = std::sin(2.0 * k_Pi * phase);
                    break;
                case Waveform::Square: {
                    const double duty = m_Sound.duty;
                    value = phase < duty ? 1.0 : -1.0;
                    // The rising edge sits at phase 0. The next line shifts the phase so the
                    // falling edge at `duty` also counts from 0, and subtracts because that edge
                    // goes down.
                    value += PolyBlep(phase, dt);
                    value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                    value -= 2.0 * duty - 1.0;  // no DC offset at narrow duties
                    break;
                }
                case Waveform::Saw:
                    // The jump at the wrap goes down by 2, so the correction is subtracted.
                    value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                    break;
                case Waveform::Triangle: {
                    // The quarter-cycle shift starts the wave at 0 and rising, like the sine:
                    // phase 0 gives 0, phase 0.25 gives 1.
                    const double shifted = std::fmod(phase + 0.25, 1.0);
                    value = 1.0 - 4.0 * std::fabs(shifted - 0.5);
                    break;
                }
                case Waveform::Noise:
                    value = noiseValue;
                    break;
            }
            phase += dt;
            const bool wrapped = phase >= 1.0;
            phase -= std::floor(phase);
            // Pitched noise holds its value for a cycle: 4800 Hz at a rate of 48000 draws a new
            // one every 10 samples. White noise draws one per sample.
            if (m_Sound.wave == Waveform::Noise && (frequency <= 0.0 || wrapped)) {
                noiseValue = noise.Next();
            }

            double level = m_Sound.gain;
            if (!m_Request.held) {
                level *= i < holdSamples ? LevelBeforeRelease(t)
                                         : ReleaseLevel(i - holdSamples, releaseSamples, releaseStartLevel);
            }
            if (m_TremoloRate > 0.0) {
                // Starts at full level and dips to 1 - depth half a tremolo cycle later.
                level *= 1.0 - m_Sound.tremolo.depth * (0.5 - 0.5 * std::cos(2.0 * k_Pi * m_TremoloRate * t));
            }
            out[static_cast<std::size_t>(i)] = value * level;
        }
        // Filtering follows the envelope, so the silent tail samples carry the filters' ringing.
        ApplyFilters(out);
        return out;
    }

private:
    /// Pitch at time t, before loop tuning.
    double FrequencyAt(double t) const {
        double frequency = m_BaseFrequency;
        if (m_Sound.slide.enabled) {
            // Clamping holds the base pitch during the delay and the end pitch once the slide is
            // over.
            const double x = std::clamp((t - m_Sound.slide.delay) / m_SlideTime, 0.0, 1.0);
            // Halfway from 200 to 800 Hz, the exponential curve is at 400 and the linear one at
            // 500.
            frequency = m_Sound.slide.curve == SlideCurve::Exponential
                            ? m_BaseFrequency * std::pow(m_SlideEnd / m_BaseFrequency, x)
                            : m_BaseFrequency + (m_SlideEnd - m_BaseFrequency) * x;
        }
        // The sine is timed from the end of the delay, so vibrato enters without a pitch jump.
        // Depth is in semitones to either side.
        if (m_VibratoRate > 0.0 && t >= m_Sound.vibrato.delay) {
            const double swing = std::sin(2.0 * k_Pi * m_VibratoRate * (t - m_Sound.vibrato.delay));
            frequency *= std::pow(2.0, m_Sound.vibrato.depth * swing / 12.0);
        }
        return frequency;
    }

    /// A held note must meet itself at the loop point: its modulators and its oscillator are
    /// pulled to the nearest whole number of cycles over the loop.
    void TuneToLoop() {
        const double seconds = static_cast<double>(m_Request.heldSamples) / m_Rate;
        // 5.3 Hz over 2 s is 10.6 cycles, rounded to 11, giving 5.5 Hz. The minimum of one cycle
        // keeps a slow modulator from rounding to off, while a rate of 0 stays off.
        auto wholeCycles = [seconds](double rate) {
            return rate > 0.0 ? std::max(1.0, std::round(rate * seconds)) / seconds : 0.0;
        };
        m_VibratoRate = wholeCycles(m_VibratoRate);
        m_TremoloRate = wholeCycles(m_TremoloRate);
        if (m_BaseFrequency <= 0.0) {
            return;  // white noise has no cycle to tune
        }
        // Slide and vibrato move the pitch, so cycles are summed sample by sample, after the
        // vibrato rate has been tuned. A total of 439.7 gives a factor of 440 / 439.7, which
        // Render applies to the whole pitch curve.
        double cycles = 0.0;
        for (std::int64_t i = 0; i < m_Request.heldSamples; ++i) {
            cycles += FrequencyAt(static_cast<double>(i) / m_Rate) / m_Rate;
        }
        m_Tuning = std::max(1.0, std::round(cycles)) / cycles;
    }

    // Linear attack, then a squared decay: with sustain 0.5, the level halfway through the decay
    // is 0.625. A zero attack or decay fails its test and is never divided by.
    double LevelBeforeRelease(double t) const {
        const Envelope& env = m_Sound.envelope;
        if (t < env.attack) {
            return t / env.attack;
        }
        t -= env.attack;
        if (t < env.decay) {
            const double x = 1.0 - t / env.decay;
            return env.sustain + (1.0 - env.sustain) * x * x;
        }
        return env.sustain;
    }

    // Halfway through the release a quarter of the starting level is left. The early return covers
    // the filter tail and also a release of zero samples, which would otherwise divide by zero.
    static double ReleaseLevel(std::int64_t sinceRelease, std::int64_t releaseSamples, double startLevel) {
        if (sinceRelease >= releaseSamples) {
            return 0.0;
        }
        const double x = 1.0 - static_cast<double>(sinceRelease) / static_cast<double>(releaseSamples);
        return startLevel * x * x;
    }

    /// Samples for the filters to ring out after the sound stops.
    std::int64_t FilterTailSamples() const {
        // The lowest cutoff rings longest, so a sweep counts with its lower end. The maximum value
        // stands for no filter at all.
        double lowest = std::numeric_limits<double>::max();
        for (const FilterSetting* filter : {&m_Sound.lowpass, &m_Sound.highpass}) {
            if (filter->cutoff > 0.0) {
                lowest = std::min(lowest, filter->to > 0.0 ? std::min(filter->cutoff, filter->to) : filter->cutoff);
            }
        }
        if (lowest == std::numeric_limits<double>::max()) {
            return 0;
        }
        // Eight time constants of the one-pole filter, capped at half a second: 100 Hz at a rate
        // of 48000 gives 612 samples.
        return std::min<std::int64_t>(m_Rate / 2, std::llround(8.0 * m_Rate / (2.0 * k_Pi * lowest)) + 1);
    }

    // Sweeps by equal ratios: halfway from 200 to 3200 Hz the cutoff is 800.
    double CutoffAt(const FilterSetting& filter, double t) const {
        if (filter.to <= 0.0) {
            return filter.cutoff;
        }
        const double time = filter.time > 0.0 ? filter.time : std::max(m_Request.holdSeconds, 1.0 / m_Rate);
        const double x = std::clamp(t / time, 0.0, 1.0);
        return filter.cutoff * std::pow(filter.to / filter.cutoff, x);
    }

    /// One-pole low and high pass. A held note is filtered around its ring until the filter
    /// has settled, so the end of the loop flows into its start.
    void ApplyFilters(std::vector<double>& signal) const {
        // The high pass works on the low pass's output; a cutoff of 0 switches a filter off.
        for (const bool isLowpass : {true, false}) {
            const FilterSetting& filter = isLowpass ? m_Sound.lowpass : m_Sound.highpass;
            if (filter.cutoff <= 0.0 || signal.empty()) {
                continue;
            }
            const bool swept = filter.to > 0.0;
            double coefficient = 1.0 - std::exp(-2.0 * k_Pi * filter.cutoff / m_Rate);
            int passes = 1;
            // Allows twelve time constants to settle, and at least two passes. 20 Hz at a rate of
            // 48000 needs about 4584 samples, so a loop of 2000 gets 4 passes.
            if (m_Request.held) {
                const double settleSamples = 12.0 * m_Rate / (2.0 * k_Pi * filter.cutoff);
                passes = 2 + static_cast<int>(settleSamples / static_cast<double>(signal.size()));
            }
            // Later passes need the unfiltered input, which `signal` no longer holds once it is
            // written. `state` is carried from pass to pass, and the last pass's output stays.
            const std::vector<double> input = signal;
            double state = 0.0;
            for (int pass = 0; pass < passes; ++pass) {
                for (std::size_t i = 0; i < input.size(); ++i) {
                    if (swept) {
                        coefficient =
                            1.0 - std::exp(-2.0 * k_Pi * CutoffAt(filter, static_cast<double>(i) / m_Rate) / m_Rate);
                    }
                    state += coefficient * (input[i] - state);
                    signal[i] = isLowpass ? state : input[i] - state;
                }
            }
        }
    }

    const Sound& m_Sound;
    NoteRequest m_Request;
    int m_Rate;
    double m_BaseFrequency = 0.0;
    double m_SlideEnd = 0.0;
    double m_SlideTime = 1.0;
    double m_VibratoRate = 0.0;
    double m_TremoloRate = 0.0;
    double m_Tuning = 1.0;
};

}  // namespace

// With tracks, the music sets the length and recipe.length is ignored: 4 bars of 4 quarters at
// tempo 120 and a rate of 48000 make 384000 samples. A loop with neither yields 0, which Render
// rejects.
std::int64_t LoopLengthSamples(const Recipe& recipe) {
    if (!recipe.loop) {
        return 0;
    }
    if (!recipe.tracks.empty()) {
        const double quarters = static_cast<double>(recipe.bars) * recipe.meter;
        return std::llround(quarters * 60.0 * recipe.sampleRate / recipe.tempo);
    }
    return std::llround(recipe.length.value_or(0.0) * recipe.sampleRate);
}

RenderedSound Render(const Recipe& recipe) {
    const int rate = recipe.sampleRate;
    const bool loop = recipe.loop;
    const std::int64_t loopLength = LoopLengthSamples(recipe);
    if (loop && loopLength <= 0) {
        throw RecipeError(recipe.fileName, 0, "the loop has no length");
    }
    Bus master(loop, loopLength);

    for (std::size_t v = 0; v < recipe.voices.size(); ++v) {
        const Voice& voice = recipe.voices[v];
        NoteRequest request;
        request.frequency = voice.sound.pitch;
        request.holdSeconds = voice.length;
        // Voices use stream 1 and tracks use 2 upwards, so no voice and track share a stream
        // number.
        request.seed = NoiseGenerator::StreamSeed(recipe.seed, 1, static_cast<std::uint32_t>(v));
        request.held = voice.held;
        request.heldSamples = loopLength;
        // A separate bus confines the echo to this voice.
        Bus bus(loop, loopLength);
        bus.Add(std::llround(voice.start * rate), NoteRenderer(voice.sound, request, rate).Render(), 1.0);
        bus.ApplyEcho(voice.echo, rate);
        master.Add(bus, 1.0);
    }

    for (std::size_t t = 0; t < recipe.tracks.size(); ++t) {
        const Track& track = recipe.tracks[t];
        // Kept fractional, and each start is rounded from its absolute tick, so rounding errors do
        // not build up along a track.
        const double samplesPerTick = 60.0 * rate / (recipe.tempo * k_TicksPerQuarter);
        Bus bus(loop, loopLength);
        for (std::size_t n = 0; n < track.notes.size(); ++n) {
            const NoteEvent& note = track.notes[n];
            const Sound& sound = recipe.sounds[static_cast<std::size_t>(note.soundIndex)];
            NoteRequest request;
            request.frequency = note.frequency;
            // The gate shortens only the hold; the release and filter tail follow it and may
            // overlap the next note.
            request.holdSeconds = sound.gate * static_cast<double>(note.lengthTicks) * samplesPerTick / rate;
            request.seed = NoiseGenerator::StreamSeed(recipe.seed, 2 + static_cast<std::uint32_t>(t),
                                                      static_cast<std::uint32_t>(n));
            const std::int64_t start = std::llround(static_cast<double>(note.startTick) * samplesPerTick);
            bus.Add(start, NoteRenderer(sound, request, rate).Render(), 1.0);
        }
        bus.ApplyEcho(track.echo, rate);
        // The level is applied after the echo, so it scales the echoes too.
        master.Add(bus, track.level);
    }

    master.ApplyEcho(recipe.echo, rate);
    std::vector<double>& mix = master.data();

    // A fixed length cuts a longer mix or pads a shorter one with silence. This comes before the
    // peak search, so parts cut off do not affect the loudness.
    if (!loop && recipe.length) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::max<std::int64_t>(1, std::llround(*recipe.length * rate)));
        const bool cut = mix.size() > wanted;
        mix.resize(wanted, 0.0);
        if (cut) {
            // a sound cut short fades over its last 5 ms instead of ending in a click
            const std::size_t fade = std::min<std::size_t>(wanted, static_cast<std::size_t>(rate / 200));
            for (std::size_t i = 0; i < fade; ++i) {
                // Counts back from the end: the final sample is multiplied by 0 and earlier ones
                // by rising factors.
                mix[wanted - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
            }
        }
    }

    double peak = 0.0;
    for (const double value : mix) {
        peak = std::max(peak, std::fabs(value));
    }
    // Must precede the division by `peak` below.
    if (!(peak > 0.0) || !std::isfinite(peak)) {
        throw RecipeError(recipe.fileName, 0, "the recipe renders to silence");
    }
    // With peakDb -6 and a mix peak of 2.0, the target is about 16422 and the scale about 8211.
    const double scale = std::pow(10.0, recipe.peakDb / 20.0) * 32767.0 / peak;

    RenderedSound result;
    result.sampleRate = rate;
    result.loop = loop;
    // The gain applied to the mix, taking 1.0 as full scale: a peak of 2.0 brought to 0 dB reports
    // about -6.02.
    result.normalisationDb = 20.0 * std::log10(scale / 32767.0);
    result.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const long value = std::lround(mix[i] * scale);
        // Clamping stops a peakDb above 0 from wrapping round in 16 bits.
        result.samples[i] = static_cast<std::int16_t>(std::clamp<long>(value, -32768, 32767));
    }
    if (!loop && !recipe.length) {
        // the tail ends where it falls below -70 dBFS, with a 10 ms fade to silence
        constexpr int k_TailThreshold = 10;
        std::size_t end = result.samples.size();
        // Works on the final 16-bit values, so the threshold is relative to full scale, not to the
        // raw mix. At least one sample is kept.
        while (end > 1 && std::abs(static_cast<int>(result.samples[end - 1])) <= k_TailThreshold) {
            --end;
        }
        const std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(rate / 100));
        for (std::size_t i = 0; i < fade; ++i) {
            const double factor = static_cast<double>(i) / static_cast<double>(fade);
            std::int16_t& sample = result.samples[end - 1 - i];
            sample = static_cast<std::int16_t>(std::lround(sample * factor));
        }
        result.samples.resize(end);
    }
    return result;
}

// Widening to int first matters, as 32768 does not fit in 16 bits. Empty or silent input gives
// minus infinity; a peak of 16384 gives about -6.02.
double PeakDbfs(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t value : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(value)));
    }
    return peak == 0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(peak / 32768.0);
}

}  // namespace Regolith::Sfx
