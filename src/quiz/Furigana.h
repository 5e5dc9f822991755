#pragma once
// Furigana by school year: which kanji of a sentence get ruby, and what it
// reads, from the morphemes an analyser finds (a number and its counter
// come as one: 三本 さんぼん).

#include "wordlist/ExampleSentence.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::quiz {

// One word of a sentence as an analyser cuts it, its reading in kana
// (katakana or hiragana); an empty reading is none known.
struct Morpheme {
    std::u32string surface;
    std::u32string reading;
};

// Cuts a sentence into its morphemes, in order, the surfaces together
// giving the whole text back.
class ReadingAnalyser {
public:
    virtual ~ReadingAnalyser() = default;
    virtual std::vector<Morpheme> analyse(std::u32string_view text) = 0;
    // The reading the characters [begin, begin + length) have in the text,
    // a kanji inside a compound reading its share of it (人 of 人気: にん);
    // empty when the analyser cannot tell.
    virtual std::u32string readingWithin(std::u32string_view text, std::size_t begin,
                                         std::size_t length) {
        (void)text, (void)begin, (void)length;
        return {};
    }
};

// Which kanji get ruby: those taught after `grade` (1–6, 7 for secondary
// school, so 7 leaves only kanji outside the school list), or every kanji.
struct FuriganaChoice {
    static constexpr int AllKanji = 0;
    int grade = AllKanji;
};

// A run of kanji in the text and its reading in hiragana.
struct RubySpan {
    std::size_t begin = 0;  // in code points
    std::size_t length = 0; // in code points
    std::u32string reading;
};

// The ruby the text's kanji take under the choice, in order, never
// overlapping. A compound takes its ruby as a whole (明日 → あした), a verb's
// kanji without its okurigana (借りる → 借: か).
std::vector<RubySpan> furiganaFor(std::u32string_view text, FuriganaChoice choice,
                                  ReadingAnalyser& analyser);

// Which ruby a sheet prints: the teacher's marks only (印のみ), those and
// automatic ruby by grade (N 年生で習わない漢字, すべての漢字), or none (なし).
enum class FuriganaMode { Marked, Automatic, None };

struct FuriganaRequest {
    FuriganaMode mode = FuriganaMode::Marked;
    FuriganaChoice choice = {}; // for Automatic
    // For Automatic; without one, as Marked. In every mode a writing quiz
    // reads with it the kanji it writes in kana, and a target inside a
    // compound its reading there (SentenceQuestion.h).
    ReadingAnalyser* analyser = nullptr;
};

// A sentence's ruby under the request, before and after its target (CP932):
// the teacher's ruby always wins; automatic ruby goes on plain kanji only.
// The target never gets ruby, but is read with the rest for its context.
void applyFurigana(wordlist::SentenceText& before, std::string_view target,
                   wordlist::SentenceText& after, const FuriganaRequest& request);

// Katakana turned into hiragana; anything else kept.
std::u32string toHiragana(std::u32string_view text);

} // namespace sorivan::quiz
