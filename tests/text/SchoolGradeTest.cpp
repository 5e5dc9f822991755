// Grades from the 2020 table, through the forms a CP932 list can hold.

#include "text/SchoolGrade.h"
#include "text/KanjiTable.h"

#include <gtest/gtest.h>

#include <array>

using namespace sorivan::text;

namespace {

// One grade lookup: a word and the grade that gradeOfWord must report for it.
struct Lookup {
    const char32_t* word;
    int grade;
};

// 人々 gives 1, so 々 adds nothing to the grade; 森鷗外 gives 0 although 森 alone would be graded, so a
// kanji without a grade makes the whole word 0.
TEST(SchoolGrade, WordsTakeTheirHighestKanji) {
    const Lookup cases[] = {
        {U"人", 1},   {U"図書館", 3}, {U"栃木", 4},     {U"茨城", 4},     {U"岡山", 4},
        {U"囲む", 5}, {U"紀行", 5},   {U"喜ぶ", 5},     {U"胃腸", 6},     {U"人々", 1},
        {U"頬", 7},   {U"剥がす", 7}, {U"装填", 7},     {U"叱る", 7},     {U"頰", 7},
        {U"鷗", 0},   {U"森鷗外", 0}, {U"ひらがな", 0}, {U"カタカナ", 0}, {U"々", 0},
    };
    // The index in the message points to the failing entry of cases.
    for (const Lookup& c : cases)
        EXPECT_EQ(gradeOfWord(c.word).grade, c.grade) << "word index " << (&c - cases);
}

// 々 gets no entry in kanji, so four characters give three entries, and a kana-only word gives
// none.
TEST(SchoolGrade, EachKanjiListedWithItsGrade) {
    const WordGrade word = gradeOfWord(U"図書館々");
    ASSERT_EQ(word.kanji.size(), 3u);
    EXPECT_EQ(word.kanji[0].kanji, U'図');
    EXPECT_EQ(word.kanji[0].grade, 2);
    EXPECT_EQ(word.kanji[2].grade, 3);
    EXPECT_TRUE(gradeOfWord(U"すし").kanji.empty());
    // A CP932 cell: 館 is 0x8AD9.
    EXPECT_EQ(gradeOfCp932Word("\x8a\xd9").grade, 3);
}

// Counts by the grade that schoolGrade returns for each record's code, not by the record's own
// field, so the lookup itself is what is checked.
TEST(SchoolGrade, CountsPerGradeFollowThe2020Table) {
    std::array<int, 8> perGrade{};
    // Each kanji of the list once: the four older CP932 forms only borrow a grade.
    for (std::size_t i = 0; i < detail::kanjiRecordCount; ++i) {
        const KanjiRecord& record = detail::kanjiRecords[i];
        const int grade = schoolGrade(record.code);
        if (grade > 0 && record.grade != 0)
            ++perGrade[static_cast<std::size_t>(grade)];
    }
    EXPECT_EQ(perGrade[1], 80);
    EXPECT_EQ(perGrade[2], 160);
    EXPECT_EQ(perGrade[3], 200);
    EXPECT_EQ(perGrade[4], 202);
    EXPECT_EQ(perGrade[5], 193);
    EXPECT_EQ(perGrade[6], 191);
    EXPECT_EQ(perGrade[7], 1110);
}

// A character with no stroke count, such as a kana, gives 0.
TEST(SchoolGrade, StrokeCountsAreTheFirstGiven) {
    EXPECT_EQ(strokeCount(U'一'), 1);
    EXPECT_EQ(strokeCount(U'館'), 16);
    EXPECT_EQ(strokeCount(U'鷗'), 22);
    EXPECT_EQ(strokeCount(U'あ'), 0);
}

TEST(SchoolGrade, GradeNames) {
    EXPECT_EQ(gradeName(3), "3");
    EXPECT_EQ(gradeName(SecondaryGrade), "中学");
    // Grade 0 is shown as a dash, not as a number.
    EXPECT_EQ(gradeName(0), "—");
}

} // namespace
