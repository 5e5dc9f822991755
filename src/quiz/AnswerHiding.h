#pragma once
// A quiz's sentences must not give its answers away. On a writing quiz
// every run of kanji holding an asked kanji is written in kana: by its ruby,
// by the asked word's reading where it stands on its own or with other
// okurigana, or by what an analyser reads there. What none of them reads
// (話 in 電話 without ruby or analyser) is for the teacher to see to, and is
// told. A reading quiz leaves off the ruby that reads an asked word. All
// text is CP932; the notes are UTF-8.

#include "quiz/Furigana.h"
#include "wordlist/ExampleSentence.h"

#include <optional>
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
    // The target as its sentence writes it in kanji, and its reading there;
    // empty for a word asked alone.
    std::string target;
    std::string targetReading;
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

    // The sentence text of a writing quiz with the runs of kanji holding an
    // asked kanji written in kana where they can be read; `readings` may be
    // null, and is asked only when the rest cannot read a run.
    wordlist::SentenceText hide(const wordlist::SentenceText& text,
                                ReadingAnalyser* readings = nullptr) const;

    // The sentence text of a reading quiz without the ruby that reads an
    // asked word: on a base holding the word, or holding its kanji with
    // their reading in the ruby (話《はなし》 with 話す asked).
    wordlist::SentenceText withoutAskedRuby(wordlist::SentenceText text) const;

    // The runs of kanji of the text, as printed for question `question`,
    // that hold a kanji of an asked answer, each once per answer, in the
    // order of the answers and then of the text.
    std::vector<VisibleAnswer> visible(const wordlist::SentenceText& shown, int question) const;

    const std::vector<AskedWord>& asked() const { return asked_; }

private:
    // A run of kanji of an asked word and what it reads there: 話: はな of 話す.
    struct Stem {
        std::string kanji;
        std::u32string reading; // hiragana
        bool okurigana = false; // kana follow it in the word
    };

    bool holdsAskedKanji(std::string_view text) const;
    std::optional<std::string> stemReading(std::string_view run, std::string_view following) const;

    std::vector<AskedWord> asked_;
    // Words with a kanji and a reading by their first character, longest
    // first, so that 図書館 is not taken for 図書.
    std::unordered_map<std::string, std::vector<std::size_t>> wordsByFirst_;
    // The questions whose answer holds a kanji, ascending.
    std::unordered_map<std::string, std::vector<int>> questionsByKanji_;
    // Kanji of the answers and of the words: a compound holding one gives
    // itself away.
    std::unordered_set<std::string> askedKanji_;
    // The stems by their first character.
    std::unordered_map<std::string, std::vector<Stem>> stemsByFirst_;
    // The words with a kanji, for the bases that hold one.
    std::unordered_set<std::string> words_;
};

// "問題 2 の答え「話」が問題 5 の例文「電話」に見えています" (UTF-8).
std::string visibleAnswerNote(const VisibleAnswer& visible, std::string_view answer);

// The notes as one message for a box (UTF-8), a long list cut short.
std::string visibleAnswersMessage(const std::vector<std::string>& notes);

} // namespace sorivan::quiz
