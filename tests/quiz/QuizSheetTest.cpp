/*
 * Pins composeQuizSheet's output byte for byte: a title, a blank, a name line, a blank, then one
 * numbered question line and one blank per picked row. With answers, four blanks, a heading line,
 * a blank and one answer line plus blank per row follow. Widths are counted in encoded bytes from
 * sj: the question part is padded with spaces to 30, and Gap plus Box or the bracketed answer
 * follows. The answer line is padded to 60, and nothing too long is ever cut. The fixture table is
 * filled row by row through setRow before each sheet is composed.
 */
#include "quiz/QuizSheet.h"
#include "SheetPieces.h"

#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::quiz {
namespace {

using Lines = std::vector<std::string>;
using wordlist::WordTable;

class QuizSheetTest : public ::testing::Test {
protected:
    // Each test starts from a freshly initialised table, so rows set by one test never reach
    // another.
    void SetUp() override { table.initialise(); }

    // Both cells are stored encoded, so every width the tests expect is a byte count of sj output.
    void setRow(int row, std::u32string_view kanji, std::u32string_view reading) {
        table.setCell(WordTable::KanjiCol, row, sj(kanji));
        table.setCell(WordTable::ReadingCol, row, sj(reading));
    }

    WordTable table;
};

TEST_F(QuizSheetTest, EachKindWithAnswers) {
    // The kind names the title, and which column is asked and which answers.
    struct Case {
        QuizKind kind;
        std::u32string_view title;
        std::string question; // the line's question part, padded to 30 bytes
        std::u32string_view answer;
        // Spaces after the answer up to 60 bytes: "[かんじ]" is 8 bytes after a 30-byte part, giving
        // 38 and 22 spaces; "[漢字]" is 6 bytes, giving 36 and 24 spaces.
        std::size_t answerPadding;
    };
    // The question parts are both 30 bytes: "( 1)漢字" is 4+4 bytes plus 22 spaces, and "( 1)かんじ" is
    // 4+6 plus 20.
    const Case cases[] = {
        {QuizKind::Reading, U"           小テスト（読み取り）", sj(U"( 1)漢字") + spaces(22),
         U"[かんじ]", 22},
        {QuizKind::Writing, U"           小テスト（書き取り）", sj(U"( 1)かんじ") + spaces(20),
         U"[漢字]", 24},
    };
    setRow(1, U"漢字", U"かんじ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == QuizKind::Reading ? "reading" : "writing");
        const Lines expected = {
            sj(c.title),
            "",
            sj(U"                           名前（　　　　　　　　　　　　）"),
            "",
            c.question + Gap + Box,
            "",
            "",
            "",
            "",
            "",
            sj(U"           [ 解　答 ]"),
            "",
            c.question + sj(c.answer) + spaces(c.answerPadding),
            "",
        };
        // Fourteen lines: four header lines, question and blank, four blanks, heading, blank, then
        // answer and blank.
        const Lines sheet = composeQuizSheet({1}, c.kind, true, table);
        EXPECT_EQ(sheet, expected);
        ASSERT_EQ(sheet.size(), 14u);
        // The fixed lines are 31, 59 and 21 bytes long; question and answer lines both come to 60,
        // so Gap and Box together take 30 bytes.
        EXPECT_EQ(sheet[0].size(), 31u);
        EXPECT_EQ(sheet[2].size(), 59u);
        EXPECT_EQ(sheet[4].size(), 60u);
        EXPECT_EQ(sheet[10].size(), 21u);
        EXPECT_EQ(sheet[12].size(), 60u);
    }
}

TEST_F(QuizSheetTest, PaddingCountsBytesAndNeverCuts) {
    struct Case {
        const char* what;
        std::u32string_view kanji;
        std::u32string_view reading;
        std::string questionLine;
        std::string answerLine;
    };
    // Widths traced: "ab漢" is 1+1+2 bytes, so the part is 8 plus 22 spaces, and "[x]" brings the
    // line to 33 plus 27. Thirteen kanji make exactly 30 with no padding; fourteen make 32, left
    // whole, and the answer follows at once. Fourteen kana in brackets make 30, so the line is
    // exactly 60; fifteen make 62, which stays uncut.
    const Case cases[] = {
        {"empty question cell", U"", U"よみ", "( 1)" + spaces(26) + Gap + Box,
         "( 1)" + spaces(26) + sj(U"[よみ]") + spaces(24)},
        {"single-byte and odd widths", U"ab漢", U"x", sj(U"( 1)ab漢") + spaces(22) + Gap + Box,
         sj(U"( 1)ab漢") + spaces(22) + "[x]" + spaces(27)},
        {"question part exactly 30", U"一二三四五六七八九十百千万", U"",
         sj(U"( 1)一二三四五六七八九十百千万") + Gap + Box,
         sj(U"( 1)一二三四五六七八九十百千万") + "[]" + spaces(28)},
        {"question part longer than 30", U"一二三四五六七八九十百千万億", U"か",
         sj(U"( 1)一二三四五六七八九十百千万億") + Gap + Box,
         sj(U"( 1)一二三四五六七八九十百千万億[か]") + spaces(24)},
        {"answer line exactly 60", U"字", U"あいうえおかきくけこさしすせ",
         sj(U"( 1)字") + spaces(24) + Gap + Box,
         sj(U"( 1)字") + spaces(24) + sj(U"[あいうえおかきくけこさしすせ]")},
        {"answer line longer than 60", U"字", U"あいうえおかきくけこさしすせそ",
         sj(U"( 1)字") + spaces(24) + Gap + Box,
         sj(U"( 1)字") + spaces(24) + sj(U"[あいうえおかきくけこさしすせそ]")},
        {"long question and long answer", U"一二三四五六七八九十百千万億",
         U"あいうえおかきくけこさしすせ", sj(U"( 1)一二三四五六七八九十百千万億") + Gap + Box,
         sj(U"( 1)一二三四五六七八九十百千万億[あいうえおかきくけこさしすせ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 1 is overwritten for each case, so every sheet holds one question.
        setRow(1, c.kanji, c.reading);
        const Lines sheet = composeQuizSheet({1}, QuizKind::Reading, true, table);
        ASSERT_EQ(sheet.size(), 14u);
        EXPECT_EQ(sheet[4], c.questionLine);
        EXPECT_EQ(sheet[12], c.answerLine);
    }
}

// Numbers below 10 get a leading space inside the brackets, so the label keeps 4 bytes; from 100
// on the label widens and the padding shrinks to keep the part at 30 bytes.
TEST_F(QuizSheetTest, LabelsWidenFromThreeDigitsOn) {
    std::vector<int> rows;
    for (int row = 1; row <= 1000; ++row) {
        setRow(row, U"字", U"じ");
        rows.push_back(row);
    }
    const Lines sheet = composeQuizSheet(rows, QuizKind::Reading, true, table);
    // Four header lines, two lines per question, six lines of answer heading block, and two lines
    // per answer.
    ASSERT_EQ(sheet.size(), 4u + 2 * 1000 + 6 + 2 * 1000);

    struct Case {
        std::size_t number;
        std::string label;
    };
    const Case cases[] = {{1, "( 1)"},    {9, "( 9)"},    {10, "(10)"},    {99, "(99)"},
                          {100, "(100)"}, {999, "(999)"}, {1000, "(1000)"}};
    const std::size_t firstAnswer = 4 + 2 * 1000 + 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // For "(1000)" the part is 6 bytes of label, 2 of 字 and 22 spaces, making 30.
        const std::string part = c.label + sj(U"字") + spaces(30 - c.label.size() - 2);
        EXPECT_EQ(sheet[4 + 2 * (c.number - 1)], part + Gap + Box);
        // "[じ]" is 4 bytes, so 30 + 4 + 26 reaches the 60-byte line.
        EXPECT_EQ(sheet[firstAnswer + 2 * (c.number - 1)], part + sj(U"[じ]") + spaces(26));
    }
}

TEST_F(QuizSheetTest, QuestionsFollowThePickOrder) {
    setRow(1, U"一", U"いち");
    setRow(2, U"二", U"に");
    setRow(3, U"三", U"さん");
    // The numbers follow the pick order and not the row numbers: row 3 becomes question 1. A
    // writing sheet asks the reading and answers with the kanji.
    const Lines sheet = composeQuizSheet({3, 1, 2}, QuizKind::Writing, true, table);
    ASSERT_EQ(sheet.size(), 4u + 6 + 6 + 6);
    EXPECT_EQ(sheet[4], sj(U"( 1)さん") + spaces(22) + Gap + Box);
    EXPECT_EQ(sheet[6], sj(U"( 2)いち") + spaces(22) + Gap + Box);
    EXPECT_EQ(sheet[8], sj(U"( 3)に") + spaces(24) + Gap + Box);
    // The first answer sits at index 16: four header lines, six question lines, then four blanks,
    // the heading and a blank.
    EXPECT_EQ(sheet[16], sj(U"( 1)さん") + spaces(22) + sj(U"[三]") + spaces(26));
    EXPECT_EQ(sheet[18], sj(U"( 2)いち") + spaces(22) + sj(U"[一]") + spaces(26));
    EXPECT_EQ(sheet[20], sj(U"( 3)に") + spaces(24) + sj(U"[二]") + spaces(26));
}

TEST_F(QuizSheetTest, WithoutAnswersEndsAfterTheLastQuestion) {
    setRow(1, U"漢字", U"かんじ");
    setRow(2, U"読書", U"どくしょ");
    const Lines expected = {
        sj(U"           小テスト（読み取り）"),
        "",
        sj(U"                           名前（　　　　　　　　　　　　）"),
        "",
        sj(U"( 1)読書") + spaces(22) + Gap + Box,
        "",
        sj(U"( 2)漢字") + spaces(22) + Gap + Box,
        "",
    };
    // Without answers nothing follows the last question's blank line: no blanks, no heading.
    EXPECT_EQ(composeQuizSheet({2, 1}, QuizKind::Reading, false, table), expected);
}

TEST_F(QuizSheetTest, EmptyPickList) {
    const std::string title = sj(U"           小テスト（書き取り）");
    const std::string name = sj(U"                           名前（　　　　　　　　　　　　）");
    const std::string heading = sj(U"           [ 解　答 ]");
    // An empty pick still gives the four header lines.
    EXPECT_EQ(composeQuizSheet({}, QuizKind::Writing, false, table), (Lines{title, "", name, ""}));
    // With answers requested, the answer block's blanks and heading are written even though no
    // answer follows.
    EXPECT_EQ(composeQuizSheet({}, QuizKind::Writing, true, table),
              (Lines{title, "", name, "", "", "", "", "", heading, ""}));
}

} // namespace
} // namespace sorivan::quiz
