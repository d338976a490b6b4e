#pragma once
// The Arabic text shaper: turns text in reading (logical) order into text ready for a renderer
// that draws characters left to right one by one.
//   - Arabic letters become their contextual forms (isolated, initial, medial, final) from the
//     Unicode Arabic Presentation Forms, lam followed by alef becomes one lam-alef ligature;
//   - each line (split at "\n") is put in visual order on its own, right to left, and the lines
//     keep their order; Latin words and numbers inside an Arabic line keep reading left to right;
//   - options: keep or drop the diacritic marks (tashkeel), write the digits 0-9 as Arabic-Indic
//     digits (U+0660 to U+0669) or keep them Western.
// A line without Arabic letters comes back exactly as given (no reordering, no digit change), so
// any language's text may pass through it.
#include <string>
#include <string_view>

namespace engine {

class ArabicShaper {
public:
    /// Shapes TEXT (UTF-8; a malformed sequence becomes U+FFFD in a line that is shaped).
    /// SHOWTASHKEEL keeps the diacritic marks; HINDUNUMBERS writes Arabic-Indic digits.
    static std::string Shape(std::string_view text, bool showTashkeel = true, bool hinduNumbers = true);

    /// Whether TEXT holds an Arabic letter, in reading or in presentation form.
    static bool HasArabic(std::string_view text);
};

}  // namespace engine
