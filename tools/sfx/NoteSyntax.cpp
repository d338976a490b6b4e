/*
 * Turns the short texts of a recipe (note names, note values, pitches) into MIDI numbers, ticks
 * and hertz. Text that does not fit comes back as an empty optional rather than an exception, so
 * the caller can word the error and add its line. ParsePitch builds on the note functions: it
 * tries a note name first and falls back to a plain number.
 */
#include "NoteSyntax.h"

#include "Recipe.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Regolith::Sfx {

std::optional<int> ParseNoteName(std::string_view text) {
    if (text.size() < 2 || text.size() > 3) {
        return std::nullopt;
    }
    static constexpr int k_LetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = text[0];
    if (letter >= 'a' && letter <= 'g') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semitone = k_LetterSemitone[letter - 'A'];
    std::size_t pos = 1;
    if (text.size() == 3) {
        if (text[1] == '#') {
            semitone += 1;
        } else if (text[1] == 'b') {
            semitone -= 1;
        } else {
            return std::nullopt;
        }
        pos = 2;
    }
    const char octaveChar = text[pos];
    if (octaveChar < '0' || octaveChar > '8') {
        return std::nullopt;
    }
    const int octave = octaveChar - '0';
    // Octaves start at C and MIDI 0 lies an octave below C0, hence the + 1: A4 gives (4 + 1) * 12
    // + 9 = 69. An accidental may cross the octave, so Cb4 gives 59, the same as B3.
    return (octave + 1) * 12 + semitone;
}

std::optional<std::int64_t> ParseNoteValue(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t total = 0;
    std::size_t start = 0;
    // The test is <= so that a trailing '+' leads to one more pass with an empty part, which
    // rejects "4+".
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::string_view part =
            text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        if (part.empty()) {
            return std::nullopt;
        }
        std::string_view digits = part;
        char modifier = 0;
        if (digits.back() == '.' || digits.back() == 't') {
            modifier = digits.back();
            digits.remove_suffix(1);
        }
        int denominator = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), denominator);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8 && denominator != 16 &&
            denominator != 32 && denominator != 64) {
            return std::nullopt;
        }
        // A whole note is 384 ticks, and the divisions stay exact for each allowed denominator: a
        // 64th is 6 ticks, dotted 9, triplet 4.
        std::int64_t ticks = k_TicksPerQuarter * 4 / denominator;
        if (modifier == '.') {
            ticks = ticks * 3 / 2;
        } else if (modifier == 't') {
            ticks = ticks * 2 / 3;
        }
        total += ticks;
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }
    return total;
}

double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

std::optional<double> ParsePitch(std::string_view text) {
    if (const auto note = ParseNoteName(text)) {
        return NoteFrequency(*note);
    }
    double hertz = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hertz);
    // The whole text must be used up, so "440Hz" fails. The negated comparison also turns away
    // NaN.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(hertz > 0.0)) {
        return std::nullopt;
    }
    return hertz;
}

}  // namespace Regolith::Sfx
