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
// `number`: the kept quiz's number as digits, shown in the header; empty for none.
// `seal`: the label of a box for the parent's seal beside the score; empty for none.
// `okurigana`: writing questions whose word has okurigana ask them too.
typeset::PlacedSheet layOutVertical(const SheetStructure& sheet, quiz::QuizKind kind,
                                    const PageGeometry& page,
                                    const typeset::VerticalMetrics& metrics,
                                    std::u32string_view number = {},
                                    SentenceForm form = SentenceForm::Line,
                                    std::u32string_view seal = {}, bool okurigana = false);

} // namespace sorivan::layout
