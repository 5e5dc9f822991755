#pragma once
// Between the word table's CP932 rows and the history's UTF-8 words.

#include "history/QuizHistory.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::history {

std::string utf8Of(std::string_view cp932);

// The questions of the rows, in their order; with kinds, each asked as its
// own says (a mixed quiz's).
std::vector<Question> questionsOf(const wordlist::WordTable& table, const std::vector<int>& rows,
                                  const std::vector<quiz::QuizKind>& kinds = {});

// The rows 1..DataCount whose kanji and reading are one of the words, ascending.
std::vector<int> rowsOf(const wordlist::WordTable& table, const std::vector<WordRecord>& words);

// The words as a list the import reads back: kanji, reading and, when there
// is one, the sentence, every field quoted, CR LF; CP932 when every character
// has a code there, otherwise UTF-8 with its mark.
std::string wordListOf(const std::vector<WordRecord>& words);

} // namespace sorivan::history
