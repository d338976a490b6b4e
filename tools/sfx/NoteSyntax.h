#pragma once
/// The note syntax of track sequences: note names ("C4", "F#3", "Bb2") and note values
/// ("4" a quarter, "8." a dotted eighth, "8t" an eighth triplet, "2+8" tied values).

#include <cstdint>
#include <optional>
#include <string_view>

namespace Regolith::Sfx {

/// The MIDI number of a note name: a letter A to G (either case), an optional '#' or 'b',
/// and an octave from 0 to 8 ("C4" = 60, "A4" = 69). Empty when the text is not a note name.
std::optional<int> ParseNoteName(std::string_view text);

/// The length of a note value in ticks (k_TicksPerQuarter per quarter note): 1, 2, 4, 8, 16,
/// 32 or 64, each optionally followed by '.' (dotted) or 't' (triplet), several joined by '+'
/// for a tie. Empty when the text is not a note value.
std::optional<std::int64_t> ParseNoteValue(std::string_view text);

/// Equal-tempered frequency in hertz of a MIDI note number, A4 (69) at 440 Hz.
double NoteFrequency(int midiNote);

/// A pitch given either in hertz ("440", "82.5") or as a note name ("A4"). Empty otherwise.
std::optional<double> ParsePitch(std::string_view text);

}  // namespace Regolith::Sfx
