#include "quiz/QuizMaker.h"

#include "wordlist/WordTable.h"

#include <stdexcept>
#include <string>

namespace sorivan::quiz {

MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool) {
    for (const int row : pool.rows())
        if (table.cell(wordlist::WordTable::KanjiCol, row).empty())
            throw std::invalid_argument("the pool's row " + std::to_string(row) + " holds no word");
    MadeQuiz quiz;
    const PickResult pick = pickQuestions(random, request.count, table.DataCount(), pool);
    quiz.refusal = pick.refusal;
    if (pick.refusal == PickRefusal::None) {
        quiz.lines = composeQuizSheet(pick.rows, request.kind, request.withAnswers, table);
        quiz.rows = pick.rows;
    }
    return quiz;
}

} // namespace sorivan::quiz
