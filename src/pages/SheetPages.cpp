#include "pages/SheetPages.h"

#include "pages/QtPrintSurface.h"
#include "pages/QuizText.h"
#include "pages/SheetDrawing.h"
#include "print/PageSelection.h"

#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorivan::pages {

namespace {

// What the print dialog chose. Copies are left to a printing system that
// makes them itself, which Qt then asks for them; page range and order are
// always the program's to honour.
print::PageSelection::Choice dialogChoice(const QPrinter& printer) {
    print::PageSelection::Choice choice;
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            choice.ranges.emplace_back(range.from, range.to);
    }
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    if (!printer.supportsMultipleCopies()) {
        choice.copies = printer.copyCount();
        choice.collate = printer.collateCopies();
    }
    return choice;
}

// The print dialog hands a range typed into its pages field to CUPS as well
// ("page-ranges" among the printer's CUPS options, Qt's property 0xfe00);
// the job already holds only the pages chosen, so CUPS must not pick again.
void leavePageRangeToUs(QPrinter& printer) {
    const auto key = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(key).toStringList();
    bool found = false;
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == u"page-ranges") {
            options.remove(i, 2);
            found = true;
        } else {
            i += 2;
        }
    }
    if (found)
        engine->setProperty(key, options);
}

} // namespace

QFont SheetPages::defaultFont() {
    return QuizText::font();
}

void SheetPages::print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                       const options::SheetOptions& options, const QFont& font) {
    SheetDrawing::check(sheets, font, options);
    QtPrintSurface job(printer, font);
    SheetDrawing drawing(job, printer.pageLayout(), font, options);
    const std::vector<SheetPage> pages = drawing.addAll(sheets);
    const std::vector<int> order =
        print::PageSelection::pagesToPrint(dialogChoice(printer), static_cast<int>(pages.size()));
    // Checked before the job starts: a spooled job, once begun, cannot be
    // cancelled and would come out as an empty page.
    if (order.empty())
        throw std::runtime_error("印刷するページがありません");
    leavePageRangeToUs(printer);
    drawing.draw(pages, order);
    drawing.finish();
}

int SheetPages::pageCount(QPrinter& printer, const std::vector<SheetSource>& sheets,
                          const options::SheetOptions& options, const QFont& font) {
    SheetDrawing::check(sheets, font, options);
    QtPrintSurface job(printer, font);
    SheetDrawing drawing(job, printer.pageLayout(), font, options);
    return static_cast<int>(drawing.addAll(sheets).size());
}

} // namespace sorivan::pages
