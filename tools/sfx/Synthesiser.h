#pragma once
/// Renders a parsed recipe to 16-bit samples.

#include "Recipe.h"

#include <cstdint>
#include <vector>

namespace Regolith::Sfx {

/// A rendered sound, ready to be written as a WAV file.
struct RenderedSound {
    int sampleRate = 44100;
    bool loop = false;
    std::vector<std::int16_t> samples;  ///< mono, normalised to the recipe's peak level
    double normalisationDb = 0.0;       ///< gain applied to reach the peak level (full scale = 1 before it)
};

/// The exact length in samples of a looping recipe: bars of the tempo for a piece with tracks,
/// otherwise its `length`. 0 for a sound that does not loop.
std::int64_t LoopLengthSamples(const Recipe& recipe);

/// Renders the recipe. A loop is exactly LoopLengthSamples() long and wraps seamlessly: note
/// tails, filters and echoes that run past its end continue at its start, and voices held
/// through the loop are tuned to a whole number of cycles. A one-shot sound lasts `length`
/// when given, otherwise until its last note, echo and filter ring have died away.
/// The loudest sample is scaled to the recipe's peak level. Throws RecipeError when the
/// recipe renders to silence.
RenderedSound Render(const Recipe& recipe);

/// Peak level of 16-bit samples in dBFS (full scale 32768); -infinity for silence.
double PeakDbfs(const std::vector<std::int16_t>& samples);

}  // namespace Regolith::Sfx
