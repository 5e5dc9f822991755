/*
 * Works out, from a sheet's options, the half-size paper each of two quizzes is laid out on, where
 * each half sits on the sheet, and the cut line between them. Each half takes the same printer
 * margins as the full sheet, so printable() shifts a half's paint rect by its origin to give its
 * printed area in sheet millimetres.
 */
#include "options/TwoUpSheet.h"

#include "options/PageSetup.h"

#include <QPageSize>

namespace sorivan::options {

namespace {

// Half of each paper, by JIS: the next size down.
QPageSize halfOf(Paper paper) {
    switch (paper) {
    case Paper::B5:
        return QPageSize(QPageSize::JisB6);
    case Paper::B4:
        return QPageSize(QPageSize::JisB5);
    case Paper::A3:
        return QPageSize(QPageSize::A4);
    case Paper::Letter:
        // 5.5 × 8.5 in, Letter's half.
        return QPageSize(QPageSize::Statement);
    case Paper::A4:
        break;
    }
    // A4, and any paper the switch does not return for, halves to A5.
    return QPageSize(QPageSize::A5);
}

} // namespace

TwoUpSheet TwoUpSheet::of(const SheetOptions& options) {
    const QPageLayout sheet = options.pageLayout();
    const QRectF full = sheet.fullRect(QPageLayout::Millimeter);
    const QRectF paint = sheet.paintRect(QPageLayout::Millimeter);
    const bool sideBySide = options.orientation == QPageLayout::Landscape;
    TwoUpSheet two;
    two.half = QPageLayout(halfOf(options.paper),
                           sideBySide ? QPageLayout::Portrait : QPageLayout::Landscape,
                           printerMargins(), QPageLayout::Millimeter);
    if (sideBySide) {
        const double middle = full.width() / 2;
        // Landscape: the first origin is the middle, so the first quiz fills the right half; an A4
        // landscape sheet, 297 mm wide, puts it at x 148.5.
        two.origins = {QPointF(middle, 0), QPointF(0, 0)};
        two.cut = QLineF(middle, paint.top(), middle, paint.bottom());
    } else {
        const double middle = full.height() / 2;
        two.origins = {QPointF(0, 0), QPointF(0, middle)};
        two.cut = QLineF(paint.left(), middle, paint.right(), middle);
    }
    return two;
}

QRectF TwoUpSheet::printable(int i) const {
    // i is 0 or 1, the index into origins.
    return half.paintRect(QPageLayout::Millimeter).translated(origins[std::size_t(i)]);
}

} // namespace sorivan::options
