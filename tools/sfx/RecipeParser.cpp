/*
 * Reads recipe text into a Recipe in two stages. Parse feeds each line to ParseLine, which splits
 * it and hands it to the handler of the open block; top-level settings, instruments and voices go
 * straight into m_Recipe, while tracks and patterns are kept raw. Resolve then runs once, after
 * the last line, to look up names, lay the notes out in ticks and check the rules that span
 * several lines. The first fault throws a RecipeError, so a caller gets a complete recipe or none.
 * A Parser serves one text, because Parse moves its result out.
 */
#include "RecipeParser.h"

#include "NoteSyntax.h"
#include "RecipeError.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace Regolith::Sfx {

namespace {

// ---------------------------------------------------------------------------------------------
// Raw sequences, kept until the whole file is read so that blocks may come in any order.

struct SequenceItem {
    // Hit and Play keep just a name, which Expand looks up later. Bar takes no time and serves as
    // a check on the count.
    enum class Kind { Note, Rest, Hit, Bar, Play };
    Kind kind = Kind::Rest;
    std::vector<int> notes;  ///< MIDI numbers of a note or chord
    std::string name;        ///< instrument of a hit, pattern of a play
    std::int64_t ticks = 0;
    int times = 1;
    int transpose = 0;
    int line = 0;
};

// A track as written. The instrument stays a name until Resolve, so it may be defined further
// down; instrumentLine lets an unknown name be reported where it was written rather than at the
// top of the track.
struct RawTrack {
    std::string name;
    std::string instrument;
    int instrumentLine = 0;
    double level = 1.0;
    Echo echo;
    std::vector<SequenceItem> items;
    int line = 0;
};

// Items are stored untransposed, so the same pattern can be played at several pitches.
struct RawPattern {
    std::vector<SequenceItem> items;
    int line = 0;
};

/// A command line split into its keyword, plain arguments and `key=value` arguments.
struct Command {
    std::string keyword;
    std::vector<std::string> args;
    std::map<std::string, std::string> named;
    int line = 0;
};

// Selects the handler for the next line. One value is enough because blocks do not nest: a block
// can be opened only from None.
enum class Block { None, Instrument, Voice, Track, Pattern };

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The stream form leaves out trailing zeros: 0.001 prints as "0.001", where std::to_string would
// give "0.001000".
std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class Parser {
public:
    explicit Parser(std::string fileName) { m_Recipe.fileName = std::move(fileName); }

    Recipe Parse(std::string_view text) {
        int lineNumber = 0;
        std::size_t start = 0;
        // Text that ends in a newline yields one more, empty line, which ParseLine ignores. A last
        // line without a newline ends at text.size(), and start then moves past it and stops the
        // loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++lineNumber;
            ParseLine(text.substr(start, end - start), lineNumber);
            start = end + 1;
        }
        // The fault is reported at the line that opened the block. A forgotten 'end' can also show
        // up earlier, when the opening line of the next block is read as a setting of this one.
        if (m_Block != Block::None) {
            Fail(m_BlockLine, "block " + Quote(m_BlockTitle) + " has no 'end'");
        }
        Resolve();
        // A member is not moved implicitly on return, so without std::move the whole recipe would
        // be copied.
        return std::move(m_Recipe);
    }

private:
    // -----------------------------------------------------------------------------------------
    // Errors and argument reading

    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw RecipeError(m_Recipe.fileName, line, message);
    }

    // Reads with from_chars, so the decimal point does not depend on the locale, and insists that
    // the whole text is used: "3s" is refused. Both limits are inclusive. The command supplies the
    // line for the message.
    double Number(const Command& cmd, const std::string& what, const std::string& text, double low, double high) const {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // std::isfinite is needed because from_chars accepts "inf" and "nan", and NaN would pass
        // the range test below, where both comparisons are false.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            Fail(cmd.line, Quote(what) + " must be a number, got " + Quote(text));
        }
        if (value < low || value > high) {
            Fail(cmd.line,
                 Quote(what) + " must be from " + FormatNumber(low) + " to " + FormatNumber(high) + ", got " + text);
        }
        return value;
    }

    // Works in long long so that `seed` can use its full range up to 4294967295, which a 32-bit
    // int cannot hold. Callers cast down afterwards and rely on the limits they pass to keep that
    // cast in range.
    long long Integer(const Command& cmd, const std::string& what, const std::string& text, long long low,
                      long long high) const {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            Fail(cmd.line, Quote(what) + " must be a whole number, got " + Quote(text));
        }
        if (value < low || value > high) {
            Fail(cmd.line, Quote(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
                               ", got " + text);
        }
        return value;
    }

    // The limits matter for plain hertz: note names run from about 15.4 Hz (Cb0) to about 8372 Hz
    // (B#8) and fit anyway. An infinite value is stopped by the upper limit.
    double Pitch(const Command& cmd, const std::string& what, const std::string& text) const {
        const auto hertz = ParsePitch(text);
        if (!hertz || *hertz < 1.0 || *hertz > 20000.0) {
            Fail(cmd.line, Quote(what) + " must be a note name like A4 or hertz from 1 to 20000, got " + Quote(text));
        }
        return *hertz;
    }

    /// Checks the argument count and that only the listed `key=value` names appear.
    void Expect(const Command& cmd, std::size_t minArgs, std::size_t maxArgs,
                std::initializer_list<const char*> keys = {}) const {
        for (const auto& [key, value] : cmd.named) {
            bool known = false;
            std::string list;
            for (const char* allowed : keys) {
                known = known || key == allowed;
                list += list.empty() ? "" : ", ";
                list += allowed;
            }
            if (!known) {
                Fail(cmd.line, "unknown setting " + Quote(key) + " for " + Quote(cmd.keyword) +
                                   (list.empty() ? std::string(" (it takes none)") : " (expected " + list + ")"));
            }
        }
        // Handlers read cmd.args[0] without a check of their own, so a call with minArgs of 1 has
        // to come before that read.
        if (cmd.args.size() < minArgs || cmd.args.size() > maxArgs) {
            std::string expected = minArgs == maxArgs ? std::to_string(minArgs)
                                                      : std::to_string(minArgs) + " to " + std::to_string(maxArgs);
            Fail(cmd.line,
                 Quote(cmd.keyword) + " takes " + expected + " value(s), got " + std::to_string(cmd.args.size()));
        }
    }

    // Null means the key was not written, which callers need to tell apart from a written default.
    // The pointer refers into cmd and lasts no longer than it does.
    const std::string* Named(const Command& cmd, const std::string& key) const {
        const auto it = cmd.named.find(key);
        return it == cmd.named.end() ? nullptr : &it->second;
    }

    // The fallback is not checked against the limits. Callers use this to pass -1.0 where a
    // written value must be above zero, so a setting left out cannot be mistaken for one given.
    double NamedNumber(const Command& cmd, const std::string& key, double fallback, double low, double high) const {
        const std::string* text = Named(cmd, key);
        return text ? Number(cmd, key, *text, low, high) : fallback;
    }

    // -----------------------------------------------------------------------------------------
    // Lines

    Command Split(std::string_view text, int line) const {
        Command cmd;
        cmd.line = line;
        std::size_t pos = 0;
        bool first = true;
        while (pos < text.size()) {
            // '\r' counts as a blank because LoadRecipeFile reads in binary mode, so lines ending
            // in "\r\n" still carry it here.
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) {
                ++pos;
            }
            if (pos >= text.size() || text[pos] == '#') {
                break;  // a token starting with '#' begins a comment; "F#3" is a note
            }
            std::size_t end = pos;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') {
                ++end;
            }
            const std::string token(text.substr(pos, end - pos));
            pos = end;
            if (first) {
                cmd.keyword = token;
                first = false;
                continue;
            }
            // The split is at the first '=', so later ones belong to the value. Tokens of a
            // `notes` line stay whole and are judged as part of the sequence.
            const std::size_t equals = token.find('=');
            if (equals != std::string::npos && cmd.keyword != "notes") {
                const std::string key = token.substr(0, equals);
                if (key.empty() || equals + 1 == token.size()) {
                    Fail(line, "malformed setting " + Quote(token) + " (write key=value)");
                }
                // emplace keeps the first value and reports false on a repeat, which is how "to=A4
                // to=A5" is caught.
                if (!cmd.named.emplace(key, token.substr(equals + 1)).second) {
                    Fail(line, "setting " + Quote(key) + " is given twice");
                }
            } else {
                cmd.args.push_back(token);
            }
        }
        return cmd;
    }

    // Blank and comment lines have an empty keyword and stop early. 'end' is handled ahead of the
    // switch, so it closes each kind of block alike. Elsewhere the open block decides what a word
    // means: `instrument` opens a block at the top level but names the sound to play inside a
    // track.
    void ParseLine(std::string_view text, int line) {
        const Command cmd = Split(text, line);
        if (cmd.keyword.empty()) {
            return;
        }
        if (cmd.keyword == "end") {
            Expect(cmd, 0, 0);
            if (m_Block == Block::None) {
                Fail(line, "'end' without an open block");
            }
            CloseBlock();
            return;
        }
        switch (m_Block) {
            case Block::None:
                TopLevel(cmd);
                break;
            case Block::Instrument:
                SoundSetting(cmd, CurrentSound(), true);
                break;
            case Block::Voice:
                VoiceSetting(cmd);
                break;
            case Block::Track:
                TrackSetting(cmd);
                break;
            case Block::Pattern:
                PatternSetting(cmd);
                break;
        }
    }

    // -----------------------------------------------------------------------------------------
    // Top level

    void Once(const Command& cmd) {
        // emplace does not overwrite, so on a repeat the iterator still gives the line of the
        // first use for the message. Block openers skip this check because a recipe may hold
        // several blocks of a kind.
        const auto [it, inserted] = m_TopSeen.emplace(cmd.keyword, cmd.line);
        if (!inserted) {
            Fail(cmd.line, Quote(cmd.keyword) + " is already set on line " + std::to_string(it->second));
        }
    }

    // A drum hit is written as a bare instrument name, and ParseNotes tries "|", "r" and note
    // names before it. An instrument called "C4" or "r" could therefore never be played as a hit.
    // Tracks and patterns follow the same rule.
    void CheckNewName(const Command& cmd, const std::string& kind) {
        Expect(cmd, 1, 1);
        const std::string& name = cmd.args[0];
        if (ParseNoteName(name) || name == "r" || name == "|") {
            Fail(cmd.line, kind + " name " + Quote(name) + " reads as a note or a rest; choose another");
        }
    }

    void TopLevel(const Command& cmd) {
        Recipe& r = m_Recipe;
        const std::string& k = cmd.keyword;
        if (k == "instrument") {
            CheckNewName(cmd, "instrument");
            if (m_Instruments.count(cmd.args[0])) {
                Fail(cmd.line, "instrument " + Quote(cmd.args[0]) + " is already defined on line " +
                                   std::to_string(r.sounds[m_Instruments[cmd.args[0]]].line));
            }
            // The size before the append is the index of the new sound, so the first instrument
            // gets 0; taken after emplace_back it would point one too far. The name is known from
            // here on, even though its settings are still to come, which SoundSetting has to allow
            // for in `use`.
            m_Instruments[cmd.args[0]] = static_cast<int>(r.sounds.size());
            r.sounds.emplace_back();
            r.sounds.back().line = cmd.line;
            Open(Block::Instrument, cmd, "instrument " + cmd.args[0]);
        } else if (k == "voice") {
            Expect(cmd, 0, 0);
            r.voices.emplace_back();
            r.voices.back().line = cmd.line;
            r.voices.back().sound.line = cmd.line;
            Open(Block::Voice, cmd, "voice");
        } else if (k == "track") {
            CheckNewName(cmd, "track");
            // Tracks live in a vector, which keeps their written order, so a duplicate is found by
            // searching.
            for (const RawTrack& other : m_Tracks) {
                if (other.name == cmd.args[0]) {
                    Fail(cmd.line,
                         "track " + Quote(other.name) + " is already defined on line " + std::to_string(other.line));
                }
            }
            m_Tracks.emplace_back();
            m_Tracks.back().name = cmd.args[0];
            m_Tracks.back().line = cmd.line;
            Open(Block::Track, cmd, "track " + cmd.args[0]);
        } else if (k == "pattern") {
            CheckNewName(cmd, "pattern");
            if (m_Patterns.count(cmd.args[0])) {
                Fail(cmd.line, "pattern " + Quote(cmd.args[0]) + " is already defined on line " +
                                   std::to_string(m_Patterns[cmd.args[0]].line));
            }
            m_CurrentPattern = cmd.args[0];
            // Indexing creates the entry here, so even a pattern without notes exists and can be
            // played. Later lines of the block reach it through m_CurrentPattern.
            m_Patterns[m_CurrentPattern].line = cmd.line;
            Open(Block::Pattern, cmd, "pattern " + cmd.args[0]);
        } else if (k == "rate") {
            Once(cmd);
            Expect(cmd, 1, 1);
            // The broad limits keep the cast to int in range; the test below then admits just two
            // rates.
            r.sampleRate = static_cast<int>(Integer(cmd, k, cmd.args[0], 0, 1000000));
            if (r.sampleRate != 44100 && r.sampleRate != 22050) {
                Fail(cmd.line, "'rate' must be 44100 or 22050, got " + cmd.args[0]);
            }
        } else if (k == "peak") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.peakDb = Number(cmd, k, cmd.args[0], -40.0, 0.0);
        } else if (k == "length") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.length = Number(cmd, k, cmd.args[0], 0.001, 600.0);
            m_LengthLine = cmd.line;
        } else if (k == "loop") {
            Once(cmd);
            Expect(cmd, 1, 1);
            if (cmd.args[0] != "yes" && cmd.args[0] != "no") {
                Fail(cmd.line, "'loop' must be yes or no, got " + Quote(cmd.args[0]));
            }
            r.loop = cmd.args[0] == "yes";
        } else if (k == "tempo") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.tempo = Number(cmd, k, cmd.args[0], 20.0, 400.0);
        } else if (k == "meter") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.meter = static_cast<int>(Integer(cmd, k, cmd.args[0], 1, 16));
        } else if (k == "bars") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.bars = static_cast<int>(Integer(cmd, k, cmd.args[0], 1, 1000));
        } else if (k == "seed") {
            Once(cmd);
            Expect(cmd, 1, 1);
            r.seed = static_cast<std::uint32_t>(Integer(cmd, k, cmd.args[0], 0, 4294967295LL));
        } else if (k == "echo") {
            Once(cmd);
            r.echo = ParseEcho(cmd);
        } else if (k == "format") {
            Once(cmd);
            // Expect lets quality= through for both formats, so that wav can refuse it with a
            // message of its own.
            Expect(cmd, 1, 1, {"quality"});
            if (cmd.args[0] == "wav") {
                r.format = Recipe::Format::Wav;
                if (Named(cmd, "quality")) Fail(cmd.line, "'format wav' takes no quality");
            } else if (cmd.args[0] == "ogg") {
                r.format = Recipe::Format::Ogg;
                r.quality = NamedNumber(cmd, "quality", 0.1, -0.1, 1.0);
            } else {
                Fail(cmd.line, "'format' must be wav or ogg, got " + Quote(cmd.args[0]));
            }
        } else {
            Fail(cmd.line, "unknown command " + Quote(k) +
                               " (expected rate, peak, length, loop, tempo, meter, bars, seed, format, echo, "
                               "instrument, voice, track or pattern)");
        }
    }

    // Records the opening line and title for later messages. Clearing m_BlockHasSettings is what
    // allows `use` in the new block; left over from the block before, it would make the first line
    // look like a later one.
    void Open(Block block, const Command& cmd, std::string title) {
        m_Block = block;
        m_BlockLine = cmd.line;
        m_BlockTitle = std::move(title);
        m_BlockHasSettings = false;
    }

    void CloseBlock() { m_Block = Block::None; }

    // Serves the whole mix, a voice and a track alike. As delay= and mix= are required, their
    // fallbacks are not reached; feedback= may be left out and is then 0. A mix of 0 is accepted
    // and leaves Echo::enabled() false.
    Echo ParseEcho(const Command& cmd) const {
        Expect(cmd, 0, 0, {"delay", "feedback", "mix"});
        if (!Named(cmd, "delay") || !Named(cmd, "mix")) {
            Fail(cmd.line, "'echo' needs delay= and mix=");
        }
        Echo echo;
        echo.delay = NamedNumber(cmd, "delay", 0.0, 0.001, 5.0);
        echo.feedback = NamedNumber(cmd, "feedback", 0.0, 0.0, 0.9);
        echo.mix = NamedNumber(cmd, "mix", 0.0, 0.0, 1.0);
        return echo;
    }

    // -----------------------------------------------------------------------------------------
    // Sound settings shared by instruments and voices

    Sound& CurrentSound() { return m_Recipe.sounds.back(); }

    // Applies one line to `sound` in place, so a later line overrides an earlier one. VoiceSetting
    // passes on what it does not handle itself, with isInstrumentBlock false, which changes the
    // `use` check and the list in the error text. The reference points into a vector, so nothing
    // may be added to that vector while the block is open; sounds and voices are added only at the
    // top level.
    void SoundSetting(const Command& cmd, Sound& sound, bool isInstrumentBlock) {
        const std::string& k = cmd.keyword;
        // Read before the flag is set, otherwise no line would count as the first.
        const bool wasFirst = !m_BlockHasSettings;
        m_BlockHasSettings = true;
        if (k == "use") {
            Expect(cmd, 1, 1);
            if (!wasFirst) {
                Fail(cmd.line, "'use' must be the first line of its block");
            }
            const auto it = m_Instruments.find(cmd.args[0]);
            // An instrument whose index + 1 equals the size is the one being defined, already in
            // the map but not finished. With three sounds, index 2 inside an instrument block is
            // the block itself. In a voice the last instrument is complete, so the test does not
            // apply.
            if (it == m_Instruments.end() || (isInstrumentBlock && it->second + 1 == int(m_Recipe.sounds.size()))) {
                Fail(cmd.line, "unknown instrument " + Quote(cmd.args[0]) +
                                   " (an instrument must be defined above the block that uses it)");
            }
            // The whole sound is copied, including envelope.isSet, which is why `use` must come
            // first: it would wipe out earlier settings. Being a copy, it can be changed without
            // touching the source. The line is put back because the message for a duplicate
            // instrument reads it.
            const int line = sound.line;
            sound = m_Recipe.sounds[it->second];
            sound.line = line;
        } else if (k == "wave") {
            Expect(cmd, 1, 1, {"duty"});
            const std::string& name = cmd.args[0];
            if (name == "sine") {
                sound.wave = Waveform::Sine;
            } else if (name == "square") {
                sound.wave = Waveform::Square;
            } else if (name == "saw") {
                sound.wave = Waveform::Saw;
            } else if (name == "triangle") {
                sound.wave = Waveform::Triangle;
            } else if (name == "noise") {
                sound.wave = Waveform::Noise;
            } else {
                Fail(cmd.line, "unknown wave " + Quote(name) + " (expected sine, square, saw, triangle or noise)");
            }
            if (Named(cmd, "duty") && sound.wave != Waveform::Square) {
                Fail(cmd.line, "'duty' applies to the square wave only");
            }
            // Without duty= the value goes back to 0.5, even after a `use` that brought in another
            // one.
            sound.duty = NamedNumber(cmd, "duty", 0.5, 0.01, 0.99);
        } else if (k == "pitch") {
            Expect(cmd, 1, 1);
            sound.pitch = Pitch(cmd, k, cmd.args[0]);
        } else if (k == "detune") {
            Expect(cmd, 1, 1);
            sound.detune = Number(cmd, k, cmd.args[0], -1200.0, 1200.0);
        } else if (k == "slide") {
            Expect(cmd, 0, 0, {"to", "by", "time", "delay", "curve"});
            const std::string* to = Named(cmd, "to");
            const std::string* by = Named(cmd, "by");
            // The two null tests are equal when both settings are given or neither is, and both
            // cases are refused.
            if ((to == nullptr) == (by == nullptr)) {
                Fail(cmd.line, "'slide' needs either to= (a pitch) or by= (semitones)");
            }
            // A fresh Slide replaces the old one whole, so settings not named here return to their
            // defaults instead of keeping what `use` copied.
            Slide slide;
            slide.enabled = true;
            slide.relative = by != nullptr;
            // The number has no meaning without `relative`: to=A4 stores 440 hertz with false,
            // by=-12 stores -12 semitones with true.
            slide.target = to ? Pitch(cmd, "to", *to) : Number(cmd, "by", *by, -96.0, 96.0);
            slide.time = NamedNumber(cmd, "time", -1.0, 0.001, 60.0);
            slide.delay = NamedNumber(cmd, "delay", 0.0, 0.0, 60.0);
            if (const std::string* curve = Named(cmd, "curve")) {
                if (*curve == "exp") {
                    slide.curve = SlideCurve::Exponential;
                } else if (*curve == "linear") {
                    slide.curve = SlideCurve::Linear;
                } else {
                    Fail(cmd.line, "'curve' must be exp or linear, got " + Quote(*curve));
                }
            }
            sound.slide = slide;
        } else if (k == "vibrato") {
            Expect(cmd, 0, 0, {"rate", "depth", "delay"});
            if (!Named(cmd, "rate") || !Named(cmd, "depth")) {
                Fail(cmd.line, "'vibrato' needs rate= and depth=");
            }
            // The lower limit is above 0 because a rate of 0 stands for "off" in Modulation.
            sound.vibrato.rate = NamedNumber(cmd, "rate", 0.0, 0.01, 50.0);
            sound.vibrato.depth = NamedNumber(cmd, "depth", 0.0, 0.0, 24.0);
            sound.vibrato.delay = NamedNumber(cmd, "delay", 0.0, 0.0, 60.0);
        } else if (k == "tremolo") {
            Expect(cmd, 0, 0, {"rate", "depth"});
            if (!Named(cmd, "rate") || !Named(cmd, "depth")) {
                Fail(cmd.line, "'tremolo' needs rate= and depth=");
            }
            sound.tremolo.rate = NamedNumber(cmd, "rate", 0.0, 0.01, 100.0);
            sound.tremolo.depth = NamedNumber(cmd, "depth", 0.0, 0.0, 1.0);
        } else if (k == "adsr") {
            Expect(cmd, 0, 0, {"attack", "decay", "sustain", "release"});
            if (cmd.named.empty()) {
                Fail(cmd.line, "'adsr' needs at least one of attack=, decay=, sustain=, release=");
            }
            Envelope& env = sound.envelope;
            // The fallbacks are the current values, so the line changes only what it names: after
            // `use` of an instrument with a decay of 0.2, "adsr release=0.5" keeps that decay.
            env.attack = NamedNumber(cmd, "attack", env.attack, 0.0, 60.0);
            env.decay = NamedNumber(cmd, "decay", env.decay, 0.0, 60.0);
            env.sustain = NamedNumber(cmd, "sustain", env.sustain, 0.0, 1.0);
            env.release = NamedNumber(cmd, "release", env.release, 0.0, 60.0);
            // Resolve reads this flag to refuse an envelope on a voice held through a loop.
            env.isSet = true;
        } else if (k == "lowpass" || k == "highpass") {
            Expect(cmd, 1, 1, {"to", "time"});
            // checked against the 44100 Hz band, whichever line `rate` is on
            constexpr double nyquist = 22050.0;
            FilterSetting filter;
            filter.cutoff = Number(cmd, k, cmd.args[0], 10.0, nyquist);
            filter.to = NamedNumber(cmd, "to", -1.0, 10.0, nyquist);
            filter.time = NamedNumber(cmd, "time", -1.0, 0.001, 60.0);
            // Without to= the filter has no sweep, so a time alone would have nothing to act on.
            if (Named(cmd, "time") && !Named(cmd, "to")) {
                Fail(cmd.line, "'time' needs a 'to' cutoff to sweep to");
            }
            (k == "lowpass" ? sound.lowpass : sound.highpass) = filter;
        } else if (k == "gain") {
            Expect(cmd, 1, 1);
            sound.gain = Number(cmd, k, cmd.args[0], 0.0, 10.0);
        } else if (k == "gate") {
            Expect(cmd, 1, 1);
            sound.gate = Number(cmd, k, cmd.args[0], 0.01, 1.0);
        } else {
            Fail(cmd.line, "unknown setting " + Quote(k) + " in " + Quote(m_BlockTitle) +
                               (isInstrumentBlock ? std::string(" (expected use, wave, pitch, detune, slide, vibrato, "
                                                                "tremolo, adsr, lowpass, highpass, gain or gate)")
                                                  : std::string(" (expected use, start, length, echo, wave, pitch, "
                                                                "detune, slide, vibrato, tremolo, adsr, lowpass, "
                                                                "highpass, gain or gate)")));
        }
    }

    // Handles where and how long the voice sounds, plus its echo, and leaves the rest to
    // SoundSetting. The branches here bypass that method, so each sets m_BlockHasSettings itself;
    // otherwise `use` could follow a `start` line.
    void VoiceSetting(const Command& cmd) {
        Voice& voice = m_Recipe.voices.back();
        if (cmd.keyword == "start") {
            m_BlockHasSettings = true;
            Expect(cmd, 1, 1);
            voice.start = Number(cmd, "start", cmd.args[0], 0.0, 600.0);
        } else if (cmd.keyword == "length") {
            m_BlockHasSettings = true;
            Expect(cmd, 1, 1);
            if (cmd.args[0] == "loop") {
                // Both branches write both fields, so when `length` is repeated the last line wins
                // completely.
                voice.held = true;
                voice.length = 0.0;
            } else {
                voice.held = false;
                // A written 0 has the same effect as no `length` line: Resolve fills in attack
                // plus decay.
                voice.length = Number(cmd, "length", cmd.args[0], 0.0, 600.0);
            }
        } else if (cmd.keyword == "echo") {
            m_BlockHasSettings = true;
            voice.echo = ParseEcho(cmd);
        } else {
            SoundSetting(cmd, voice.sound, false);
        }
    }

    // -----------------------------------------------------------------------------------------
    // Tracks and patterns

    void TrackSetting(const Command& cmd) {
        RawTrack& track = m_Tracks.back();
        const std::string& k = cmd.keyword;
        if (k == "instrument") {
            Expect(cmd, 1, 1);
            // Only the name is stored. Resolve looks it up once for the track, so it also covers
            // notes written above this line.
            track.instrument = cmd.args[0];
            track.instrumentLine = cmd.line;
        } else if (k == "level") {
            Expect(cmd, 1, 1);
            track.level = Number(cmd, k, cmd.args[0], 0.0, 10.0);
        } else if (k == "echo") {
            track.echo = ParseEcho(cmd);
        } else if (k == "notes") {
            // `notes` and `play` lines add to the same list in written order, so a long track can
            // be spread over many lines.
            ParseNotes(cmd, track.items);
        } else if (k == "play") {
            Expect(cmd, 1, 1, {"times", "transpose"});
            // ticks stays 0 for a play item, because its length depends on a pattern that may not
            // have been read yet.
            SequenceItem item;
            item.kind = SequenceItem::Kind::Play;
            item.name = cmd.args[0];
            item.times =
                static_cast<int>(Named(cmd, "times") ? Integer(cmd, "times", *Named(cmd, "times"), 1, 256) : 1);
            item.transpose = static_cast<int>(
                Named(cmd, "transpose") ? Integer(cmd, "transpose", *Named(cmd, "transpose"), -48, 48) : 0);
            item.line = cmd.line;
            track.items.push_back(item);
        } else {
            Fail(cmd.line, "unknown setting " + Quote(k) + " in " + Quote(m_BlockTitle) +
                               " (expected instrument, level, echo, notes or play)");
        }
    }

    void PatternSetting(const Command& cmd) {
        // Because `play` is refused here, patterns cannot call one another, and the recursion in
        // Expand ends after one level.
        if (cmd.keyword != "notes") {
            Fail(cmd.line, "unknown setting " + Quote(cmd.keyword) + " in " + Quote(m_BlockTitle) +
                               " (a pattern holds only notes lines)");
        }
        ParseNotes(cmd, m_Patterns[m_CurrentPattern].items);
    }

    /// `notes` takes pairs "WHAT VALUE" (a note, a chord "C4,E4,G4", a rest "r" or an instrument
    /// name for a drum hit, then a note value) and bar lines "|".
    void ParseNotes(const Command& cmd, std::vector<SequenceItem>& items) const {
        const std::vector<std::string>& tokens = cmd.args;
        if (tokens.empty()) {
            Fail(cmd.line, "'notes' needs at least one note");
        }
        std::size_t i = 0;
        while (i < tokens.size()) {
            const std::string& what = tokens[i];
            SequenceItem item;
            item.line = cmd.line;
            // A bar line takes one token and everything else takes two, so i moves by 1 here and
            // by 2 at the bottom of the loop.
            if (what == "|") {
                item.kind = SequenceItem::Kind::Bar;
                items.push_back(item);
                ++i;
                continue;
            }
            if (i + 1 >= tokens.size()) {
                Fail(cmd.line, Quote(what) + " needs a note value after it (like 4 for a quarter note)");
            }
            const std::string& value = tokens[i + 1];
            const auto ticks = ParseNoteValue(value);
            if (!ticks) {
                Fail(cmd.line, "bad note value " + Quote(value) + " after " + Quote(what) +
                                   " (expected 1, 2, 4, 8, 16, 32 or 64, optionally with '.' or 't', tied with '+')");
            }
            item.ticks = *ticks;
            if (what == "r") {
                item.kind = SequenceItem::Kind::Rest;
            } else if (ParseNoteName(what) || what.find(',') != std::string::npos) {
                // A comma is enough to treat the token as a chord, so a slip such as "C4,H4" is
                // reported as a bad note in a chord and not as an unknown instrument.
                item.kind = SequenceItem::Kind::Note;
                std::size_t start = 0;
                // A single note makes one pass, with comma set to the end of the text. The <=
                // gives a trailing comma an extra pass with an empty part, so "C4," is refused.
                while (start <= what.size()) {
                    std::size_t comma = what.find(',', start);
                    if (comma == std::string::npos) {
                        comma = what.size();
                    }
                    const std::string part = what.substr(start, comma - start);
                    const auto note = ParseNoteName(part);
                    if (!note) {
                        Fail(cmd.line, "bad note " + Quote(part) + " in chord " + Quote(what) +
                                           " (expected a note name like C4, F#3 or Bb2)");
                    }
                    item.notes.push_back(*note);
                    start = comma + 1;
                }
            } else {
                // Whatever is left is taken for an instrument name. A misspelt note such as "H4"
                // lands here too and is reported by Expand, once all the instruments are known.
                item.kind = SequenceItem::Kind::Hit;
                item.name = what;
            }
            items.push_back(item);
            i += 2;
        }
    }

    // -----------------------------------------------------------------------------------------
    // Resolution: names, lengths and loop rules, once the whole file is known

    std::string DescribeTicks(std::int64_t ticks) const {
        // With a meter of 4 a bar is 4 * 96 = 384 ticks, so 432 ticks read as 1 bar and 48 / 96 =
        // 0.5 beat. The meter is at least 1, so the divisions are sound.
        const std::int64_t barTicks = static_cast<std::int64_t>(m_Recipe.meter) * k_TicksPerQuarter;
        const std::int64_t bars = ticks / barTicks;
        const double beats = static_cast<double>(ticks % barTicks) / k_TicksPerQuarter;
        return std::to_string(bars) + " bar(s) and " + FormatNumber(beats) + " beat(s)";
    }

    /// Appends the events of `items` to `track`, starting at `position` ticks.
    void Expand(const std::vector<SequenceItem>& items, int transpose, int trackInstrument, const RawTrack& raw,
                Track& track, std::int64_t& position, bool insidePattern) const {
        const std::int64_t barTicks = static_cast<std::int64_t>(m_Recipe.meter) * k_TicksPerQuarter;
        // Bar lines are counted from where this call began: the start of the track, or the start
        // of the pattern for a nested call. A pattern played from the middle of a bar is thus
        // still checked by its own count. `position` is a reference, so what a nested call adds
        // moves the caller on as well.
        const std::int64_t origin = position;
        for (const SequenceItem& item : items) {
            switch (item.kind) {
                case SequenceItem::Kind::Bar:
                    // In a meter of 3 a bar is 288 ticks: a bar line after three quarters passes,
                    // one after two (192) fails. A bar line at the very start passes too, as the
                    // remainder is 0.
                    if ((position - origin) % barTicks != 0) {
                        Fail(item.line, "bar line after " + DescribeTicks(position - origin) + " of " +
                                            (insidePattern ? std::string("the pattern") : Quote(raw.name)) +
                                            " is not at the start of a bar");
                    }
                    break;
                case SequenceItem::Kind::Rest:
                    position += item.ticks;
                    break;
                case SequenceItem::Kind::Note:
                    // Tested per note and not once per track, so a track made only of hits and
                    // rests needs no instrument.
                    if (trackInstrument < 0) {
                        Fail(item.line, "track " + Quote(raw.name) + " plays notes but has no 'instrument' line");
                    }
                    for (const int note : item.notes) {
                        const int shifted = note + transpose;
                        // 12 is C0 and 120 is B#8, the highest name the syntax can write. The test
                        // comes after the shift: C8 is 108, and moved up by 24 it gives 132 and is
                        // refused.
                        if (shifted < 12 || shifted > 120) {
                            Fail(item.line,
                                 "note transposed by " + std::to_string(transpose) + " falls outside octaves 0 to 8");
                        }
                        // Members of a chord share one position, which moves on only once, after
                        // the loop.
                        track.notes.push_back(
                            {position, item.ticks, NoteFrequency(shifted), trackInstrument, item.line});
                    }
                    position += item.ticks;
                    break;
                case SequenceItem::Kind::Hit: {
                    const auto it = m_Instruments.find(item.name);
                    if (it == m_Instruments.end()) {
                        Fail(item.line, "unknown note or instrument " + Quote(item.name));
                    }
                    // A hit sounds at the instrument's own pitch, so transpose has no effect on
                    // it. A pitch of 0 is accepted for noise alone and goes into the event as
                    // "unpitched".
                    const Sound& sound = m_Recipe.sounds[it->second];
                    if (sound.pitch <= 0.0 && sound.wave != Waveform::Noise) {
                        Fail(item.line,
                             "instrument " + Quote(item.name) + " has no 'pitch', so it cannot play as a hit");
                    }
                    // Only noise can still lack a pitch at this point, and a glide needs one to
                    // start from.
                    if (sound.pitch <= 0.0 && sound.slide.enabled) {
                        Fail(item.line, "instrument " + Quote(item.name) + " slides but has no 'pitch' to slide from");
                    }
                    track.notes.push_back({position, item.ticks, sound.pitch, it->second, item.line});
                    position += item.ticks;
                    break;
                }
                case SequenceItem::Kind::Play: {
                    const auto it = m_Patterns.find(item.name);
                    if (it == m_Patterns.end()) {
                        Fail(item.line, "unknown pattern " + Quote(item.name));
                    }
                    // Each repeat starts where the last one ended and writes its events anew:
                    // times=4 of a pattern with 8 single notes adds 32 events.
                    for (int n = 0; n < item.times; ++n) {
                        Expand(it->second.items, transpose + item.transpose, trackInstrument, raw, track, position,
                               true);
                    }
                    break;
                }
            }
        }
    }

    // The order of the steps matters. Tracks come first because the loop rules look at r.tracks;
    // those rules come before LoopSeconds, so that a looping recipe is known to have a length;
    // voices come last because their start is compared with it.
    void Resolve() {
        Recipe& r = m_Recipe;
        if (r.voices.empty() && m_Tracks.empty()) {
            Fail(0, "the recipe has no voice and no track, so it makes no sound");
        }
        const std::int64_t barTicks = static_cast<std::int64_t>(r.meter) * k_TicksPerQuarter;
        for (const RawTrack& raw : m_Tracks) {
            // Tested inside the loop, so a recipe with voices alone needs no tempo. 0 means "not
            // given", as a written tempo is at least 20.
            if (r.tempo <= 0.0) {
                Fail(raw.line, "track " + Quote(raw.name) + " needs a 'tempo' at the top of the recipe");
            }
            Track track;
            track.name = raw.name;
            track.level = raw.level;
            track.echo = raw.echo;
            track.line = raw.line;
            // -1 marks a track without an instrument; Expand objects only when it meets a note.
            int instrument = -1;
            if (!raw.instrument.empty()) {
                const auto it = m_Instruments.find(raw.instrument);
                if (it == m_Instruments.end()) {
                    Fail(raw.instrumentLine, "unknown instrument " + Quote(raw.instrument));
                }
                instrument = it->second;
            }
            std::int64_t position = 0;
            Expand(raw.items, 0, instrument, raw, track, position, false);
            // The position is still 0 when nothing with a length was written, for example bar
            // lines alone.
            if (position == 0) {
                Fail(raw.line, "track " + Quote(raw.name) + " has no notes");
            }
            track.lengthTicks = position;
            // Ticks are whole numbers, so the comparison is exact: 8 bars in a meter of 4 must
            // come to 8 * 384 = 3072. A track that stops sooner has to be filled up with rests.
            if (r.bars > 0 && position != r.bars * barTicks) {
                Fail(raw.line, "track " + Quote(raw.name) + " is " + DescribeTicks(position) +
                                   " long but the piece is " + std::to_string(r.bars) + " bar(s)");
            }
            r.tracks.push_back(std::move(track));
        }
        // A loop needs one exact length from one source: `bars` when there are tracks, `length`
        // when there are only voices. Giving `length` beside tracks is refused, since the two
        // could disagree.
        if (r.loop) {
            if (!r.tracks.empty()) {
                if (r.bars == 0) {
                    Fail(r.tracks.front().line, "a looping piece with tracks needs 'bars' for its exact length");
                }
                if (r.length) {
                    Fail(m_LengthLine, "a looping piece takes its length from 'bars'; remove 'length'");
                }
            } else if (!r.length) {
                Fail(0, "a looping sound needs a 'length' (or tracks and 'bars')");
            }
        } else if (r.bars > 0 && r.tracks.empty()) {
            // r.bars is above 0 only after a `bars` line, which Once has recorded, so at() finds
            // the entry.
            Fail(m_TopSeen.at("bars"), "'bars' needs at least one track");
        }
        const double loopSeconds = LoopSeconds();
        // The reference is not const because a missing length is filled in below.
        for (Voice& voice : r.voices) {
            // This also covers a pitch brought in by `use`, since the copy is already part of the
            // voice's sound.
            if (voice.sound.pitch <= 0.0 && voice.sound.wave != Waveform::Noise) {
                Fail(voice.line, "voice needs a 'pitch' (only noise may go without one)");
            }
            if (voice.sound.pitch <= 0.0 && voice.sound.slide.enabled) {
                Fail(voice.line, "white noise has no pitch to slide from; give the voice a 'pitch'");
            }
            if (voice.held) {
                if (!r.loop) {
                    Fail(voice.line, "'length loop' is for looping sounds only");
                }
                if (voice.start != 0.0) {
                    Fail(voice.line, "a voice held through the loop starts at 0");
                }
                // The flag is copied by `use`, so an instrument with an `adsr` line is refused
                // here as well.
                if (voice.sound.envelope.isSet) {
                    Fail(voice.line, "a voice held through the loop has no envelope; remove 'adsr' (use tremolo)");
                }
                // A filter target of 0 or more marks a sweep, as -1.0 stands for none. A fixed
                // cutoff is allowed.
                if (voice.sound.slide.enabled || voice.sound.lowpass.to >= 0.0 || voice.sound.highpass.to >= 0.0) {
                    Fail(voice.line,
                         "a voice held through the loop cannot slide or sweep: its end must meet its start");
                }
            } else if (voice.length <= 0.0) {
                // A voice without a length is held just long enough for attack and decay to
                // finish: 0.01 + 0.2 gives 0.21 seconds. With the default envelope this is 0.002
                // seconds.
                voice.length = voice.sound.envelope.attack + voice.sound.envelope.decay;
            }
            // A start exactly at the end of the loop is refused too.
            if (r.loop && voice.start >= loopSeconds) {
                Fail(voice.line, "voice starts at " + FormatNumber(voice.start) + " s, after the loop ends at " +
                                     FormatNumber(loopSeconds) + " s");
            }
        }
    }

    // A written length comes first; otherwise bars times meter gives quarter notes, and 60 / tempo
    // the seconds of each: 8 bars of 4 at 120 give 8 * 4 * 60 / 120 = 16. The result 0.0 means no
    // length is known; Resolve uses the value only for loops, where its earlier checks have ruled
    // that out.
    double LoopSeconds() const {
        const Recipe& r = m_Recipe;
        if (r.length) {
            return *r.length;
        }
        if (r.bars > 0 && r.tempo > 0.0) {
            return r.bars * r.meter * 60.0 / r.tempo;
        }
        return 0.0;
    }

    // Filled in while reading, completed by Resolve and moved out at the end of Parse. fileName is
    // set by the constructor, because Fail needs it from the first line on.
    Recipe m_Recipe;
    Block m_Block = Block::None;
    // Line and title of the latest block, used for messages; Open overwrites them, and they mean
    // something only while m_Block is not None.
    int m_BlockLine = 0;
    std::string m_BlockTitle;
    bool m_BlockHasSettings = false;
    int m_LengthLine = 0;
    // Keyword of each top-level setting seen, with its line, for the "already set" message.
    std::map<std::string, int> m_TopSeen;
    // Maps a name to an index into m_Recipe.sounds, the same index that NoteEvent::soundIndex
    // carries. An index stays valid when the vector grows, where a pointer might not; sounds are
    // only ever appended.
    std::map<std::string, int> m_Instruments;
    std::vector<RawTrack> m_Tracks;
    // Looked up by name in Expand, after the whole text is read, so a track may play a pattern
    // defined below it.
    std::map<std::string, RawPattern> m_Patterns;
    std::string m_CurrentPattern;
};

}  // namespace

// A new Parser for each call keeps names and settings of one recipe out of the next.
Recipe ParseRecipe(std::string_view text, const std::string& fileName) { return Parser(fileName).Parse(text); }

Recipe LoadRecipeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RecipeError(path.string(), 0, "cannot open the recipe file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw RecipeError(path.string(), 0, "cannot read the recipe file");
    }
    // The path goes along as the file name for messages. An empty file arrives as empty text and
    // is refused by Resolve.
    return ParseRecipe(text.str(), path.string());
}

}  // namespace Regolith::Sfx
