// Every Arabic text of the game's own sheets, as the shaper draws it, against the letter forms
// worked out here from a joining table of our own (the shaper's tables are not used).
#include "languages/Localization.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/Utf8.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The letters of the sheets: how each joins (R: only to the letter before it, D: both ways, U:
// neither) and its isolated presentation form; the final, initial and medial forms follow it in
// Unicode's Arabic Presentation Forms-B (isolated, final, initial, medial), but where given.
struct Letter {
    char32_t letter;
    char type;
    char32_t isolated;
    char32_t initial = 0, medial = 0;  // 0: isolated + 2 and + 3
};
constexpr Letter kLetters[] = {
    {0x0621, 'U', 0xFE80},                  // hamza
    {0x0622, 'R', 0xFE81},                  // alef with madda
    {0x0623, 'R', 0xFE83},                  // alef with hamza above
    {0x0624, 'R', 0xFE85},                  // waw with hamza
    {0x0625, 'R', 0xFE87},                  // alef with hamza below
    {0x0626, 'D', 0xFE89},                  // yeh with hamza
    {0x0627, 'R', 0xFE8D},                  // alef
    {0x0628, 'D', 0xFE8F},                  // beh
    {0x0629, 'R', 0xFE93},                  // teh marbuta
    {0x062A, 'D', 0xFE95},                  // teh
    {0x062B, 'D', 0xFE99},                  // theh
    {0x062C, 'D', 0xFE9D},                  // jeem
    {0x062D, 'D', 0xFEA1},                  // hah
    {0x062E, 'D', 0xFEA5},                  // khah
    {0x062F, 'R', 0xFEA9},                  // dal
    {0x0630, 'R', 0xFEAB},                  // thal
    {0x0631, 'R', 0xFEAD},                  // reh
    {0x0632, 'R', 0xFEAF},                  // zain
    {0x0633, 'D', 0xFEB1},                  // seen
    {0x0634, 'D', 0xFEB5},                  // sheen
    {0x0635, 'D', 0xFEB9},                  // sad
    {0x0636, 'D', 0xFEBD},                  // dad
    {0x0637, 'D', 0xFEC1},                  // tah
    {0x0638, 'D', 0xFEC5},                  // zah
    {0x0639, 'D', 0xFEC9},                  // ain
    {0x063A, 'D', 0xFECD},                  // ghain
    {0x0641, 'D', 0xFED1},                  // feh
    {0x0642, 'D', 0xFED5},                  // qaf
    {0x0643, 'D', 0xFED9},                  // kaf
    {0x0644, 'D', 0xFEDD},                  // lam
    {0x0645, 'D', 0xFEE1},                  // meem
    {0x0646, 'D', 0xFEE5},                  // noon
    {0x0647, 'D', 0xFEE9},                  // heh
    {0x0648, 'R', 0xFEED},                  // waw
    {0x0649, 'D', 0xFEEF, 0xFBE8, 0xFBE9},  // alef maksura (its initial and medial forms are in Forms-A)
    {0x064A, 'D', 0xFEF1},                  // yeh
};
// Lam and then one of the alefs: one ligature, isolated or (joined to the letter before) final.
constexpr struct {
    char32_t alef, isolated;
} kLamAlef[] = {{0x0622, 0xFEF5}, {0x0623, 0xFEF7}, {0x0625, 0xFEF9}, {0x0627, 0xFEFB}};

bool IsMark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }
const Letter* Find(char32_t c) {
    for (const Letter& l : kLetters)
        if (l.letter == c) return &l;
    return nullptr;
}
bool InArabicBlock(char32_t c) { return c >= 0x0600 && c <= 0x06FF; }

// The forms of LINE in reading order, each letter followed by its marks; empty with WHY set when
// the line holds an Arabic letter the table above does not know.
std::u32string ExpectedForms(const std::u32string& line, bool marks, std::string& why) {
    std::u32string text;
    for (char32_t c : line)
        if (marks || !IsMark(c)) text.push_back(c);
    auto neighbour = [&](size_t i, int step) -> const Letter* {
        for (size_t j = i + step; j < text.size(); j += step)  // wraps past 0 to a huge index
            if (!IsMark(text[j])) return Find(text[j]);
        return nullptr;
    };
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const Letter* l = Find(c);
        if (!l) {
            if (InArabicBlock(c) && !IsMark(c) && c != 0x060C && c != 0x061F && c != 0x061B &&
                (c < 0x0660 || c > 0x0669)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                why = std::string(code) + " is not in the test's table of letters: add it";
                return {};
            }
            out.push_back(c);
            continue;
        }
        const Letter* before = neighbour(i, -1);
        const Letter* after = neighbour(i, 1);
        const bool joinsBefore = l->type != 'U' && before && before->type == 'D';
        const bool joinsAfter = l->type == 'D' && after && after->type != 'U';
        if (c == 0x0644 && joinsAfter) {
            size_t j = i + 1;
            while (j < text.size() && IsMark(text[j])) ++j;
            const auto* ligature = std::find_if(std::begin(kLamAlef), std::end(kLamAlef),
                                                [&](const auto& la) { return la.alef == text[j]; });
            if (ligature != std::end(kLamAlef)) {
                out.push_back(ligature->isolated + (joinsBefore ? 1 : 0));
                out.append(text, i + 1, j - i - 1);
                i = j;
                continue;
            }
        }
        if (joinsBefore && joinsAfter)
            out.push_back(l->medial ? l->medial : l->isolated + 3);
        else if (joinsAfter)
            out.push_back(l->initial ? l->initial : l->isolated + 2);
        else
            out.push_back(l->isolated + (joinsBefore ? 1 : 0));
    }
    return out;
}

// The Arabic letters and marks of FORMS (reading order) as a right-to-left line is drawn from the
// left: in reverse order, so that each letter's marks stand just before it.
std::u32string ArabicAsDrawn(const std::u32string& forms) {
    auto arabic = [](char32_t c) { return (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0xFBE8 && c <= 0xFBE9) || IsMark(c); };
    std::vector<std::u32string> clusters;
    for (char32_t c : forms) {
        if (!arabic(c)) continue;
        if (IsMark(c) && !clusters.empty())
            clusters.back().push_back(c);
        else
            clusters.emplace_back(1, c);
    }
    std::u32string out;
    for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) out.append(it->rbegin(), it->rend());
    return out;
}

std::u32string ArabicOf(const std::u32string& drawn) {
    std::u32string out;
    for (char32_t c : drawn)
        if ((c >= 0xFE70 && c <= 0xFEFC) || (c >= 0xFBE8 && c <= 0xFBE9) || IsMark(c) || InArabicBlock(c))
            out.push_back(c);
    std::erase_if(out,
                  [](char32_t c) { return c == 0x060C || c == 0x061F || c == 0x061B || (c >= 0x0660 && c <= 0x0669); });
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(ArabicSheets, EveryArabicTextIsDrawnInItsJoinedFormsFromTheRight) {
    auto e = testing_support::MakeEngine();
    LocalizationTable& table = Localization::Table(*e);
    ASSERT_TRUE(table.HasLanguage("Arabic"));
    int lines = 0;
    for (const std::string& key : table.Keys()) {
        const std::string cell = table.Cell(key, "Arabic");
        if (!engine::ArabicShaper::HasArabic(cell)) continue;
        for (bool marks : {true, false}) {
            const engine::ShapedText shaped = engine::ArabicShaper::Shape(cell, marks, true);
            const std::vector<std::string> source = Lines(cell);
            const std::vector<std::string> drawn = Lines(shaped.Display());
            ASSERT_EQ(drawn.size(), source.size()) << key;
            for (size_t i = 0; i < source.size(); ++i) {
                if (!engine::ArabicShaper::HasArabic(source[i])) continue;
                ++lines;
                std::string why;
                const std::u32string forms = ExpectedForms(engine::DecodeUtf8(source[i]), marks, why);
                ASSERT_TRUE(why.empty()) << key << ": " << why;
                EXPECT_EQ(ArabicOf(engine::DecodeUtf8(drawn[i])), ArabicAsDrawn(forms))
                    << key << " line " << i + 1 << (marks ? "" : " without marks") << ": \"" << source[i]
                    << "\" is drawn \"" << drawn[i] << "\"";
                EXPECT_TRUE(shaped.RightToLeft(i)) << key << ": an Arabic text reads right to left";
            }
        }
    }
    EXPECT_GT(lines, 300) << "the sheets hold fewer Arabic texts than expected";
}

}  // namespace
