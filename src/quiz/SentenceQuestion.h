#pragma once
// A row's question and answer, its word or its example sentence, and the
// sentence question read back from a sheet line.
//
// On the text sheet a sentence question carries its target between 〔 and 〕
// (tortoise-shell brackets, CP932 81 6B / 81 6C): they read as a mark in
// running Japanese text, and the sheet's own [ ] (the box, the answers) and
// the list's ［ ］ stay apart from them.

#include "quiz/Furigana.h"
#include "quiz/QuizSheet.h"
#include "wordlist/ExampleSentence.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

inline constexpr std::string_view TargetOpen = "\x81\x6b";  // 〔
inline constexpr std::string_view TargetClose = "\x81\x6c"; // 〕

// Ruby on the text sheet, readable as plain text: 京都（きょうと） after a
// run of kanji, ｜base（よみ） where the base is not a run of kanji of its own.
inline constexpr std::string_view RubyOpen = "\x81\x69";  // （
inline constexpr std::string_view RubyClose = "\x81\x6a"; // ）
inline constexpr std::string_view RubyBar = "\x81\x62";   // ｜

struct RowQuestion {
    std::string question; // what follows the label
    std::string answer;   // what stands between the answer's brackets
};

// The row's word and answer as cells; with sentences, a row that has one
// gives its sentence with the target marked: in kanji for a reading quiz,
// as its reading for a writing quiz, the answer being the other form.
RowQuestion rowQuestion(const wordlist::WordTable& table, int row, QuizKind kind,
                        bool withSentences);

// The questions of a quiz's rows, in order. A writing quiz's sentences do
// not show its answers (AnswerHiding.h); `visible` tells, in UTF-8, where
// an asked kanji is still seen.
struct AskedRows {
    std::vector<RowQuestion> questions;
    std::vector<std::string> visible;
};
// `firstNumber`: the sheet's number of the first row's question, as the
// notes name it (a mixed sheet's writing part goes on from its reading part).
AskedRows askRows(const wordlist::WordTable& table, const std::vector<int>& rows, QuizKind kind,
                  bool withSentences, const FuriganaRequest& furigana = {}, int firstNumber = 1);

// A sentence's text as the text sheet writes it, its ruby in brackets.
std::string sheetText(const wordlist::SentenceText& text);

// The row's sentence as a reading quiz shows it; empty when it has none.
std::string markedSentence(const wordlist::WordTable& table, int row);

// A sentence question line of a sheet, question or answer, taken apart.
struct SentenceLine {
    int number = 0;
    std::string before;
    std::string target;                // between 〔 and 〕, without them
    std::string after;                 // up to the gap and box, or to the answer, spaces dropped
    std::optional<std::string> answer; // an answer line's [..], spaces kept
};

// Nothing for a line that is no numbered question holding one paired 〔 〕:
// a plain word, a heading, or a line edited so that its mark no longer
// pairs, which is then best shown as written.
std::optional<SentenceLine> readSentenceLine(std::string_view line);

} // namespace sorivan::quiz
