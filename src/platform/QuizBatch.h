#pragma once
// Quizzes made without a window: the word list read as "データ読み込み" reads
// it, then quiz after quiz as "問題作成" makes them in a fresh run, written as
// "保存" writes them or into one PDF.

#include <QString>
#include <QStringList>

namespace sorivan::platform {

class QuizBatch {
public:
    struct Request {
        int count = 0;        // questions in each quiz
        bool writing = false; // 書き取り rather than 読み取り
        bool answers = true;  // 解答つき
        int quizzes = 1;
        QString output;   // ".pdf": one PDF; otherwise text, ".txt" made by the saving rule
        QString wordList; // the file the import reads
    };

    // The files a request writes, in order: the PDF, the .txt, or for more
    // than one quiz in text quiz-1.txt, quiz-2.txt... from the output's stem.
    static QStringList outputPaths(const Request& request);

    // Makes and writes the quizzes; nothing is written unless all are made.
    // Throws std::runtime_error with the words the boxes use.
    static void run(const Request& request);

    // The batch as a program: picks the offscreen platform unless one is set,
    // makes the application, runs the request; a failure goes to standard
    // error. Returns the exit status, 0 or 1.
    static int exec(int argc, char* argv[], const Request& request);
};

} // namespace sorivan::platform
