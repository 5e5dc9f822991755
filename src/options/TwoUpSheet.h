#pragma once
// Two half-size quizzes on one sheet, to cut apart: A4 → two A5, B4 → two B5,
// A3 → two A4, B5 → two B6. A landscape sheet is cut down its middle into
// two portrait halves, a portrait one across into two landscape halves;
// each half is a paper of its own, the printer's margins inside it, so that
// its quiz is laid out as on that paper alone.

#include "options/SheetOptions.h"

#include <QLineF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <array>

namespace sorivan::output {

struct TwoUpSheet {
    // Each half's paper in its orientation, with its margins.
    QPageLayout half;
    // Where each half's paper has its top left corner on the sheet, in
    // millimetres; [0] holds the first quiz: the right half, where vertical
    // text begins, or the top one.
    std::array<QPointF, 2> origins;
    // The cut line on the sheet, in millimetres, across the sheet's
    // printable area at its middle.
    QLineF cut;

    static TwoUpSheet of(const SheetOptions& options);

    // The area of half i a printer reaches, in the sheet's millimetres.
    QRectF printable(int i) const;
};

} // namespace sorivan::output
