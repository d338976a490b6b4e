#pragma once
// How the menu screens write their texts: a localisation key onto a label, the second shaping
// pass some labels take, and the coin balance they show.
#include "platform/text/ArabicShaper.h"

#include <string>

class FixArabicLabel;

namespace engine {
class Engine;
class TextLabel;
}  // namespace engine

class MenuText {
public:
    /// Writes KEY's text to TEXT: the English text (and left to right) when the current language
    /// has none; shaped with FIX's options (the shaper's own without one) when the label reads
    /// right to left.
    static void Localize(engine::Engine& engine, engine::TextLabel* text, const std::string& key,
                         const FixArabicLabel* fix);
    /// The second pass some labels take after Localize: their text shaped again from reading
    /// order, diacritics shown, Western digits, in every language (a shaped text never turns back).
    static void Shape(engine::TextLabel* text);
    /// Localize, then Shape.
    static void LocalizeShaped(engine::Engine& engine, engine::TextLabel* text, const std::string& key,
                               const FixArabicLabel* fix);
    /// Right-to-left TEXT in display order, with FIX's options (the shaper's own without one).
    static engine::ShapedText FixArabicText(const FixArabicLabel* fix, const std::string& text);
    /// The coin balance (0 without a CashManager).
    static int Cash(engine::Engine& engine);
};
