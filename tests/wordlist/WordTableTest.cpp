/*
 * Checks WordTable's fixed layout: byte-exact CP932 headings in row 0, data rows 1 to 1999
 * numbered in their number cells, and std::out_of_range for cells one step outside the grid. It
 * also checks that clearAll restores the freshly initialised state, that DataCount changes only on
 * recount, and how lastUsedRow picks its row. Every test starts from a table built by
 * initialise().
 */
#include "wordlist/WordTable.h"

#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using sorivan::wordlist::WordTable;

namespace {

constexpr int Kanji = WordTable::KanjiCol;
constexpr int Reading = WordTable::ReadingCol;

WordTable initialised() {
    WordTable table;
    table.initialise();
    return table;
}

} // namespace

TEST(WordTable, HeadingsAreByteExact) {
    const WordTable table = initialised();
    // The headings are checked as raw CP932 bytes, each 21 bytes long, and then decoded to show
    // the text they hold; the number column's heading is empty.
    EXPECT_EQ(table.cell(Kanji, 0), "          \x8a\xbf\x81\x40  \x81\x40 \x8e\x9a");
    EXPECT_EQ(table.cell(Reading, 0), "          \x93\xc7 \x82\xdd \x82\xa9 \x82\xbd");
    EXPECT_EQ(table.cell(Kanji, 0).size(), 21u);
    EXPECT_EQ(table.cell(Reading, 0).size(), 21u);
    EXPECT_EQ(sorivan::text::decodeCp932(table.cell(Kanji, 0)), U"          漢　  　 字");
    EXPECT_EQ(sorivan::text::decodeCp932(table.cell(Reading, 0)), U"          読 み か た");
    EXPECT_EQ(table.cell(WordTable::NumberCol, 0), "");
}

TEST(WordTable, StartsEmptyWithRowNumbers) {
    const WordTable table = initialised();
    EXPECT_EQ(table.DataCount(), 0);
    for (int row = 1; row <= 1999; ++row) {
        // Each data row's number cell holds its row number in decimal, and its kanji and reading
        // cells start empty.
        ASSERT_EQ(table.cell(WordTable::NumberCol, row), std::to_string(row));
        ASSERT_EQ(table.cell(Kanji, row), "");
        ASSERT_EQ(table.cell(Reading, row), "");
    }
    EXPECT_EQ(table.cell(WordTable::NumberCol, 1), "1");
    EXPECT_EQ(table.cell(WordTable::NumberCol, 1999), "1999");
}

TEST(WordTable, CellsOutsideTheGridDoNotExist) {
    WordTable table = initialised();
    // The pairs are column, row, each one step past an edge of the grid: column -1 or 3, row -1 or
    // 2000.
    const std::pair<int, int> outside[] = {{-1, 1}, {3, 1}, {1, -1}, {1, 2000}};
    for (const auto& [col, row] : outside) {
        EXPECT_THROW(table.cell(col, row), std::out_of_range) << col << ',' << row;
        EXPECT_THROW(table.setCell(col, row, "x"), std::out_of_range) << col << ',' << row;
    }
}

TEST(WordTable, ClearAllEmptiesItemsAndKeepsHeadingsAndNumbers) {
    WordTable table = initialised();
    const WordTable fresh = initialised();
    // Fills every seventh row from 1, that is 286 rows from 1 to 1996.
    for (int row = 1; row <= 1999; row += 7) {
        table.setCell(Kanji, row, "\x8a\xbf");
        table.setCell(Reading, row, "\x82\xa9");
    }
    table.recount();
    ASSERT_GT(table.DataCount(), 0);

    table.clearAll();
    EXPECT_EQ(table.DataCount(), 0);
    // Every cell, including heading row 0 and the number column, must again equal a fresh table's.
    for (int row = 0; row <= 1999; ++row)
        for (int col = 0; col < WordTable::ColCount; ++col)
            ASSERT_EQ(table.cell(col, row), fresh.cell(col, row)) << col << ',' << row;
}

// Only rows with a non-empty kanji cell count, each row once: the gap case has kanji in rows 1, 2
// and 4, giving 3. A cell written in row 0 is accepted but never counted.
TEST(WordTable, RecountCountsNonEmptyKanjiCellsWherever) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, std::string, std::string>> rows;
        int expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"gap row holding only a reading",
         {{1, "a", "x"}, {2, "b", ""}, {3, "", "only reading"}, {4, "d", "y"}},
         3},
        {"a single space is not empty", {{1, " ", ""}}, 1},
        {"first and last rows", {{1, "a", ""}, {1999, "z", ""}}, 2},
        {"a row written twice counts once", {{5, "a", ""}, {5, "b", ""}}, 1},
        {"a kanji emptied again", {{5, "a", ""}, {6, "b", ""}, {5, "", "x"}}, 1},
        {"the heading row is no item", {{0, "heading", ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordTable table = initialised();
        for (const auto& [row, kanji, reading] : c.rows) {
            table.setCell(Kanji, row, kanji);
            table.setCell(Reading, row, reading);
        }
        // Writing cells leaves DataCount at 0 until recount is called.
        EXPECT_EQ(table.DataCount(), 0) << "setCell must not count";
        table.recount();
        EXPECT_EQ(table.DataCount(), c.expected);
    }
}

// The expected result is the highest data row with a filled kanji or reading cell; a table with
// none gives FirstDataRow rather than 0.
TEST(WordTable, LastUsedRowIsTheLastWithAnyCell) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> filled; // column, row
        int last;
    };
    const std::vector<Case> cases = {
        {"empty table", {}, WordTable::FirstDataRow},
        {"first row only", {{Kanji, 1}}, 1},
        {"a reading alone counts", {{Kanji, 1}, {Reading, 7}}, 7},
        {"gaps before the last", {{Kanji, 3}, {Kanji, 40}}, 40},
        {"the very last row", {{Reading, WordTable::LastDataRow}}, WordTable::LastDataRow},
    };
    for (const Case& c : cases) {
        WordTable table = initialised();
        for (const auto& [col, row] : c.filled)
            table.setCell(col, row, "x");
        EXPECT_EQ(table.lastUsedRow(), c.last) << c.name;
    }
}
