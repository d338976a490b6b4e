#include "languages/CsvSheet.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Length of the UTF-8 sequence starting at S[I], or 0 when it is not a valid one (overlong
// forms, surrogates and values above U+10FFFF count as invalid).
size_t Utf8Length(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t len;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else
        return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// True when S is valid UTF-8; otherwise replaces each bad byte with U+FFFD and returns false.
bool MakeValidUtf8(std::string& s) {
    bool valid = true;
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t len = Utf8Length(s, i);
        if (len == 0) {
            if (valid) out.assign(s, 0, i);
            valid = false;
            out += kReplacement;
            ++i;
            continue;
        }
        if (!valid) out.append(s, i, len);
        i += len;
    }
    if (!valid) s = std::move(out);
    return valid;
}

class Reader {
public:
    Reader(std::string_view text, std::vector<CsvFault>& faults) : text_(text), faults_(faults) {
        if (text_.substr(0, kBom.size()) == kBom) pos_ = kBom.size();
    }

    std::vector<CsvRow> ReadAll() {
        std::vector<CsvRow> rows;
        while (pos_ < text_.size()) {
            CsvRow row;
            if (!ReadRow(row)) continue;  // dropped; reading resumes after it
            bool blank = true;
            for (const auto& c : row.cells) blank = blank && c.empty();
            if (!blank) rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    bool AtMarker() const { return text_.substr(pos_, CsvSheet::kNewlineMarker.size()) == CsvSheet::kNewlineMarker; }
    bool AtRowEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r' || AtMarker(); }

    // Steps over the line break at pos_ (which must be at a row end).
    void SkipRowEnd() {
        if (AtMarker()) {
            pos_ += CsvSheet::kNewlineMarker.size();  // a line break of the text, not of the file
            return;
        }
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // Reads one row into ROW. False when the row was dropped (a quote that never closes).
    bool ReadRow(CsvRow& row) {
        row.line = line_;
        for (int column = 1;; ++column) {
            int cellLine = line_;
            std::string cell;
            while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                if (!ReadQuoted(cell, column)) return false;
            } else {
                while (pos_ < text_.size() && text_[pos_] != ',' && !AtRowEnd()) cell += text_[pos_++];
            }
            cell = Trim(cell);
            if (!MakeValidUtf8(cell))
                faults_.push_back(
                    {cellLine,
                     fmt::format("cell {} is not valid UTF-8 (the bad bytes are shown as \xEF\xBF\xBD)", column)});
            row.cells.push_back(std::move(cell));
            if (pos_ >= text_.size()) return true;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            SkipRowEnd();
            return true;
        }
    }

    // pos_ is at the opening quote. Reads the cell up to the next comma or row end.
    bool ReadQuoted(std::string& cell, int column) {
        size_t openPos = pos_;
        int openLine = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) {
                faults_.push_back(
                    {openLine,
                     fmt::format("the quote that opens cell {} is never closed; the row is skipped", column)});
                ResumeAfterLineOf(openPos, openLine);
                return false;
            }
            char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            if (AtMarker()) {
                cell += '\n';
                pos_ += CsvSheet::kNewlineMarker.size();
            } else if (c == '\r' || c == '\n') {
                cell += '\n';
                SkipRowEnd();
            } else {
                cell += c;
                ++pos_;
            }
        }
        std::string stray;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtRowEnd()) stray += text_[pos_++];
        if (!Trim(stray).empty()) {
            faults_.push_back(
                {line_, fmt::format("text after the closing quote of cell {} (kept as part of the cell)", column)});
            cell += stray;
        }
        return true;
    }

    // Goes on reading at the start of the line after the one holding OPENPOS.
    void ResumeAfterLineOf(size_t openPos, int openLine) {
        size_t p = openPos;
        while (p < text_.size() && text_[p] != '\n' && text_[p] != '\r') ++p;
        if (p < text_.size() && text_[p] == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n') ++p;
        pos_ = p < text_.size() ? p + 1 : text_.size();
        line_ = openLine + 1;
    }

    std::string_view text_;
    std::vector<CsvFault>& faults_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<CsvRow> CsvSheet::Parse(std::string_view text, std::vector<CsvFault>& faults) {
    return Reader(text, faults).ReadAll();
}
