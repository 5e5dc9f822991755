#pragma once
// The practice sheet's pages: the words of a quiz as it reads them, laid
// out for the paper, and drawn with the models in the stroke-order face and
// the kanji to trace in grey.

#include "layout/PracticeLayout.h"
#include "pages/SheetSource.h"
#include "pages/VerticalFont.h"

#include <QString>
#include <optional>
#include <vector>

class QPageLayout;
class QPainter;

namespace sorivan::pages {

// The words the sheet asks, as the teacher left them: each question's word
// in kanji and its reading, a sentence's target for its word; and its title
// when the teacher gave it one of their own.
struct SheetWords {
    std::vector<layout::PracticeWord> words;
    std::u32string title; // empty for a quiz's own title
};
SheetWords practiceWords(const pages::SheetSource& sheet, const QFont& face);

class PracticePages {
public:
    // The sheet's own face for an empty family. The models are drawn in the
    // stroke-order face, or in the sheet's face when it is not installed.
    explicit PracticePages(const QString& family);

    bool strokeOrderFace() const { return strokes_.has_value(); }

    // Throws std::runtime_error as the vertical sheet does for a text that
    // cannot be drawn.
    layout::PracticeSheet layOut(const pages::SheetSource& sheet, const QPageLayout& page,
                                 const layout::PracticeChoice& choice);

    // One page, the painter's origin at the top left of the printable area;
    // the traced kanji at `grey` per cent of black.
    void draw(QPainter& painter, const layout::PracticePage& page, const QPageLayout& layout,
              int grey);

    // The ink of a kanji to trace.
    static QColor traceInk(int grey);

private:
    pages::VerticalFont face_;
    std::optional<pages::VerticalFont> strokes_;
};

} // namespace sorivan::pages
