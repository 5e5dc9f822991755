#include "pages/QuizPrinter.h"

#include "pages/QtPrintSurface.h"
#include "pages/QuizText.h"
#include "print/LinePrinter.h"
#include "print/PageSelection.h"

#include <QPageRanges>
#include <QPrinter>

namespace sorivan::output {

// What the print dialog chose. Copies are left to a printing system that
// makes them itself, which Qt then asks for them; page range and order are
// always the program's to honour.
print::PageSelection::Choice QuizPrinter::dialogChoice(const QPrinter& printer) {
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

void QuizPrinter::printLines(QPrinter& printer, const std::vector<std::string>& lines,
                             const QFont& font) {
    QtPrintSurface page(printer, font);
    print::PageSelection surface(page, dialogChoice(printer));
    print::LinePrinter device(surface);
    device.open();
    for (const std::string& line : lines) {
        device.write(line);
        device.write("\r\n");
    }
    // A failure before this leaves the job to the device's destructor,
    // which cancels or ends it.
    device.close();
}

void QuizPrinter::printText(QPrinter& printer, const QString& text, const QFont& font) {
    printLines(printer, QuizText::printableLines(text, font), font);
}

} // namespace sorivan::output
