#include "output/SheetPages.h"

#include "output/PdfSurface.h"
#include "output/QtPrintSurface.h"
#include "output/QuizPrinter.h"
#include "output/QuizText.h"
#include "print/LinePrinter.h"
#include "print/PageSelection.h"

#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>
#include <string>

namespace sorivan::output {

namespace {

using Lines = std::vector<std::string>;

// Every text is checked before anything is drawn.
std::vector<Lines> printable(const std::vector<SheetSource>& sheets, const QFont& font) {
    std::vector<Lines> all;
    all.reserve(sheets.size());
    for (const SheetSource& sheet : sheets)
        all.push_back(QuizText::printableLines(sheet.text, font));
    return all;
}

void drawText(print::PrintSurface& surface, const std::vector<Lines>& sheets,
              const SheetOptions& options) {
    print::LinePrinter device(surface);
    device.open();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            device.beginFreshPage();
        for (const std::string& line : sheets[i]) {
            if (options.answersOnNewPage && quiz::isAnswerHeading(line))
                device.beginFreshPage();
            device.write(line);
            device.write("\r\n");
        }
    }
    // A failure before this leaves the job to the device's destructor,
    // which cancels or ends it.
    device.close();
}

[[noreturn]] void noVerticalYet() {
    throw std::runtime_error("縦書きの問題用紙はまだ作れません");
}

} // namespace

void SheetPages::print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                       const SheetOptions& options) {
    if (options.layout == SheetLayout::Vertical)
        noVerticalYet();
    const QFont font = QuizText::font();
    const std::vector<Lines> lines = printable(sheets, font);
    QtPrintSurface page(printer, font);
    print::PageSelection surface(page, QuizPrinter::dialogChoice(printer));
    drawText(surface, lines, options);
}

void SheetPages::writePdf(QPdfWriter& writer, const std::vector<SheetSource>& sheets,
                          const SheetOptions& options) {
    if (options.layout == SheetLayout::Vertical)
        noVerticalYet();
    const QFont font = QuizText::font();
    const std::vector<Lines> lines = printable(sheets, font);
    PdfSurface surface(writer, font, options.pageLayout());
    drawText(surface, lines, options);
}

} // namespace sorivan::output
