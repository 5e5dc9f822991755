#pragma once
// A writing question: its number, a square for each kanji of the answer with
// the answer's kana in their places, and the reading small on their right.

#include "layout/Okurigana.h"
#include "layout/SheetLengths.h"
#include "typeset/ColumnCells.h"

namespace sorivan::layout {

struct SquareQuestion {
    std::u32string number;
    std::vector<typeset::Cell> pieces; // the answer, a cell each
    std::vector<bool> square;          // for each piece: a square, or kana printed in place
    std::vector<typeset::Cell> ruby;
    double rubyEms = 0;
    bool sideLine = false; // the reading side-lined: kanji and okurigana asked
};

SquareQuestion squareQuestion(std::u32string_view number, const AnswerParts& parts,
                              const typeset::VerticalMetrics& metrics);

double squareWidth(const SheetLengths& l);
// The height in one column, whatever the band.
double squareHeight(const SquareQuestion& q, const SheetLengths& l);

// In one column when it fits `limit`, else run on through as many as it needs,
// the reading always beside its own squares. The key writes the kanji in.
std::vector<typeset::Column> squareColumns(const SquareQuestion& q, const SheetLengths& l,
                                           double limit, bool key);

} // namespace sorivan::layout
