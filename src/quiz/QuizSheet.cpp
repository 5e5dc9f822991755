#include "quiz/QuizSheet.h"

#include "quiz/SentenceQuestion.h"
#include "wordlist/WordTable.h"

namespace sorivan::quiz {

std::vector<QuizItem> quizItems(const std::vector<int>& rows, QuizKind kind,
                                const wordlist::WordTable& table, bool withSentences) {
    std::vector<QuizItem> items;
    items.reserve(rows.size());
    for (const int row : rows) {
        RowQuestion asked = rowQuestion(table, row, kind, withSentences);
        items.push_back({std::move(asked.question), std::move(asked.answer)});
    }
    return items;
}

std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences) {
    return SheetFormat::compose(quizItems(rows, kind, table, withSentences), kind, withAnswers);
}

} // namespace sorivan::quiz
