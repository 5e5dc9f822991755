#include "output/SheetPages.h"

#include "output/PdfSurface.h"
#include "output/QtPrintSurface.h"
#include "output/QuizPrinter.h"
#include "output/QuizText.h"
#include "output/SheetDrawing.h"
#include "print/PageSelection.h"

#include <QPdfWriter>
#include <QPrinter>

namespace sorivan::output {

namespace {

// Every text is checked before anything is drawn.
void checkAll(const std::vector<SheetSource>& sheets, const QFont& font,
              const SheetOptions& options) {
    for (const SheetSource& sheet : sheets)
        SheetDrawing::check(sheet, font, options);
}

void drawAll(print::PrintSurface& surface, const std::vector<SheetSource>& sheets,
             const QFont& font, const SheetOptions& options) {
    SheetDrawing drawing(surface, font, options);
    for (const SheetSource& sheet : sheets)
        drawing.draw(sheet);
    drawing.finish();
}

} // namespace

void SheetPages::print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                       const SheetOptions& options) {
    const QFont font = QuizText::font();
    checkAll(sheets, font, options);
    QtPrintSurface page(printer, font);
    print::PageSelection surface(page, QuizPrinter::dialogChoice(printer));
    drawAll(surface, sheets, font, options);
}

void SheetPages::writePdf(QPdfWriter& writer, const std::vector<SheetSource>& sheets,
                          const SheetOptions& options) {
    const QFont font = QuizText::font();
    checkAll(sheets, font, options);
    PdfSurface surface(writer, font, options.pageLayout());
    drawAll(surface, sheets, font, options);
}

} // namespace sorivan::output
