#pragma once
// What the command line asks the batch mode for.

#include "options/SheetOptions.h"
#include "quiz/Furigana.h"
#include "quiz/GradeChoice.h"
#include "quiz/QuizMaker.h"
#include "quiz/RowList.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorivan::app {

struct BatchRequest {
    // Each quiz as 問題作成 makes it: 問題数, 書き取り or 読み取り, 解答つき, and
    // rows with an example sentence asked in it.
    quiz::QuizRequest quiz;
    int quizzes = 1;
    QString output;   // ".pdf": one PDF; otherwise text, ".txt" made by the saving rule
    QString wordList; // the file the import reads
    // The PDF's layout, paper and face; the text sheet on A4 portrait by default.
    options::SheetOptions sheet;
    std::vector<quiz::RowBlock> rows; // --rows, the pool before its cut; empty: the whole table
    QString rowList;                  // --rows as given, for its messages
    quiz::GradeSet grades;            // --grade: only the words of these grades; none: any
    QString gradeList;                // --grade as given, for its messages
    // --furigana: the sentences' ruby; the list's marks by default.
    quiz::FuriganaMode furigana = quiz::FuriganaMode::Marked;
    quiz::FuriganaChoice furiganaGrade;
    bool missed = false;     // --missed: only the words missed when last asked
    bool keepHistory = true; // each quiz kept in the history; --no-history: not
    // --seed: where the random sequence starts; 0, the start of every
    // window's run, by default. Another start is stamped on the text sheets.
    std::uint32_t seed = 0;
    // --versions: each quiz in this many versions A, B, ..., each a quiz of
    // its own in the files and the history; 1, the quiz alone, by default.
    int versions = 1;
    // --review: the words due again by the review schedule asked first,
    // hardest first, the rest drawn from the rows.
    bool review = false;
    // --title: the sheet's title line in place of 小テスト（読み取り）, as the
    // window takes an edited one; none: the quiz kind's own.
    std::optional<QString> title;
    // --class: the class the quizzes are given to, kept with each; none by default.
    QString className;
};

} // namespace sorivan::app
