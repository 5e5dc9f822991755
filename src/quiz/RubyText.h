#pragma once
// Ruby as the text sheet writes it: 京都（きょうと）, the run of kanji right
// before a full-width bracket that holds only kana; or ｜base（かな）, with a
// full- or half-width bar, for a base that is not a run of kanji. A bracket
// that holds anything else is plain text, as is a bar without its bracket.

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::quiz {

struct RubyRun {
    std::u32string text; // the base, or plain text when ruby is empty
    std::u32string ruby;

    bool operator==(const RubyRun&) const = default;
};

struct RubyRunCp932 {
    std::string text;
    std::string ruby;

    bool operator==(const RubyRunCp932&) const = default;
};

// A line's text as runs of plain text and bases with their ruby, in order;
// the runs' texts and rubies with their marks give back the line. Plain runs
// next to each other are joined.
std::vector<RubyRun> splitRuby(std::u32string_view text);
// The same on CP932 bytes, never splitting a double-byte character.
std::vector<RubyRunCp932> splitRubyCp932(std::string_view text);

// Kanji as a ruby base takes them: the ideographs and 々 (which repeats the one before).
bool isRubyKanji(char32_t c);
// Hiragana, katakana and ー: what a reading is written in.
bool isRubyKana(char32_t c);

// The runs' text without the ruby.
std::u32string plainText(const std::vector<RubyRun>& runs);

} // namespace sorivan::quiz
