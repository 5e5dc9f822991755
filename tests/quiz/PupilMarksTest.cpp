#include "quiz/PupilMarks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using sorivan::quiz::parsePupilMarks;
using sorivan::quiz::PupilMarks;

TEST(PupilMarks, ReadsWhatTeachersType) {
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
    for (const auto& c : cases)
        EXPECT_EQ(parsePupilMarks(c.text, 10), c.marks) << c.text;
}

TEST(PupilMarks, RefusesWhatCannotBeMeant) {
    for (const char* text :
         {"", "0", "0-2", "11", "5-3", "3;5", "○×", "○×○○○○○○○×○", "○a○○○○○○○○", "abc"})
        EXPECT_THROW(parsePupilMarks(text, 10), std::invalid_argument) << text;
}
