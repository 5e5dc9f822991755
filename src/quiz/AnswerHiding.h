#pragma once
// A writing quiz's sentences must not give its answers away: a word the
// quiz asks for is written in its reading where it stands on its own, and a
// compound with ruby that holds an asked kanji in its ruby. What is left of
// an asked kanji (話 in 電話 without ruby) is for the teacher to see to, and
// is told. All text is CP932; the notes are UTF-8.

#include "wordlist/ExampleSentence.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sorivan::quiz {

// A word of a writing quiz as its question asks it.
struct AskedWord {
    int question = 0;    // from 1, as the sheet numbers it
    std::string word;    // the row's word, written as `reading` where it stands alone
    std::string reading; // the row's reading
    std::string answer;  // what the key gives; none of its kanji may show
};

// An asked kanji left visible: the run of kanji it stands in, in the
// sentence of question `sentenceOf`.
struct VisibleAnswer {
    int answerOf = 0;
    int sentenceOf = 0;
    std::string run;
    bool operator==(const VisibleAnswer&) const = default;
};

// The words of one quiz, looked up by their first character and by the
// kanji of their answers, so that a long quiz of long sentences costs what
// its text costs.
class AnswerHiding {
public:
    explicit AnswerHiding(std::vector<AskedWord> asked);

    // The sentence text with the asked words and the ruby compounds holding
    // an asked kanji written in kana.
    wordlist::SentenceText hide(const wordlist::SentenceText& text) const;

    // The runs of kanji of the text, as printed for question `question`,
    // that hold a kanji of an asked answer, each once per answer, in the
    // order of the answers and then of the text.
    std::vector<VisibleAnswer> visible(const wordlist::SentenceText& shown, int question) const;

    const std::vector<AskedWord>& asked() const { return asked_; }

private:
    bool holdsAskedKanji(std::string_view text) const;

    std::vector<AskedWord> asked_;
    // Words with a kanji and a reading by their first character, longest
    // first, so that 図書館 is not taken for 図書.
    std::unordered_map<std::string, std::vector<std::size_t>> wordsByFirst_;
    // The questions whose answer holds a kanji, ascending.
    std::unordered_map<std::string, std::vector<int>> questionsByKanji_;
    // Kanji of the answers and of the words: a compound holding one gives
    // itself away.
    std::unordered_set<std::string> askedKanji_;
};

// "問題 2 の答え「話」が問題 5 の例文「電話」に見えています" (UTF-8).
std::string visibleAnswerNote(const VisibleAnswer& visible, std::string_view answer);

// The notes as one message for a box (UTF-8), a long list cut short.
std::string visibleAnswersMessage(const std::vector<std::string>& notes);

} // namespace sorivan::quiz
