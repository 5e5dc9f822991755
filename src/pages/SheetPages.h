#pragma once
// A quiz's sheets on a printer, through the one drawing (SheetDrawing.h):
// the print job of "印刷" and of the preview, and the pages it would hold.

#include "options/SheetOptions.h"
#include "pages/SheetSource.h"

#include <QFont>
#include <vector>

class QPrinter;

namespace sorivan::pages {

class SheetPages {
public:
    // Draws the sheets, each from a new page, on a printer whose page layout
    // is set already (by the print dialog, or the preview from the options);
    // the printer's page range, page order, copies and collation are
    // honoured as "印刷" honours them. Throws std::runtime_error with the
    // error box's message when a text cannot be drawn or printing fails.
    static void print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                      const options::SheetOptions& options, const QFont& font = defaultFont());

    // How many pages print() would draw on the printer before its range is
    // applied; throws as print() does for a text that cannot be drawn.
    static int pageCount(QPrinter& printer, const std::vector<SheetSource>& sheets,
                         const options::SheetOptions& options, const QFont& font = defaultFont());

    // The text sheet's font (the quiz view's).
    static QFont defaultFont();
};

} // namespace sorivan::pages
