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
        quiz.items =
            quizItems(pick.rows, request.kind, table, request.withSentences, &quiz.visibleAnswers);
        quiz.lines = SheetFormat::compose(quiz.items, request.kind, request.withAnswers);
        quiz.rows = pick.rows;
    }
    return quiz;
}

} // namespace sorivan::quiz
