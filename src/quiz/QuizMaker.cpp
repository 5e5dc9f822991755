#include "quiz/QuizMaker.h"

#include "wordlist/WordTable.h"

namespace sorivan::quiz {

MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool) {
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
