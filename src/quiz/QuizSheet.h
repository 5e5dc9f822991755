#pragma once
// Lays out one quiz as CP932 lines for a monospaced font (widths in bytes).

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

enum class QuizKind {
    Reading, // shows the kanji, asks for the reading
    Writing, // shows the reading, asks for the kanji
};

// True for the line that starts a sheet's answers, whatever spaces stand
// around its text (the teacher may have moved it).
bool isAnswerHeading(std::string_view line);

// The sheet's lines without line ends, in order. With sentences, a row that
// has one is asked in it (SentenceQuestion.h), padded as a word is.
std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences = false);

} // namespace sorivan::quiz
