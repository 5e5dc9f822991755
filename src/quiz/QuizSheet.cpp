#include "quiz/QuizSheet.h"

#include "wordlist/WordTable.h"

namespace sorivan::quiz {

std::vector<QuizItem> quizItems(const std::vector<int>& rows, QuizKind kind,
                                const wordlist::WordTable& table) {
    const bool reading = kind == QuizKind::Reading;
    const int questionCol =
        reading ? wordlist::WordTable::KanjiCol : wordlist::WordTable::ReadingCol;
    const int answerCol = reading ? wordlist::WordTable::ReadingCol : wordlist::WordTable::KanjiCol;
    std::vector<QuizItem> items;
    items.reserve(rows.size());
    for (const int row : rows)
        items.push_back({table.cell(questionCol, row), table.cell(answerCol, row)});
    return items;
}

std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table) {
    return SheetFormat::compose(quizItems(rows, kind, table), kind, withAnswers);
}

} // namespace sorivan::quiz
