/*
 * Feeds small sheets to CsvSheet::Parse and compares the rows that come back, along with the
 * faults it adds to the caller's list. The table of cases holds text that must be read without a
 * fault. The separate tests cover the line numbers of rows and the malformed input that is
 * reported while reading carries on. Cells are compared apart from line numbers, which have a test
 * of their own.
 */
#include "languages/CsvSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::string>;

// Drops the line numbers so that a case need only spell out its cells.
std::vector<Cells> CellsOf(const std::vector<CsvRow>& rows) {
    std::vector<Cells> out;
    for (const auto& r : rows) out.push_back(r.cells);
    return out;
}

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<Cells> rows;
};

class CsvSheetCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvSheetCases, ReadsCellsAsWritten) {
    const CsvCase& c = GetParam();
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse(c.text, faults);
    // The message is built only when the check fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front().message;
    EXPECT_EQ(CellsOf(rows), c.rows);
}

// Two pairs are easy to break. The [Newline] marker is a line break inside quotes but ends the row
// outside them. A row of nothing but commas vanishes, while "k,,v," keeps its empty cells and
// gains a fourth after the last comma. Trimming also reaches inside quotes, and a quoted \r\n
// comes out as \n.
INSTANTIATE_TEST_SUITE_P(
    Sheets, CsvSheetCases,
    ::testing::Values(
        CsvCase{"PlainCells", "Key,English\nGame.Level,Level\n", {{"Key", "English"}, {"Game.Level", "Level"}}},
        CsvCase{"QuotedCellKeepsItsCommas", "k,\"Score, record, time\",x", {{"k", "Score, record, time", "x"}}},
        CsvCase{
            "QuotedCellKeepsItsLineBreaks", "k,\"one\ntwo\r\nthree\"\nk2,v", {{"k", "one\ntwo\nthree"}, {"k2", "v"}}},
        CsvCase{"DoubledQuoteIsOneQuote", "k,\"the \"\"E\"\" post\"", {{"k", "the \"E\" post"}}},
        CsvCase{"NewlineMarkerInsideQuotesIsALineBreak", "k,\"one[Newline]two\",x", {{"k", "one\ntwo", "x"}}},
        CsvCase{"NewlineMarkerOutsideQuotesEndsTheRow", "k,one[Newline]two,x", {{"k", "one"}, {"two", "x"}}},
        CsvCase{"ByteOrderMarkIsDropped", "\xEF\xBB\xBFKey,English\nk,v", {{"Key", "English"}, {"k", "v"}}},
        CsvCase{"CellsAreTrimmed", "  k  ,\t v w \t,  \"  quoted  \"  ", {{"k", "v w", "quoted"}}},
        CsvCase{"WindowsLineEndings", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"BlankLinesAndEmptyRowsGiveNoRow", "a,b\n\n   \n,,,\nc,d", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"EmptyCellsAndTrailingComma", "k,,v,", {{"k", "", "v", ""}}},
        CsvCase{"NoFinalLineBreak", "k,\"v\"", {{"k", "v"}}},
        CsvCase{"QuoteInsideAnUnquotedCellIsText", "k,say \"hi\"", {{"k", "say \"hi\""}}},
        CsvCase{"Utf8TextPassesThrough", "k,\"Zażółć, Привет, مرحبا\"", {{"k", "Zażółć, Привет, مرحبا"}}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

TEST(CsvSheet, RowsKnowTheLineTheyStartOn) {
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse("a,b\n\nk,\"two\nlines\"\nlast,x[Newline]after,y\n", faults);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].line, 5);  // after the line break inside the quoted cell
    EXPECT_EQ(rows[3].line, 5);  // the marker breaks the row, not the file's line
}

TEST(CsvSheet, UnclosedQuoteDropsItsRowAndReadingGoesOnAtTheNextLine) {
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse("Key,English\nk1,\"never closed\nk2,two\nk3,three\n", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_NE(faults[0].message.find("never closed"), std::string::npos);
    EXPECT_EQ(CellsOf(rows), (std::vector<Cells>{{"Key", "English"}, {"k2", "two"}, {"k3", "three"}}));
}

TEST(CsvSheet, TextAfterAClosingQuoteIsReportedAndKept) {
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse("a,b\nk,\"Go\"!,x\n", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_EQ(CellsOf(rows), (std::vector<Cells>{{"a", "b"}, {"k", "Go!", "x"}}));
}

// E9 would open a three-byte sequence, but a space follows. Just that byte becomes U+FFFD (EF BF
// BD); the space and the rest of the row survive.
TEST(CsvSheet, BytesThatAreNotUtf8AreReportedAndReplaced) {
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse("a,b\nk,caf\xE9 ok\n", faults);  // a Latin-1 é
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].cells[1], "caf\xEF\xBF\xBD ok");
}

}  // namespace
