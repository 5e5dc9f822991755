#pragma once
// Quizzes made without a window: the word list read as "データ読み込み" reads
// it, then quiz after quiz as "問題作成" makes them in a fresh run, written as
// "保存" writes them or into one PDF.

#include "app/BatchRequest.h"

#include <QStringList>

namespace sorivan::app {

class QuizBatch {
public:
    // The files a request writes, in order: the PDF, the .txt, or for more
    // than one quiz in text quiz-1.txt, quiz-2.txt... from the output's stem;
    // with versions quiz-1A.txt, quiz-1B.txt, quiz-2A.txt...
    static QStringList outputPaths(const BatchRequest& request);

    // Makes and writes the quizzes, each as it is made; nothing is written
    // unless all are made and written.
    // Needs a Qt application for the fonts. Throws std::runtime_error with
    // the words the boxes use.
    static void run(const BatchRequest& request);

private:
    // Refuses, before anything is read or written, an output that names a
    // folder, any output file that is the word list itself (by any name), and
    // two output files that are one file, where a quiz would overwrite another.
    static void refuseOutputs(const BatchRequest& request, const QStringList& paths);
};

} // namespace sorivan::app
