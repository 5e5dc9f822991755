#pragma once
// A quiz's pages in the layout and on the paper chosen: the one drawing that
// printing, the preview and the PDF share, so none of them can differ.

#include "layout/PageGeometry.h"
#include "options/SheetOptions.h"
#include "quiz/QuizSheet.h"
#include "typeset/PlacedSheet.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class QPageLayout;
class QPainter;
class QPrinter;

namespace sorivan::output {

class VerticalFont;

// One quiz as a view holds it (edits included), with the kind it was made as
// and, when known, the questions it was made from.
struct SheetSource {
    SheetSource(QString text = {}, quiz::QuizKind kind = quiz::QuizKind::Reading,
                std::vector<quiz::QuizItem> items = {}, std::optional<qint64> number = {})
        : text(std::move(text)), kind(kind), items(std::move(items)), number(number) {}

    QString text;
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    std::vector<quiz::QuizItem> items;
    // The kept quiz's number, shown on the vertical sheet only.
    std::optional<qint64> number;
    // 'A'.. for one of several versions, shown beside the number; 0 for none.
    char version = 0;
};

class SheetPages {
public:
    // Draws the sheets, each from a new page, on a printer whose page layout
    // is set already (by the print dialog, or the preview from the options);
    // the printer's page range, page order, copies and collation are
    // honoured as "印刷" honours them. Throws std::runtime_error with the
    // error box's message when a text cannot be drawn or printing fails.
    static void print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                      const SheetOptions& options, const QFont& font = defaultFont());

    // How many pages print() would draw on the printer before its range is
    // applied; throws as print() does for a text that cannot be drawn.
    static int pageCount(QPrinter& printer, const std::vector<SheetSource>& sheets,
                         const SheetOptions& options, const QFont& font = defaultFont());

    // The text sheet's font (the quiz view's).
    static QFont defaultFont();

    // One sheet set vertically on the page layout's paper, in the options'
    // face. Throws as print() does for a text that cannot be drawn.
    static layout::PlacedSheet
    layOutVertical(const SheetSource& sheet, const QPageLayout& page, VerticalFont& font,
                   layout::SentenceForm form = layout::SentenceForm::Line);

    // The page layout's paper and printable area, as the layouts take them.
    static layout::PageGeometry geometry(const QPageLayout& page);

    // One page, the painter's origin at the top left of the printable area;
    // its characters in ink.
    static void drawVerticalPage(QPainter& painter, const layout::PlacedPage& page,
                                 const QPageLayout& layout, VerticalFont& font,
                                 const QColor& ink = Qt::black);
};

} // namespace sorivan::output
