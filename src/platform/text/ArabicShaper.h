#pragma once
// The Arabic text shaper: turns text in reading (logical) order into text ready for a renderer
// that draws characters left to right one by one.
//   - Arabic letters take their contextual forms (isolated, initial, medial, final) from the
//     Unicode Arabic Presentation Forms, by the Unicode joining rules: diacritic marks and other
//     transparent characters let letters join across them, and lam followed by alef always becomes
//     one lam-alef ligature, the marks on the lam kept and drawn with it;
//   - each line (split at "\n") is a paragraph of its own, put in display order by the Unicode
//     bidirectional algorithm: it reads right to left when its first strong letter is Arabic (or
//     Hebrew), left to right when it is Latin ("Score: 12 ..." keeps its Latin words at the left);
//     the lines keep their order; in a right-to-left run each diacritic mark stands just left of
//     its letter (Unicode's visual order), where the font draws it over that letter;
//   - options: keep or drop the diacritic marks (tashkeel), write the digits 0-9 as Arabic-Indic
//     digits (U+0660 to U+0669) or keep them Western.
// A line without Arabic letters comes back as given (no reordering, no digit change), so any
// language's text may pass through it; only malformed UTF-8 is mended (U+FFFD) on the way.
//
// The result is a ShapedText, which only the shaper makes and which it does not take back: text
// once shaped cannot be shaped again (a second pass would put it back to front).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Text made ready for drawing left to right by ArabicShaper, with the text it was made from.
class ShapedText {
public:
    /// The text given to the shaper, in reading order, byte for byte.
    const std::string& Source() const { return source_; }
    /// The text to draw from left to right (UTF-8); its lines are the source's lines, in order.
    const std::string& Display() const { return display_; }
    /// Whether line LINE (0 the first) reads right to left: it begins at its right end, so a
    /// renderer that wraps it fills its lines from the end. False past the last line.
    bool RightToLeft(size_t line) const { return line < rightToLeft_.size() && rightToLeft_[line]; }
    /// The shaper's options it was made with.
    bool ShowsTashkeel() const { return showTashkeel_; }
    bool HinduNumbers() const { return hinduNumbers_; }

    bool operator==(const ShapedText&) const = default;

private:
    friend class ArabicShaper;
    ShapedText() = default;

    std::string source_;
    std::string display_;
    std::vector<bool> rightToLeft_;
    bool showTashkeel_ = true;
    bool hinduNumbers_ = true;
};

class ArabicShaper {
public:
    /// Shapes TEXT, in reading order (UTF-8). SHOWTASHKEEL keeps the diacritic marks; HINDUNUMBERS
    /// writes Arabic-Indic digits in the lines that hold Arabic.
    static ShapedText Shape(std::string_view text, bool showTashkeel = true, bool hinduNumbers = true);
    /// Text already shaped is in display order: shaping it again would turn it back to front.
    static ShapedText Shape(const ShapedText& shaped, bool showTashkeel = true, bool hinduNumbers = true) = delete;

    /// Whether TEXT holds an Arabic letter, in reading or in presentation form.
    static bool HasArabic(std::string_view text);
};

}  // namespace engine
