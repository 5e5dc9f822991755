#pragma once
// What the sheets know of a kanji: whether a character is one, and its
// stroke count as KANJIDIC2 gives it (its first count; a second is a common
// miscount).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sorivan::text {

// A CJK ideograph, in any of Unicode's blocks for them; not 々 or 〆, which
// stand for or beside kanji and have no shape of their own to learn.
bool isKanji(char32_t c);

// The kanji's stroke count; none for a character KANJIDIC2 does not list.
std::optional<int> strokeCount(char32_t c);

namespace detail {
struct StrokeEntry {
    char32_t c;
    std::uint8_t strokes;
};
// Sorted by code point; built from KANJIDIC2 at build time.
extern const StrokeEntry StrokeTable[];
extern const std::size_t StrokeTableSize;
} // namespace detail

} // namespace sorivan::text
