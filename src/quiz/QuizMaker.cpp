#include "quiz/QuizMaker.h"

#include "wordlist/WordTable.h"

namespace sorivan::quiz {

MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool) {
    MadeQuiz quiz;
    const PickResult pick = pickQuestions(random, request.count, table.DataCount(), pool);
    quiz.refusal = pick.refusal;
    if (pick.refusal == PickRefusal::None) {
        quiz.items = quizItems(pick.rows, request.kind, table);
        quiz.lines = SheetFormat::compose(quiz.items, request.kind, request.withAnswers);
    }
    return quiz;
}

} // namespace sorivan::quiz
