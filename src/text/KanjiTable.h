#pragma once
// Each kanji's school grade and stroke count, as KANJIDIC2 gives them; the
// table is made at build time (tools/KanjiTable.cpp).

#include <cstddef>
#include <cstdint>

namespace sorivan::text {

struct KanjiRecord {
    char32_t code;
    std::uint8_t grade;   // KANJIDIC2's: 1–6 elementary, 8 secondary, 9–10 names, 0 none
    std::uint8_t strokes; // 0 when the dictionary gives none
};

// The character's record; nothing for a character the dictionary lacks.
const KanjiRecord* findKanji(char32_t c);

namespace detail {
extern const KanjiRecord kanjiRecords[];
extern const std::size_t kanjiRecordCount;
} // namespace detail

} // namespace sorivan::text
