#pragma once
// The school years a teacher draws words from: "3", "1-3", "2,4", "7" (7 is
// secondary school), and the rows whose word belongs to one of them.

#include <bitset>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

// Grades 1–7 chosen; bit 0 is never set.
using GradeSet = std::bitset<8>;

// Throws std::invalid_argument saying what is wrong: an empty item, a grade
// that is no number or lies outside 1–7, a range that runs backwards.
GradeSet parseGradeList(std::string_view text);

// Data rows 1..DataCount, ascending, whose word's grade (the highest among
// its kanji) is chosen; a word with a kanji outside the school list, or with
// no kanji, belongs to no grade.
std::vector<int> rowsOfGrades(const wordlist::WordTable& table, GradeSet grades);

// "3年", "1〜3年", "2・4年・中学" (UTF-8), for the range's note and messages.
std::string gradesText(GradeSet grades);

} // namespace sorivan::quiz
