#pragma once
// A vertical sheet's pages: the sheet set down columns on the paper in its
// face, and each page drawn with a painter, whatever the device.

#include "layout/PageGeometry.h"
#include "layout/SentenceForm.h"
#include "pages/SheetSource.h"
#include "typeset/PlacedSheet.h"

#include <QColor>

class QPageLayout;
class QPainter;

namespace sorivan::pages {

class VerticalFont;

// One sheet set vertically on the page layout's paper, in the font's face.
// Throws std::runtime_error with the error box's message for a text that
// cannot be drawn.
// `seal`: the label of the parent's seal box beside the score; empty for none.
typeset::PlacedSheet layOutVertical(const SheetSource& sheet, const QPageLayout& page,
                                    VerticalFont& font,
                                    layout::SentenceForm form = layout::SentenceForm::Line,
                                    std::u32string_view seal = {}, bool okurigana = false);

// How many of the sheet's questions, from the first, one page of that paper
// holds; all of them when they fit.
std::size_t questionsOnOnePage(const SheetSource& sheet, const QPageLayout& page,
                               VerticalFont& font,
                               layout::SentenceForm form = layout::SentenceForm::Line);

// The page layout's paper and printable area, as the layouts take them.
layout::PageGeometry pageGeometry(const QPageLayout& page);

// One page, the painter's origin at the top left of the printable area; its
// characters in ink.
void drawVerticalPage(QPainter& painter, const typeset::PlacedPage& page, const QPageLayout& layout,
                      VerticalFont& font, const QColor& ink = Qt::black);

} // namespace sorivan::pages
