/*
 * Splits a written answer into characters that get squares and kana that are printed, and works
 * out the reading shown beside them. Kana are the hiragana and katakana blocks, and anything else
 * counts as kanji. splitAnswer first makes the kana full width and drops sheet spaces. It then
 * takes one of three cases: okurigana asked, kana only, or kanji with surrounding kana.
 */
#include "layout/Okurigana.h"

#include "layout/SheetStructure.h"
#include "typeset/ColumnCells.h"

#include <algorithm>

namespace sorivan::layout {

bool isKana(char32_t c) {
    return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF);
}

bool hasOkurigana(std::u32string_view answer) {
    const auto first =
        std::find_if(answer.begin(), answer.end(), [](char32_t c) { return !isKana(c); });
    // For 書く the first non-kana is 書 and く follows, so it is true. For お茶 nothing follows 茶, so it
    // is false.
    return first != answer.end() && std::any_of(first, answer.end(), isKana);
}

AnswerParts splitAnswer(std::u32string_view rawAnswer, std::u32string_view reading,
                        bool okurigana) {
    std::u32string answer;
    for (const char32_t c : typeset::fullWidthKana(rawAnswer))
        if (!isSheetSpace(c))
            answer.push_back(c);
    AnswerParts parts;
    parts.ruby.assign(reading);
    // When okurigana are asked, every character gets a square and the reading stays whole.
    if (okurigana && hasOkurigana(answer)) {
        for (const char32_t c : answer)
            parts.pieces.push_back({c, true});
        parts.okurigana = true;
        return parts;
    }
    const bool kanji =
        std::any_of(answer.begin(), answer.end(), [](char32_t c) { return !isKana(c); });
    // A word of kana only gives every character a square; otherwise only its non-kana do.
    for (const char32_t c : answer)
        parts.pieces.push_back({c, !kanji || !isKana(c)});
    if (!kanji)
        return parts;

    // The kana before the first kanji and after the last, found again at the
    // ends of the reading, are not read beside the squares.
    const auto first =
        std::find_if(answer.begin(), answer.end(), [](char32_t c) { return !isKana(c); });
    const auto last =
        std::find_if(answer.rbegin(), answer.rend(), [](char32_t c) { return !isKana(c); });
    const std::u32string lead(answer.begin(), first);
    const std::u32string trail(last.base(), answer.end());
    const std::u32string full = typeset::fullWidthKana(reading);
    // For 書く read かく the trail く is trimmed, leaving か. A reading that does not begin and end with
    // the printed kana, or is no longer than them, stays as given.
    if (full.size() > lead.size() + trail.size() && full.starts_with(lead) && full.ends_with(trail))
        parts.ruby = full.substr(lead.size(), full.size() - lead.size() - trail.size());
    return parts;
}

} // namespace sorivan::layout
