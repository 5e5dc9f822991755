#include "quiz/QuizSheet.h"

#include "quiz/SentenceQuestion.h"
#include "wordlist/WordTable.h"

namespace sorivan::quiz {

std::vector<QuizItem> quizItems(const std::vector<int>& rows, QuizKind kind,
                                const wordlist::WordTable& table, bool withSentences,
                                std::vector<std::string>* visible,
                                const FuriganaRequest& furigana) {
    AskedRows asked = askRows(table, rows, kind, withSentences, furigana);
    std::vector<QuizItem> items;
    items.reserve(rows.size());
    for (RowQuestion& q : asked.questions)
        items.push_back({std::move(q.question), std::move(q.answer)});
    if (visible)
        *visible = std::move(asked.visible);
    return items;
}

std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences) {
    return SheetFormat::compose(quizItems(rows, kind, table, withSentences), kind, withAnswers);
}

} // namespace sorivan::quiz
