#pragma once
// A word list's third field read as the word's example sentence: the word
// as it occurs in it, or a target the sentence marks itself for an inflected
// form: [承|うけたまわ] (the target, then its reading in this sentence) or
// [承] (the reading is the row's, its okurigana dropped for a stem). Half-
// and full-width brackets and bar are both taken.
//
// Ruby as Japanese text files mark it: ｜京都《きょうと》 (the base is what
// follows the bar, half- or full-width) or 京都《きょうと》 (the run of kanji,
// 々 included, before 《); a ruby is kana only. All text is CP932.

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {

enum class SentenceVerdict {
    Sentence,    // holds the word or a well-formed mark
    NotJapanese, // a gloss, a tag, a number: no kana or kanji in it
    MissingWord, // Japanese text without the word and without a mark
    BadMark,     // a mark that does not close, holds no target or an empty reading
    OtherTarget, // a mark whose target is not the row's word, or a stem without its reading
    SheetMark,   // holds 〔 or 〕, the text sheet's own marks
    BadRuby,     // a ruby mark that does not close, has no base, or no kana reading
};

// How the target was found.
enum class TargetChoice {
    Marked,     // the sentence's own mark
    Alone,      // the one occurrence of the word that stands on its own
    Repeated,   // the first of several that stand on their own
    InCompound, // none stands on its own: the first, inside a longer run of kanji
};

// A stretch of a sentence: plain text, or a base with its ruby.
struct SentencePiece {
    std::string text;
    std::string ruby; // kana; empty for plain text
    bool operator==(const SentencePiece&) const = default;
};
using SentenceText = std::vector<SentencePiece>;

struct ExampleSentence {
    SentenceText before;
    std::string target; // as the sentence writes it, never with ruby
    SentenceText after;
    // The target's own reading, from its mark or from the row's reading for
    // a stem; empty: the row's reading cell.
    std::string reading;
};

struct SentenceCheck {
    SentenceVerdict verdict = SentenceVerdict::NotJapanese;
    ExampleSentence sentence; // filled for a Sentence only
    TargetChoice choice = TargetChoice::Marked;
};

// The field against its row's kanji and reading cells. A first mark wins
// over the word; without one the first occurrence of the word that stands
// on its own is the target, else its first occurrence. A field with no kana
// or kanji is never a sentence, so a tag like [N5] stays a tag.
SentenceCheck readExampleSentence(std::string_view field, std::string_view kanji,
                                  std::string_view reading);

// True when the text holds a kana or a kanji (full- or half-width).
bool holdsJapanese(std::string_view text);

// The text with its ruby left out.
std::string plainText(const SentenceText& text);

// Whether the character at text[pos] is a kanji or 々.
bool isKanjiAt(std::string_view text, std::size_t pos);

// Whether the word at text[pos, pos + length) is not part of a longer run
// of kanji: no kanji joins its kanji at either end. `previous` is where the
// character before it begins, npos at the text's start: CP932 can't be read
// backwards.
bool standsAlone(std::string_view text, std::size_t pos, std::size_t length, std::size_t previous);

// Whether the text is kana only (hiragana, katakana, ー), and not empty.
bool isKana(std::string_view text);

} // namespace sorivan::wordlist
