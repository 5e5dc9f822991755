/*
 * Tests `parsePupilMarks`, which reads a teacher's typed list of a pupil's wrong questions for a
 * quiz of a given size. It also tests `readResults`, which reads a file of pupil numbers and
 * marks. Accepted forms include numbers, ranges, full-width digits and Japanese separators, "none"
 * and "absent" in both languages, and one ○ or × mark per question, where the × marks give the
 * wrong numbers.
 */
#include "quiz/PupilMarks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using sorivan::quiz::parsePupilMarks;
using sorivan::quiz::PupilMarks;

TEST(PupilMarks, ReadsWhatTeachersType) {
    // Each case gives the absent flag, then the wrong questions sorted and without duplicates.
    const struct {
        const char* text;
        PupilMarks marks;
    } cases[] = {
        {"3 5 7", {false, {3, 5, 7}}},
        {"3-5", {false, {3, 4, 5}}},
        {"2,5", {false, {2, 5}}},
        {" 7, 2 2 ", {false, {2, 7}}},
        {"１－３　５", {false, {1, 2, 3, 5}}},
        {"1〜2、10", {false, {1, 2, 10}}},
        {"none", {}},
        {"なし", {}},
        {"absent", {true, {}}},
        {"欠席", {true, {}}},
        {"○×○○○○○○○×", {false, {2, 10}}},
        {"o,x,o,o,o,o,o,o,o,o", {false, {2}}},
        {"〇 ○ ○ ○ ○ ○ ○ ○ ○ ✕", {false, {10}}},
    };
    // A 10-question quiz, so a mark string must have exactly 10 marks.
    for (const auto& c : cases)
        EXPECT_EQ(parsePupilMarks(c.text, 10), c.marks) << c.text;
}

TEST(PupilMarks, RefusesWhatCannotBeMeant) {
    // Refuses a question 0, a question past 10, a reversed range, an unknown separator, and mark
    // strings of the wrong length or with stray characters.
    for (const char* text :
         {"", "0", "0-2", "11", "5-3", "3;5", "○×", "○×○○○○○○○×○", "○a○○○○○○○○", "abc"})
        EXPECT_THROW(parsePupilMarks(text, 10), std::invalid_argument) << text;
}

TEST(PupilMarks, AResultsFileIsReadWholeOrNotAtAll) {
    using sorivan::quiz::readResults;
    using sorivan::wordlist::readListLines;
    using sorivan::wordlist::RosterError;
    // The header line and the blank line give no results. Pupil 4's marks spread over several
    // columns are read as one string of 4 marks, so × second gives {2}.
    const auto results = readResults(
        readListLines("出席番号,間違い\n1,2 4\n2,none\n3,absent\n\n4,○,×,○,○\n5,3-4\n"), 4);
    EXPECT_EQ(results, (std::vector<std::pair<int, PupilMarks>>{{1, {false, {2, 4}}},
                                                                {2, {}},
                                                                {3, {true, {}}},
                                                                {4, {false, {2}}},
                                                                {5, {false, {3, 4}}}}));
    // Each file fails on its second line: a repeated pupil, question 9 on a 4-question quiz, a
    // 2-mark string, and pupil 0. The thrown `RosterError` reports that line.
    for (const auto& [text, line] : std::vector<std::pair<std::string, std::size_t>>{
             {"1,2\n1,3\n", 2}, {"1,2\n2,9\n", 2}, {"1,2\n2,○×\n", 2}, {"1,2\n0,none\n", 2}}) {
        try {
            readResults(readListLines(text), 4);
            ADD_FAILURE() << text;
        } catch (const RosterError& error) {
            EXPECT_EQ(error.line(), line) << text;
        }
    }
}
