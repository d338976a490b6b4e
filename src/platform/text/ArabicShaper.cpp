#include "platform/text/ArabicShaper.h"

#include "platform/text/Utf8.h"
#include "platform/text/detail/ArabicTables.h"

#include <fribidi.h>

#include <algorithm>
#include <initializer_list>
#include <span>

namespace engine {

namespace {

using detail::BidiClass;
using detail::Joining;

constexpr char32_t kLam = 0x0644;

// The entry of a table of ranges that holds C, or null.
template <typename Range>
const Range* FindRange(std::span<const Range> table, char32_t c) {
    auto it = std::upper_bound(table.begin(), table.end(), c, [](char32_t v, const Range& r) { return v < r.first; });
    if (it == table.begin()) return nullptr;
    --it;
    return c <= it->last ? &*it : nullptr;
}

bool IsArabicLetter(char32_t c) { return FindRange<detail::CodeRange>(detail::kArabicLetters, c) != nullptr; }

// The diacritic marks (harakat, shadda, sukun, the dagger alef, the Quranic marks, and their
// presentation forms).
bool IsTashkeel(char32_t c) { return FindRange<detail::CodeRange>(detail::kArabicMarks, c) != nullptr; }

Joining JoiningOf(char32_t c) {
    const auto* r = FindRange<detail::JoiningRange>(detail::kJoiningTypes, c);
    return r ? r->type : Joining::U;
}

// Whether a letter of type T joins the letter after it in reading order (at its left), and the one
// before it (at its right).
bool JoinsNext(Joining t) { return t == Joining::D || t == Joining::L || t == Joining::C; }
bool JoinsPrevious(Joining t) { return t == Joining::D || t == Joining::R || t == Joining::C; }

const detail::LetterForms* FormsOf(char32_t c) {
    const auto& table = detail::kPresentationForms;
    auto it = std::lower_bound(std::begin(table), std::end(table), c,
                               [](const detail::LetterForms& f, char32_t v) { return f.letter < v; });
    return it != std::end(table) && it->letter == c ? &*it : nullptr;
}

const detail::LamAlefForms* LamAlefOf(char32_t alef) {
    for (const auto& l : detail::kLamAlef)
        if (l.alef == alef) return &l;
    return nullptr;
}

// The contextual forms of LINE (reading order): each letter takes the form its joins ask for, and
// lam with the alef after it becomes one ligature, the marks between them following it.
std::u32string Join(const std::u32string& line) {
    const size_t n = line.size();
    std::vector<Joining> type(n);
    for (size_t i = 0; i < n; ++i) type[i] = JoiningOf(line[i]);
    // Transparent characters (marks) stand aside: a letter joins the nearest one that is not.
    std::vector<bool> joinsPrevious(n), joinsNext(n);
    std::vector<size_t> next(n, n);  // the next character that is not transparent
    size_t previous = n;
    for (size_t i = 0; i < n; ++i) {
        if (type[i] == Joining::T) continue;
        if (previous != n) {
            next[previous] = i;
            if (JoinsNext(type[previous]) && JoinsPrevious(type[i])) joinsNext[previous] = joinsPrevious[i] = true;
        }
        previous = i;
    }

    std::u32string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = line[i];
        if (c == kLam && joinsNext[i] && next[i] < n) {
            if (const detail::LamAlefForms* ligature = LamAlefOf(line[next[i]])) {
                out.push_back(joinsPrevious[i] ? ligature->final : ligature->isolated);
                out.append(line, i + 1, next[i] - i - 1);  // the marks on the lam
                i = next[i];
                continue;
            }
        }
        const detail::LetterForms* forms = FormsOf(c);
        if (!forms) {
            out.push_back(c);
            continue;
        }
        char32_t form = forms->isolated;
        if (joinsPrevious[i] && joinsNext[i])
            form = forms->medial;
        else if (joinsPrevious[i])
            form = forms->final;
        else if (joinsNext[i])
            form = forms->initial;
        out.push_back(form ? form : c);
    }
    return out;
}

FriBidiCharType FriBidiType(BidiClass c) {
    switch (c) {
        case BidiClass::L:
            return FRIBIDI_TYPE_LTR;
        case BidiClass::R:
            return FRIBIDI_TYPE_RTL;
        case BidiClass::AL:
            return FRIBIDI_TYPE_AL;
        case BidiClass::EN:
            return FRIBIDI_TYPE_EN;
        case BidiClass::ES:
            return FRIBIDI_TYPE_ES;
        case BidiClass::ET:
            return FRIBIDI_TYPE_ET;
        case BidiClass::AN:
            return FRIBIDI_TYPE_AN;
        case BidiClass::CS:
            return FRIBIDI_TYPE_CS;
        case BidiClass::NSM:
            return FRIBIDI_TYPE_NSM;
        case BidiClass::BN:
            return FRIBIDI_TYPE_BN;
        case BidiClass::B:
            return FRIBIDI_TYPE_BS;
        case BidiClass::S:
            return FRIBIDI_TYPE_SS;
        case BidiClass::WS:
            return FRIBIDI_TYPE_WS;
        case BidiClass::ON:
            return FRIBIDI_TYPE_ON;
        case BidiClass::LRE:
            return FRIBIDI_TYPE_LRE;
        case BidiClass::LRO:
            return FRIBIDI_TYPE_LRO;
        case BidiClass::RLE:
            return FRIBIDI_TYPE_RLE;
        case BidiClass::RLO:
            return FRIBIDI_TYPE_RLO;
        case BidiClass::PDF:
            return FRIBIDI_TYPE_PDF;
        case BidiClass::LRI:
            return FRIBIDI_TYPE_LRI;
        case BidiClass::RLI:
            return FRIBIDI_TYPE_RLI;
        case BidiClass::FSI:
            return FRIBIDI_TYPE_FSI;
        case BidiClass::PDI:
            return FRIBIDI_TYPE_PDI;
    }
    return FRIBIDI_TYPE_ON;
}

// FriBidi's character data, brought up to the Unicode version of our tables where it is older.
FriBidiCharType BidiTypeOf(char32_t c, FriBidiCharType fribidi) {
    const auto* r = FindRange<detail::BidiRange>(detail::kBidiClasses, c);
    return r ? FriBidiType(r->type) : fribidi;
}

char32_t Mirrored(char32_t c) {
    for (const auto& m : detail::kMirrors)
        if (m.from == c) return m.to;
    FriBidiChar mirror = 0;
    return fribidi_get_mirror_char(c, &mirror) ? static_cast<char32_t>(mirror) : c;
}

// Characters that steer the layout and draw nothing: they go once the line is in display order.
bool DrawsNothing(char32_t c, FriBidiCharType t) {
    for (FriBidiCharType control :
         {FRIBIDI_TYPE_BN, FRIBIDI_TYPE_LRE, FRIBIDI_TYPE_RLE, FRIBIDI_TYPE_LRO, FRIBIDI_TYPE_RLO, FRIBIDI_TYPE_PDF,
          FRIBIDI_TYPE_LRI, FRIBIDI_TYPE_RLI, FRIBIDI_TYPE_FSI, FRIBIDI_TYPE_PDI})
        if (t == control) return true;
    return c == 0x200E || c == 0x200F || c == 0x061C;  // the left-to-right, right-to-left and Arabic letter marks
}

// A line in display order, as the bidirectional algorithm lays it out.
struct BidiLine {
    std::vector<FriBidiChar> text;       // in display order, mirrored where it reads right to left
    std::vector<FriBidiStrIndex> order;  // for each character of `text`, its place in reading order
    std::vector<FriBidiLevel> levels;    // the embedding level of each character, in reading order
    std::vector<FriBidiCharType> types;  // the class of each character, in reading order
    bool rightToLeft = false;            // the paragraph's direction
};

// Lays out TEXT (one paragraph in reading order) in display order. DIRECTION is the paragraph's
// (FRIBIDI_PAR_ON: its first strong letter's). False when FriBidi fails (it cannot allocate).
bool Reorder(const std::u32string& text, FriBidiParType direction, BidiLine& line) {
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    line.text.assign(text.begin(), text.end());
    line.types.resize(text.size());
    line.levels.resize(text.size());
    line.order.resize(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    FriBidiChar* str = line.text.data();
    fribidi_get_bidi_types(str, len, line.types.data());
    for (size_t i = 0; i < text.size(); ++i) line.types[i] = BidiTypeOf(str[i], line.types[i]);
    fribidi_get_bracket_types(str, len, line.types.data(), brackets.data());
    for (size_t i = 0; i < text.size(); ++i)
        for (const auto& b : detail::kBrackets)
            if (b.bracket == str[i] && line.types[i] == FRIBIDI_TYPE_ON)
                brackets[i] = b.opening | (b.open ? FRIBIDI_BRACKET_OPEN_MASK : 0);
    if (len > 0 &&
        !fribidi_get_par_embedding_levels_ex(line.types.data(), brackets.data(), len, &direction, line.levels.data()))
        return false;
    line.rightToLeft = direction == FRIBIDI_PAR_RTL;
    for (size_t i = 0; i < text.size(); ++i)
        if (FRIBIDI_LEVEL_IS_RTL(line.levels[i])) str[i] = Mirrored(str[i]);
    for (size_t i = 0; i < text.size(); ++i) line.order[i] = static_cast<FriBidiStrIndex>(i);
    // Unicode's visual order as it is: in a right-to-left run a mark ends up just left of its
    // letter, where the font's marks (no advance, drawn to the right of the pen) sit over it.
    return len == 0 || fribidi_reorder_line(0, line.types.data(), len, 0, direction, line.levels.data(), str,
                                            line.order.data()) != 0;
}

struct Line {
    std::u32string text;
    bool rightToLeft = false;
};

// One line, in reading order, that holds Arabic letters: shaped and put in display order.
Line ShapeLine(std::u32string line, bool showTashkeel, bool hinduNumbers) {
    if (!showTashkeel) std::erase_if(line, IsTashkeel);
    if (hinduNumbers)
        for (char32_t& c : line)
            if (c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    const std::u32string formed = Join(line);
    BidiLine bidi;
    // The first strong letter sets the line's direction.
    if (!Reorder(formed, FRIBIDI_PAR_ON, bidi)) return {formed, false};
    Line out;
    out.rightToLeft = bidi.rightToLeft;
    out.text.reserve(bidi.text.size());
    for (size_t v = 0; v < bidi.text.size(); ++v) {
        const auto at = static_cast<size_t>(bidi.order[v]);
        if (!DrawsNothing(formed[at], bidi.types[at])) out.text.push_back(static_cast<char32_t>(bidi.text[v]));
    }
    return out;
}

}  // namespace

bool ArabicShaper::HasArabic(std::string_view text) {
    for (char32_t c : DecodeUtf8(text))
        if (IsArabicLetter(c)) return true;
    return false;
}

ShapedText ArabicShaper::Shape(std::string_view text, bool showTashkeel, bool hinduNumbers) {
    ShapedText shaped;
    shaped.source_ = std::string(text);
    shaped.showTashkeel_ = showTashkeel;
    shaped.hinduNumbers_ = hinduNumbers;
    std::string& out = shaped.display_;
    out.reserve(text.size() + text.size() / 2);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        std::u32string decoded = DecodeUtf8(line);
        bool rightToLeft = false;
        if (std::none_of(decoded.begin(), decoded.end(), IsArabicLetter)) {
            if (IsValidUtf8(line))
                out.append(line);
            else
                for (char32_t c : decoded) EncodeUtf8(c, out);
        } else {
            Line shapedLine = ShapeLine(std::move(decoded), showTashkeel, hinduNumbers);
            for (char32_t c : shapedLine.text) EncodeUtf8(c, out);
            rightToLeft = shapedLine.rightToLeft;
        }
        shaped.rightToLeft_.push_back(rightToLeft);
        if (cr) out += '\r';
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return shaped;
}

}  // namespace engine
