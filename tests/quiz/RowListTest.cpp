/*
 * Tests how row-list text becomes blocks of rows and which rows a question pool then draws from.
 * parseRowList turns text into RowBlock ranges in the order written, and refuses bad text with
 * std::invalid_argument. blocksOf packs ascending rows back into ranges. QuestionPool built from
 * blocks or rows keeps only the rows that hold a word in a table built by TableOf.h. Cases are
 * table-driven, and SCOPED_TRACE tags each one so a failure names its input. A default
 * QuestionPool stands for the whole table and follows the item count passed to size and contains.
 */
#include "quiz/RowList.h"
#include "TableOf.h"
#include "quiz/QuestionPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorivan::quiz {
namespace {

using Blocks = std::vector<RowBlock>;
using Rows = std::vector<int>;

TEST(RowList, ReadsRowsAndRanges) {
    struct Case {
        const char* text;
        Blocks blocks;
    };
    // Blocks keep the order and duplicates they are written in. An upper bound past the range of
    // int is clamped to INT_MAX rather than refused.
    const Case cases[] = {
        {"41-60", {{41, 60}}},
        {"1-10,31-40,55", {{1, 10}, {31, 40}, {55, 55}}},
        {"7", {{7, 7}}},
        {"5-5", {{5, 5}}},
        {" 1 - 3 , 9 ", {{1, 3}, {9, 9}}},
        {"20,1-2,2", {{20, 20}, {1, 2}, {2, 2}}}, // as written; the pool sorts
        {"1-99999999999999999999", {{1, INT_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRowList(c.text), c.blocks);
    }
}

TEST(RowList, RefusesWhatIsNotAList) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "missing"},
        {"1-10,", "missing"},
        {",5", "missing"},
        {"1,,2", "missing"},
        {"0", "count from 1"},
        {"0-5", "count from 1"},
        {"3,00", "count from 1"},
        {"60-41", "\"60-41\" runs backwards"},
        {"a", "\"a\" is not a row"},
        {"-5", "\"-5\" is not a row"},
        {"5-", "\"5-\" is not a row"},
        {"1-2-3", "\"1-2-3\" is not a row"},
        {"+5", "\"+5\" is not a row"},
        {"1.5", "\"1.5\" is not a row"},
        {"1;2", "\"1;2\" is not a row"},
        {"\xef\xbc\x91", "is not a row"}, // a full-width 1
    };
    // Each case must throw: a parse that returns is a failure. The message only has to contain the
    // expected fragment, so the wording around it may change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseRowList(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(c.says), std::string::npos)
                << refusal.what();
        }
    }
}

TEST(RowList, BlocksOfAscendingRows) {
    EXPECT_EQ(blocksOf({}), Blocks{});
    EXPECT_EQ(blocksOf({55}), (Blocks{{55, 55}}));
    // Only consecutive rows join a block: 1,2,3 become 1-3, a lone 5 stays 5-5, and 7,8 become
    // 7-8.
    EXPECT_EQ(blocksOf({1, 2, 3, 5, 7, 8}), (Blocks{{1, 3}, {5, 5}, {7, 8}}));
}

// Gives rows 1 to last, or no rows when last is below 1.
Rows upTo(int last) {
    Rows rows;
    for (int row = 1; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

// A chosen row is drawn from when it holds a word, wherever it stands: an
// empty row among the words is left out, a word after it is not.
TEST(QuestionPool, ChosenRowsThatHoldAWord) {
    struct Case {
        const char* name;
        Rows words;
        Blocks blocks;
        Rows rows;
    };
    const Case cases[] = {
        {"one block", upTo(100), {{41, 60}}, {41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                                              51, 52, 53, 54, 55, 56, 57, 58, 59, 60}},
        {"overlapping, out of order", upTo(10), {{8, 9}, {3, 4}, {4, 5}, {9, 9}}, {3, 4, 5, 8, 9}},
        {"past the last word", upTo(7), {{5, 12}}, {5, 6, 7}},
        {"beyond every word", upTo(7), {{8, 12}}, {}},
        {"to the largest int", upTo(3), {{1, INT_MAX}}, {1, 2, 3}},
        {"no words", {}, {{2, 3}}, {}},
        {"an empty row among them", {1, 3, 4, 5}, {{1, 5}}, {1, 3, 4, 5}},
        {"a word past the item count", {1, 3, 4, 5}, {{5, 5}}, {5}},
        {"the table's last row", {1, 1999}, {{2, 1999}}, {1999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuestionPool::ofBlocks(c.blocks, *tableWithWordsIn(c.words)).rows(), c.rows);
    }
    const auto ten = tableOf(10);
    // Rows outside 1..10 (0, -1, 11, 2000) and rows without a word are dropped, as is the second
    // 3, leaving 1 and 3 in ascending order.
    EXPECT_EQ(QuestionPool::ofRows({0, 3, -1, 11, 3, 1, 2000}, *ten).rows(), (Rows{1, 3}));
    // The rows are sorted to 3,4,5,8,9, and blocks() reports them as the runs 3-5 and 8-9.
    EXPECT_EQ(QuestionPool::ofRows({9, 3, 4, 8, 5}, *ten).blocks(), (Blocks{{3, 5}, {8, 9}}));
}

TEST(QuestionPool, WholeTableFollowsTheItemCount) {
    const QuestionPool whole;
    EXPECT_TRUE(whole.isWholeTable());
    EXPECT_EQ(whole.size(10), 10);
    EXPECT_EQ(whole.size(0), 0);
    // row takes a zero-based index, so the whole table's index i is row i+1.
    EXPECT_EQ(whole.row(0), 1);
    EXPECT_EQ(whole.row(9), 10);
    EXPECT_TRUE(whole.contains(10, 10));
    EXPECT_FALSE(whole.contains(11, 10));
    // For the whole table, contains holds only for rows 1 through the item count.
    EXPECT_FALSE(whole.contains(0, 10));
    EXPECT_TRUE(whole.blocks().empty());

    const auto ten = tableOf(10);
    const QuestionPool chosen = QuestionPool::ofRows({3, 5}, *ten);
    EXPECT_TRUE(chosen.contains(5, 10));
    EXPECT_FALSE(chosen.contains(4, 10));
    EXPECT_NE(chosen, whole);
    // Chosen but empty is not the whole table.
    EXPECT_NE(QuestionPool::ofRows({}, *ten), whole);
}

} // namespace
} // namespace sorivan::quiz
