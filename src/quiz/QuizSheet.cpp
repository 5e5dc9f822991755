/*
 * Turns drawn rows into QuizItems by asking askRows for each part of the quiz, and composes a
 * sheet from them through SheetFormat. A mixed quiz is asked in two parts, reading first, then
 * writing.
 */
#include "quiz/QuizSheet.h"

#include "quiz/SentenceQuestion.h"
#include "wordlist/WordTable.h"

#include <algorithm>

namespace sorivan::quiz {

std::vector<QuizItem> quizItems(const std::vector<int>& rows, QuizKind kind,
                                const wordlist::WordTable& table, bool withSentences,
                                std::vector<std::string>* visible, const FuriganaRequest& furigana,
                                std::size_t readingCount) {
    std::vector<QuizItem> items;
    items.reserve(rows.size());
    if (visible)
        visible->clear();
    // Each part is numbered from firstNumber, so the writing part carries on from the reading
    // part's numbers. Its visible-answer notes are appended to the caller's list.
    const auto ask = [&](std::vector<int> part, QuizKind asked, int firstNumber) {
        AskedRows questions =
            askRows(table, std::move(part), asked, withSentences, furigana, firstNumber);
        for (RowQuestion& q : questions.questions)
            items.push_back({std::move(q.question), std::move(q.answer), asked});
        if (visible)
            for (std::string& note : questions.visible)
                visible->push_back(std::move(note));
    };
    if (kind != QuizKind::Mixed) {
        ask(rows, kind, 1);
        return items;
    }
    // readingCount is capped by the row count: with 10 rows and 4, rows 1 to 4 are read and the
    // writing part starts at number 5; with 12, every row is read and the writing part is empty.
    const std::size_t reading = std::min(readingCount, rows.size());
    const auto split = rows.begin() + static_cast<std::ptrdiff_t>(reading);
    ask({rows.begin(), split}, QuizKind::Reading, 1);
    ask({split, rows.end()}, QuizKind::Writing, static_cast<int>(reading) + 1);
    return items;
}

std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences) {
    return SheetFormat::compose(quizItems(rows, kind, table, withSentences), kind, withAnswers);
}

} // namespace sorivan::quiz
