#pragma once
/// A parsed sound recipe: everything the synthesiser needs to render one WAV file.
/// The text format is described in tools/sfx/README.md; RecipeParser turns text into these records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Regolith::Sfx {

/// Ticks in one quarter note. Every note value the note syntax allows (down to a 64th and its
/// triplets) is a whole number of ticks, so positions inside a piece are exact integers.
inline constexpr int k_TicksPerQuarter = 96;

enum class Waveform {
    Sine,      ///< pure tone
    Square,    ///< pulse wave with a duty cycle, band-limited edges
    Saw,       ///< rising sawtooth, band-limited reset
    Triangle,  ///< soft, flute-like tone
    Noise,     ///< random values from our own xorshift generator, held at the pitch rate
};

enum class SlideCurve {
    Exponential,  ///< even steps in semitones: musical glides and laser zaps
    Linear,       ///< even steps in hertz
};

/// Amplitude envelope. Times in seconds, sustain as a level from 0 to 1.
struct Envelope {
    double attack = 0.002;  ///< rise from silence to full level
    double decay = 0.0;     ///< fall from full level to the sustain level
    double sustain = 1.0;   ///< level held until the note is released
    double release = 0.02;  ///< fall from the level at release time to silence
    bool isSet = false;     ///< an `adsr` line was given (not allowed on a held loop voice)
};

/// A pitch glide that starts `delay` seconds into the note.
struct Slide {
    bool enabled = false;
    bool relative = false;  ///< true: `target` is in semitones from the start pitch; false: in hertz
    double target = 0.0;
    double time = -1.0;  ///< seconds; below 0 means "over the held length of the note"
    double delay = 0.0;  ///< seconds before the glide starts
    SlideCurve curve = SlideCurve::Exponential;
};

/// A low-frequency oscillator: vibrato depth in semitones, tremolo depth as a fraction of the level.
struct Modulation {
    double rate = 0.0;  ///< cycles per second; 0 means off
    double depth = 0.0;
    double delay = 0.0;  ///< seconds before it starts (vibrato only)
};

/// One-pole filter cutoff, optionally swept from `cutoff` to `to` over `time` seconds.
struct FilterSetting {
    double cutoff = 0.0;  ///< hertz; 0 means the filter is off
    double to = -1.0;     ///< hertz at the end of the sweep; below 0 means no sweep
    double time = -1.0;   ///< seconds; below 0 means "over the held length of the note"
};

/// A feedback echo: each repeat comes `delay` seconds after the last, `feedback` times as loud.
struct Echo {
    double delay = 0.0;     ///< seconds; 0 means off
    double feedback = 0.0;  ///< 0 to 0.9
    double mix = 0.0;       ///< level of the echoes against the dry sound, 0 to 1
    bool enabled() const { return delay > 0.0 && mix > 0.0; }
};

/// How one note sounds: oscillator, pitch movement, envelope, filters and level.
/// Instruments and voices both carry one.
struct Sound {
    Waveform wave = Waveform::Square;
    double duty = 0.5;    ///< square only: fraction of the cycle spent high
    double pitch = 0.0;   ///< hertz for voices and drum hits; 0 means "none" (white noise)
    double detune = 0.0;  ///< cents added to every pitch
    Slide slide;
    Modulation vibrato;
    Modulation tremolo;
    Envelope envelope;
    FilterSetting lowpass;
    FilterSetting highpass;
    double gain = 1.0;  ///< linear level
    double gate = 0.9;  ///< in tracks: fraction of a note's written length that it is held
    int line = 0;       ///< line where the block that defines it starts
};

/// A sound placed at a fixed time: the building block of effects.
struct Voice {
    Sound sound;
    double start = 0.0;   ///< seconds from the start of the recipe
    double length = 0.0;  ///< seconds held before the release; see `held`
    bool held = false;    ///< loops only: sounds through the whole loop without envelope, seamlessly
    Echo echo;            ///< echo on this voice alone
    int line = 0;
};

/// One note (or chord member, or drum hit) of a track, resolved to its sound and pitch.
struct NoteEvent {
    std::int64_t startTick = 0;
    std::int64_t lengthTicks = 0;
    double frequency = 0.0;  ///< hertz, before the sound's detune; 0 for unpitched noise
    int soundIndex = 0;      ///< index into Recipe::sounds
    int line = 0;            ///< line of the note in the recipe
};

/// A sequence of notes mixed on its own bus with its own level and echo.
struct Track {
    std::string name;
    std::vector<NoteEvent> notes;
    std::int64_t lengthTicks = 0;  ///< written length including rests
    double level = 1.0;
    Echo echo;
    int line = 0;
};

/// A whole recipe. Times in seconds unless a name says otherwise.
struct Recipe {
    std::string fileName;  ///< for messages
    int sampleRate = 44100;
    double peakDb = -1.5;          ///< the loudest sample is normalised to this level (clear of -1 dBFS)
    std::optional<double> length;  ///< exact total length in seconds, when given
    bool loop = false;
    double tempo = 0.0;  ///< quarter notes per minute; needed by tracks
    int meter = 4;       ///< quarter notes per bar
    int bars = 0;        ///< length of the piece in bars; 0 when not given
    std::uint32_t seed = 1;
    /// How the rendered sound is stored: a WAV file (effects, played from memory) or an Ogg
    /// Vorbis file (music, streamed), with the encoder's quality.
    enum class Format { Wav, Ogg };
    Format format = Format::Wav;
    double quality = 0.1;
    Echo echo;                  ///< echo on the whole mix
    std::vector<Sound> sounds;  ///< sounds referenced by NoteEvent::soundIndex
    std::vector<Voice> voices;
    std::vector<Track> tracks;
};

}  // namespace Regolith::Sfx
