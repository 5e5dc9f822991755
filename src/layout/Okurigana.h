#pragma once
// A written answer as a school sheet asks for it: a square for each kanji,
// the kana that lead, follow or join its kanji printed in their places, and
// the reading beside the squares without the kana already printed.

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::layout {

struct AnswerPiece {
    char32_t c = 0;
    bool square = true;
};

struct AnswerParts {
    std::vector<AnswerPiece> pieces; // the answer's characters in order, spaces left out
    std::u32string ruby;
    // The okurigana asked too: a square for every character, the whole
    // reading beside them, side-lined.
    bool okurigana = false;
};

bool isKana(char32_t c);

// True for a word with kana after its first kanji: 書く, 静か, 取り扱い; not お茶.
bool hasOkurigana(std::u32string_view answer);

// A word of kana only gets a square for every character: nothing to print.
// With `okurigana`, a word that has some is asked whole, kanji and kana.
AnswerParts splitAnswer(std::u32string_view answer, std::u32string_view reading,
                        bool okurigana = false);

} // namespace sorivan::layout
