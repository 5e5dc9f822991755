#pragma once
// A word list's third field read as the word's example sentence: the word
// as it occurs in it, or a target the sentence marks itself for an inflected
// form: [承|うけたまわ] (the target, then its reading in this sentence) or
// [承] (the reading is the row's). Half- and full-width brackets and bar
// are both taken. All text is CP932.

#include <string>
#include <string_view>

namespace sorivan::wordlist {

enum class SentenceVerdict {
    Sentence,    // holds the word or a well-formed mark
    NotJapanese, // a gloss, a tag, a number: no kana or kanji in it
    MissingWord, // Japanese text without the word and without a mark
    BadMark,     // a mark that does not close, holds no target or an empty reading
};

struct ExampleSentence {
    std::string before;
    std::string target; // as the sentence writes it
    std::string after;
    std::string reading; // the mark's own reading; empty: the row's reading cell
};

struct SentenceCheck {
    SentenceVerdict verdict = SentenceVerdict::NotJapanese;
    ExampleSentence sentence; // filled for a Sentence only
};

// The field against its row's kanji cell. A first mark wins over the word;
// without one the first occurrence of the word is the target. A field with
// no kana or kanji is never a sentence, so a tag like [N5] stays a tag.
SentenceCheck readExampleSentence(std::string_view field, std::string_view kanji);

// True when the text holds a kana or a kanji (full- or half-width).
bool holdsJapanese(std::string_view text);

} // namespace sorivan::wordlist
