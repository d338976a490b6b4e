#pragma once
// Comma-separated sheets as the localisation files are written:
//   - one row per line; a cell may be enclosed in double quotes and may then hold commas and
//     line breaks, with "" standing for one double quote;
//   - every cell is trimmed of the white space around it;
//   - the text is UTF-8, with or without a byte-order mark;
//   - the marker [Newline] is a line break, so inside a quoted cell it puts a line break into
//     the text (outside quotes it ends the row, like any line break).
// A fault (an unclosed quote, text after a closing quote, bytes that are not UTF-8) is reported
// with its line and the reader goes on, so one bad row never costs the rest of the sheet.
#include <string>
#include <string_view>
#include <vector>

/// One row as read: its cells and the line of the file on which it starts (1-based).
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};

/// One fault of a sheet, at a line of the file (1-based).
struct CsvFault {
    int line = 0;
    std::string message;
};

class CsvSheet {
public:
    /// Reads TEXT into rows. Blank lines give no row. Faults are added to FAULTS; the rows read
    /// around a fault are kept (a row whose quote never closes is dropped and reading resumes
    /// on the line after the one that opened the quote).
    static std::vector<CsvRow> Parse(std::string_view text, std::vector<CsvFault>& faults);

    /// The marker that stands for a line break inside a cell.
    static constexpr std::string_view kNewlineMarker = "[Newline]";
};
