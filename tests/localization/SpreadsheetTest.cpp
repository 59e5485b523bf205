/*
 * Checks how CSV text turns into a grid of optional string cells, how that grid is written out
 * again, and how a keyed sheet finds cells by row and column names. A table of short texts drives
 * the parser tests, comparing size first and then cell after cell. The remaining tests cover the
 * size limit, reads outside the grid, a round trip through text and disk, and repeated keys. The
 * difference between an empty cell and a null one matters throughout: null means the text had no
 * cell there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "localization/KeyedSpreadsheet.h"
#include "localization/Spreadsheet.h"
#include "support/TempFolder.h"

using Kestrune::KeyedSpreadsheet;
using Kestrune::Spreadsheet;

namespace {

using Cell = Spreadsheet::Cell;
const Cell NONE = std::nullopt;

struct CsvCase {
    const char* name;
    std::string csv;
    int rows;
    int columns;
    std::vector<Cell> cells;  // row-major, rows x columns

    // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
    // messages in place of a raw dump of the struct.
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesTheGridTheSheetsWereAuthoredAgainst) {
    const CsvCase& c = GetParam();
    Spreadsheet sheet(c.csv);
    // Both sizes are asserted, so a grid of the wrong shape stops here with one failure instead of
    // one for each cell below.
    ASSERT_EQ(sheet.rows(), c.rows);
    ASSERT_EQ(sheet.columns(), c.columns);
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
            // In the three by three case, row 1 and column 2 give index 1 * 3 + 2 = 5, which is
            // "d".
            EXPECT_EQ(sheet(r, col), c.cells[r * c.columns + col]) << "row " << r << ", column " << col;
        }
    }
}

// Only a quote at the start of a cell opens a quoted one; inside unquoted text the first quote
// stays and the second goes, so ab"c"d reads as ab"cd. The last row of the padding case is a lone
// comma: two empty cells, then a null to reach the width of three. The lambda makes each case name
// part of the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReading,
    testing::Values(CsvCase{"TwoCells", "a,b", 1, 2, {"a", "b"}},
                    // The end of the text after a line feed is one more row of one empty cell.
                    CsvCase{"TrailingLineFeed", "a,b\n", 2, 2, {"a", "b", "", NONE}},
                    CsvCase{"EmptyText", "", 1, 1, {""}},
                    CsvCase{"QuotedCommaLineFeedAndQuote", "\"x,\ny\"\"z\",w", 1, 2, {"x,\ny\"z", "w"}},
                    CsvCase{"UnquotedDropsEverySecondQuote", "ab\"c\"d", 1, 1, {"ab\"cd"}},
                    CsvCase{"TextAfterClosingQuoteJoinsTheCell", "\"ab\"cd,e", 1, 2, {"abcd", "e"}},
                    CsvCase{"CarriageReturnsNeverSurvive", "a,b\r\nc\r", 2, 2, {"a", "b", "c", NONE}},
                    CsvCase{"UnclosedQuoteRunsToTheEnd", "a,\"b,c\nd", 1, 2, {"a", "b,c\nd"}},
                    CsvCase{"ShortRowsArePaddedWithNull",
                            "a\nb,c,d\n,",
                            3,
                            3,
                            {"a", NONE, NONE, "b", "c", "d", "", "", NONE}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

// Padding short rows to a long one would ask for billions of cells from a few kilobytes.
TEST(Spreadsheet, ASheetBeyondTheCellLimitReadsAsEmpty) {
    // The 30000 line feeds end 30000 rows, and the commas all land on the row after them, giving
    // 30001 rows and 30001 columns.
    const std::string csv = std::string(30000, '\n') + std::string(30000, ',');
    // Stands before the sheet because the error is logged while the sheet is being built.
    engine::LogCapture log;
    const Spreadsheet sheet(csv);
    // One row and one column is also the shape that empty text gives.
    EXPECT_EQ(sheet.rows(), 1);
    EXPECT_EQ(sheet.columns(), 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "A sheet of 30001 rows and 30001 columns is more than"));
}

TEST(Spreadsheet, OutsideTheGridIsNull) {
    // The grid is two by two. The first four reads step just over one edge each; the last is
    // inside but was padded, and gives the same null.
    Spreadsheet sheet("a,b\nc");
    EXPECT_EQ(sheet(-1, 0), NONE);
    EXPECT_EQ(sheet(0, -1), NONE);
    EXPECT_EQ(sheet(2, 0), NONE);
    EXPECT_EQ(sheet(0, 2), NONE);
    EXPECT_EQ(sheet(1, 1), NONE);
}

TEST(Spreadsheet, WritesEveryCellQuotedAndReadsBackWithNullsAsEmpty) {
    Spreadsheet sheet("a,\"say \"\"hi\"\"\"\nb");
    EXPECT_EQ(Spreadsheet::PrepareCellForCSV(NONE), "\"\"");
    const std::string csv = sheet.ToCSV();
    // No line feed follows the last row, since reading one back would add a row.
    EXPECT_EQ(csv, "\"a\",\"say \"\"hi\"\"\"\n\"b\",\"\"");

    Spreadsheet back(csv);
    ASSERT_EQ(back.rows(), 2);
    ASSERT_EQ(back.columns(), 2);
    EXPECT_EQ(back(0, 1), Cell("say \"hi\""));
    EXPECT_EQ(back(1, 1), Cell(""));  // was null

    testing_support::TempFolder folder;
    std::string error;
    ASSERT_TRUE(sheet.SaveCSV(folder.File("out.csv"), &error)) << error;
    // Binary mode keeps line endings untranslated, so the file is compared byte for byte with
    // ToCSV.
    std::ifstream in(folder.File("out.csv"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);
    // The parent folder does not exist and saving does not create it; the error has to name the
    // path.
    EXPECT_FALSE(sheet.SaveCSV(folder.File("no/such/folder/out.csv"), &error));
    EXPECT_NE(error.find("no/such/folder/out.csv"), std::string::npos);
}

TEST(Spreadsheet, KeyValuePairsBecomeTwoColumnsInTheirOrder) {
    // "z" comes before "a" so that sorting by key would be noticed.
    Spreadsheet sheet(std::vector<std::pair<std::string, std::string>>{{"z", "1"}, {"a", "2"}});
    ASSERT_EQ(sheet.rows(), 2);
    ASSERT_EQ(sheet.columns(), 2);
    EXPECT_EQ(sheet(0, 0), Cell("z"));
    EXPECT_EQ(sheet(1, 1), Cell("2"));
}

TEST(KeyedSpreadsheet, AnswersByRowAndColumnKey) {
    KeyedSpreadsheet sheet("key,EN,FR\nHELLO,Hello,Bonjour\n,skipped,row\nBYE,Bye");
    EXPECT_EQ(sheet("HELLO", "FR"), Cell("Bonjour"));
    EXPECT_EQ(sheet("HELLO", "DE"), NONE);
    EXPECT_EQ(sheet("key", "EN"), NONE);  // row 0 is the header, not a row
    EXPECT_EQ(sheet("BYE", "FR"), NONE);  // the short row's missing cell
    EXPECT_EQ(sheet(0, 0), Cell("key"));  // positions still work
    // The row with an empty key is left out, and the keys keep sheet order: HELLO before BYE is
    // not alphabetical.
    EXPECT_EQ(sheet.rowKeys(), (std::vector<std::string>{"HELLO", "BYE"}));
    EXPECT_EQ(sheet.columnKeys(), (std::vector<std::string>{"EN", "FR"}));
    EXPECT_TRUE(sheet.ContainsRowKey("BYE"));
    EXPECT_FALSE(sheet.ContainsColumnKey("key"));
    EXPECT_TRUE(sheet.KeyError().empty());
}

TEST(KeyedSpreadsheet, ARepeatedKeyIsAnErrorThatLeavesNoKeys) {
    // Row numbers in the message count from one and include the header, so the two HELLO rows are
    // 2 and 4. BYE is unique, yet it cannot be looked up either.
    KeyedSpreadsheet rows("key,EN\nHELLO,Hello\nBYE,Bye\nHELLO,Hi");
    EXPECT_EQ(rows.KeyError(), "row key 'HELLO' appears in rows 2 and 4");
    EXPECT_EQ(rows("BYE", "EN"), NONE);
    EXPECT_TRUE(rows.rowKeys().empty());

    KeyedSpreadsheet columns("key,EN,FR,EN\nHELLO,a,b,c");
    EXPECT_EQ(columns.KeyError(), "column key 'EN' appears in columns 2 and 4");
}

}  // namespace
