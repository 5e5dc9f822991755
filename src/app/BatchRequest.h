#pragma once
// What the command line asks the batch mode for.

#include "output/SheetOptions.h"

#include <QString>

namespace sorivan::app {

struct BatchRequest {
    int count = 0;        // questions in each quiz
    bool writing = false; // 書き取り rather than 読み取り
    bool answers = true;  // 解答つき
    int quizzes = 1;
    QString output;   // ".pdf": one PDF; otherwise text, ".txt" made by the saving rule
    QString wordList; // the file the import reads
    // The PDF's layout, paper and face; the text sheet on A4 portrait by default.
    output::SheetOptions sheet;
};

} // namespace sorivan::app
