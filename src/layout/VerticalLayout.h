#pragma once
// The vertical school sheet as geometry: columns right to left, top to
// bottom within a column, bands of columns top to bottom, then pages; the
// questions first, the key after on pages that lie over them.

#include "layout/PageGeometry.h"
#include "layout/SentenceForm.h"
#include "layout/SheetHeader.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "typeset/PlacedSheet.h"
#include "typeset/VerticalMetrics.h"

namespace sorivan::layout {

// Every glyph, square, frame and line lies inside the printable area, a pen
// margin in from its edges; at least one page comes back, empty for an
// empty text. The size is the largest at which the quiz takes the fewest pages.
// `number`: what the header's number column shows, words apart by spaces: the kept
// quiz's number as digits, a version's letter, 乱数 and its start ("12 A 乱数 5"); empty for none.
// Throws TitleTooLong for a title longer than the header holds.
// `seal`: the label of a box for the parent's seal beside the score; empty for none.
// `okurigana`: writing questions whose word has okurigana ask them too.
typeset::PlacedSheet layOutVertical(const SheetStructure& sheet, quiz::QuizKind kind,
                                    const PageGeometry& page,
                                    const typeset::VerticalMetrics& metrics,
                                    std::u32string_view number = {},
                                    SentenceForm form = SentenceForm::Line,
                                    std::u32string_view seal = {}, bool okurigana = false);

// How many of the sheet's questions, from the first, its question pages
// hold on one page as layOutVertical places them; all of them when they fit.
std::size_t questionsOnOnePage(const SheetStructure& sheet, quiz::QuizKind kind,
                               const PageGeometry& page, const typeset::VerticalMetrics& metrics,
                               std::u32string_view number = {},
                               SentenceForm form = SentenceForm::Line);

} // namespace sorivan::layout
