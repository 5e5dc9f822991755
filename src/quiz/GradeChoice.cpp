/*
 * Turns a typed list of school grades into a bit set, picks the table rows whose word falls in a
 * chosen grade, and writes a chosen set back out as a short label.
 */
#include "quiz/GradeChoice.h"

#include "quiz/RowList.h"
#include "text/SchoolGrade.h"
#include "wordlist/WordTable.h"

#include <stdexcept>
#include <string>

namespace sorivan::quiz {

GradeSet parseGradeList(std::string_view text) {
    std::vector<RowBlock> blocks;
    try {
        blocks = parseRowList(text);
    } catch (const std::invalid_argument&) {
        // parseRowList's own message is dropped so that the teacher sees the rule in terms of
        // grades.
        throw std::invalid_argument("write grades like 3, 1-3 or 2,4; 7 is secondary school");
    }
    GradeSet grades;
    for (const RowBlock& block : blocks) {
        // Only each block's end is checked against SecondaryGrade before every grade from its
        // first to its last is set.
        if (block.last > text::SecondaryGrade)
            throw std::invalid_argument("grades run from 1 to 6, and 7 for secondary school");
        for (int grade = block.first; grade <= block.last; ++grade)
            grades.set(static_cast<std::size_t>(grade));
    }
    return grades;
}

std::vector<int> rowsOfGrades(const wordlist::WordTable& table, GradeSet grades) {
    std::vector<int> rows;
    for (int row = 1; row <= table.DataCount(); ++row) {
        // The grade comes from the word in column 1; a grade of 0 leaves the row out whatever the
        // set holds.
        const int grade = text::gradeOfCp932Word(table.cell(1, row)).grade;
        if (grade > 0 && grades.test(static_cast<std::size_t>(grade)))
            rows.push_back(row);
    }
    return rows;
}

std::string gradesText(GradeSet grades) {
    std::string elementary;
    for (int grade = 1; grade <= 6;) {
        if (!grades.test(static_cast<std::size_t>(grade))) {
            ++grade;
            continue;
        }
        int last = grade;
        // Consecutive grades merge: two read as 1・2 and three or more as 1〜3, so {1, 2, 3, 5}
        // gives 1〜3・5 before 年 is added.
        while (last < 6 && grades.test(static_cast<std::size_t>(last + 1)))
            ++last;
        if (!elementary.empty())
            elementary += "・";
        elementary += std::to_string(grade);
        if (last > grade)
            elementary += (last == grade + 1 ? "・" : "〜") + std::to_string(last);
        grade = last + 1;
    }
    std::string out = elementary.empty() ? "" : elementary + "年";
    if (grades.test(text::SecondaryGrade))
        out += out.empty() ? "中学" : "・中学";
    return out;
}

} // namespace sorivan::quiz
