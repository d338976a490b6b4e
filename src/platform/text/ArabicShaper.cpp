#include "platform/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

namespace engine {

namespace {

// Decodes UTF-8 without reading past the end of the text; a malformed sequence gives U+FFFD.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        }
        bool ok = extra > 0 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsArabicLetter(char32_t c) {
    return (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3) || (c >= 0x06FA && c <= 0x06FF) ||
           (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08C9) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

// The diacritic marks (harakat, shadda, sukun, the dagger alef, the Quranic marks, and their
// presentation forms).
bool IsTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0xFE70 && c <= 0xFE7F && c != 0xFE73 && c != 0xFE75);
}

// One line, in reading order, that holds Arabic letters: shaped and put in visual order.
std::u32string ShapeLine(std::u32string line, bool showTashkeel, bool hinduNumbers) {
    if (!showTashkeel) std::erase_if(line, IsTashkeel);
    if (hinduNumbers)
        for (char32_t& c : line)
            if (c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    const auto len = static_cast<FriBidiStrIndex>(line.size());
    if (len == 0) return line;

    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // An Arabic line reads right to left as a whole, also when it begins with a Latin word.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction, levels.data()))
        return line;
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_get_joining_types(str.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
    if (!fribidi_reorder_line(flags, types.data(), len, 0, direction, levels.data(), str.data(), nullptr)) return line;

    std::u32string out;
    out.reserve(str.size());
    for (FriBidiChar c : str)
        if (c != 0xFEFF) out.push_back(static_cast<char32_t>(c));  // the filler a lam-alef ligature leaves
    return out;
}

}  // namespace

bool ArabicShaper::HasArabic(std::string_view text) {
    for (char32_t c : Decode(text))
        if (IsArabicLetter(c)) return true;
    return false;
}

std::string ArabicShaper::Shape(std::string_view text, bool showTashkeel, bool hinduNumbers) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        std::u32string decoded = Decode(line);
        bool arabic = false;
        for (char32_t c : decoded) arabic = arabic || IsArabicLetter(c);
        if (!arabic) {
            out.append(line);
        } else {
            for (char32_t c : ShapeLine(std::move(decoded), showTashkeel, hinduNumbers)) Encode(c, out);
        }
        if (cr) out += '\r';
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace engine
