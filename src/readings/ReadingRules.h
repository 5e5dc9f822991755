#pragma once
// The readings a dictionary gives a sentence's words, mended as a school
// reads them: a number and its counter read as one word with their sound
// changes (三本 さんぼん, 八歳 はっさい), fixed readings (二日 ふつか), words read
// by their neighbours (一日中 じゅう, 授業中 ちゅう) and a verb's kanji by its
// okurigana (来られる こ). The rules are data, data/readings.txt, built into
// the program; the file explains its own layout.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::readings {

// One word of a sentence as the dictionary cuts it.
struct AnalysedWord {
    std::u32string surface;
    std::u32string reading; // kana; empty when none is known
    std::string partOfSpeech; // UTF-8, the dictionary's levels joined by '-': "名詞-接尾-助数詞"
};

// A rules text that does not read; the message (UTF-8) names its line.
class BadReadingRules : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReadingRules {
public:
    // Throws BadReadingRules.
    explicit ReadingRules(std::string_view text);

    // The rules built into the program, read on first use.
    static const ReadingRules& builtIn();

    // The words with their readings mended, in hiragana; a number and its
    // counter become one word. The surfaces together stay the same text.
    std::vector<AnalysedWord> mend(std::vector<AnalysedWord> words) const;

    // The reading of a number's digits or of a counter alone, for the
    // tests: the number's reading, empty for what is no number.
    std::u32string numberReading(std::u32string_view number) const;

private:
    // A number's part (一, 十, 何) with its reading and the readings it
    // takes before some counters (四: よ し).
    struct NumberPart {
        char32_t c;
        std::u32string reading;
        std::vector<std::u32string> others;
    };
    struct Counter {
        std::u32string surface;
        std::u32string reading;
        std::vector<std::u32string> cells; // by columns_, empty: none
    };
    enum class Where { Before, After, WordBefore, PartOfSpeechBefore };
    struct Condition {
        Where where;
        std::vector<std::u32string> alternatives;
    };
    struct WordRule {
        std::u32string surface;
        std::u32string reading;
        std::vector<Condition> conditions;
    };
    // A part of a number as it reads there: 百 of 三百 びゃく.
    struct Piece {
        char32_t c;
        std::u32string reading;
    };
    struct Word; // a word being mended

    std::vector<NumberPart> numbers_;
    std::vector<std::u32string> columns_; // the counters' columns: a number's last part
    std::vector<Counter> counters_;       // longest first
    std::vector<WordRule> words_;
    std::vector<WordRule> kanji_;

    const NumberPart* numberPart(char32_t c) const;
    const std::u32string* cell(const Counter& counter, char32_t last) const;
    std::vector<Piece> pieces(std::u32string_view number) const;
    std::u32string withCell(Piece& last, const std::u32string& cell) const;
    std::vector<Word> joinNumbers(std::vector<AnalysedWord> words) const;
    bool holds(const Condition& condition, const std::vector<Word>& before,
               std::u32string_view textBefore, std::u32string_view textAfter) const;
};

} // namespace sorivan::readings
