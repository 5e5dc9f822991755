#pragma once
// A quiz's rows of the word table as its sheet's questions and lines.

#include "quiz/Furigana.h"
#include "quiz/SheetFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

// The rows' questions and answers for the kind of quiz, in order; a mixed
// quiz asks its first `readingCount` rows for their reading, the rest for
// their kanji. With sentences, `visible` gets where an answer of a writing
// question still shows in one (UTF-8 notes for the teacher).
std::vector<QuizItem> quizItems(const std::vector<int>& rows, QuizKind kind,
                                const wordlist::WordTable& table, bool withSentences = false,
                                std::vector<std::string>* visible = nullptr,
                                const FuriganaRequest& furigana = {}, std::size_t readingCount = 0);

// The sheet's lines without line ends, in order. With sentences, a row that
// has one is asked in it (SentenceQuestion.h), padded as a word is.
std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences = false);

// What each question asks, in order.
inline std::vector<QuizKind> kindsOf(const std::vector<QuizItem>& items) {
    std::vector<QuizKind> kinds;
    kinds.reserve(items.size());
    for (const QuizItem& item : items)
        kinds.push_back(item.kind);
    return kinds;
}

inline bool isAnswerHeading(std::string_view line) {
    return SheetFormat::isAnswerHeading(line);
}

} // namespace sorivan::quiz
