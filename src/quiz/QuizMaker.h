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
};

struct MadeQuiz {
    PickRefusal refusal = PickRefusal::None;
    std::vector<std::string> lines; // the sheet; empty when refused
    std::vector<int> rows;          // the rows asked, in order
};

// A refusal draws nothing and leaves the generator as it was. The pool is
// the rows drawn from; by default the whole table.
MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool = {});

} // namespace sorivan::quiz
