#pragma once
// Making one quiz, the one way the window's "問題作成" and the batch mode
// share: the request checked against the table, its rows drawn, the sheet
// composed.

#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

class RandomGenerator;

struct QuizRequest {
    std::int32_t count = 0; // questions asked for
    QuizKind kind = QuizKind::Reading;
    bool withAnswers = true;
    // Rows with an example sentence are asked in it; off, every row is
    // asked by its word alone.
    bool withSentences = true;
};

struct MadeQuiz {
    PickRefusal refusal = PickRefusal::None;
    std::vector<std::string> lines; // the sheet; empty when refused
    std::vector<int> rows;          // the rows drawn, in draw order
    // What the sheet asks, so that a drawing need not read it back from
    // the text; empty when refused.
    std::vector<QuizItem> items;
    // Where an asked kanji still shows in a writing quiz's sentences, as
    // notes for the teacher (UTF-8): "問題 2 の答え「話」が問題 5 の例文「電話」に見えています".
    std::vector<std::string> visibleAnswers;
};

// A refusal draws nothing and leaves the generator as it was. The pool is
// the rows drawn from; by default the whole table. A pool row without a
// word is an error: any change of the table clears the pool.
MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool = {});

} // namespace sorivan::quiz
