/*
 * Tells kanji from other characters by code point ranges and finds stroke counts by binary search
 * in the build-time table, which must stay sorted by code point.
 */
#include "text/KanjiStrokes.h"

#include <algorithm>

namespace sorivan::text {

bool isKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::optional<int> strokeCount(char32_t c) {
    const detail::StrokeEntry* begin = detail::StrokeTable;
    const detail::StrokeEntry* end = begin + detail::StrokeTableSize;
    const auto found = std::lower_bound(
        begin, end, c, [](const detail::StrokeEntry& e, char32_t key) { return e.c < key; });
    // lower_bound gives the first entry not below c, so a kanji the table lacks lands on a larger
    // code or on the end.
    if (found == end || found->c != c)
        return std::nullopt;
    return found->strokes;
}

} // namespace sorivan::text
