#pragma once
// The vertical school sheet as geometry: columns right to left, top to
// bottom within a column, bands of columns top to bottom when a page is
// taller than its columns, then pages; the questions first, the key after.

#include "layout/PlacedSheet.h"
#include "layout/SheetStructure.h"
#include "layout/VerticalMetrics.h"
#include "quiz/QuizSheet.h"

namespace sorivan::layout {

struct PageGeometry {
    double width = 0; // the paper in its orientation, in millimetres
    double height = 0;
    Rect printable; // what a printer can reach, inside the paper
};

// The instruction each kind of quiz opens with.
std::u32string instructionFor(quiz::QuizKind kind);

// Every glyph, square, frame and line lies inside the printable area; at
// least one page comes back, empty for an empty text.
PlacedSheet layOutVertical(const SheetStructure& sheet, quiz::QuizKind kind,
                           const PageGeometry& page, const VerticalMetrics& metrics);

} // namespace sorivan::layout
