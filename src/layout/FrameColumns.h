#pragma once
// A question with a frame: the word of a reading quiz (or the reading of a
// writing question whose kanji are not known) and a frame on its right for
// the answer, which the key writes in.

#include "layout/SheetLengths.h"
#include "typeset/ColumnCells.h"

#include <optional>

namespace sorivan::layout {

struct FrameQuestion {
    std::u32string number;
    std::vector<typeset::Cell> word;
    double wordEms = 0;
    std::vector<typeset::Cell> answer; // empty when none is known
    // The frame's length in cells this question asks for.
    std::size_t cells = 2;
};

// The frame holds the known answer; with none known, a reading twice the
// word's length (a writing question's kanji are never more than its kana).
FrameQuestion frameQuestion(std::u32string_view number, std::u32string_view word,
                            const std::optional<std::u32string>& answer, bool reading,
                            const typeset::VerticalMetrics& metrics);

double frameWidth(const SheetLengths& l);
double frameHeight(const FrameQuestion& q, std::size_t cells, const SheetLengths& l);

// With a frame of `cells` (at least the question's own), in one column when
// it fits `limit`, else run on through as many as it needs.
std::vector<typeset::Column> frameColumns(const FrameQuestion& q, std::size_t cells,
                                          const SheetLengths& l, double limit, bool key);

} // namespace sorivan::layout
