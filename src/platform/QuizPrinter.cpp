#include "platform/QuizPrinter.h"

#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

#include "platform/QtCp932.h"
#include "platform/QtPrintSurface.h"
#include "print/LinePrinter.h"
#include "print/PageSelection.h"
#include "text/Cp932.h"

namespace sorivan::platform {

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

void printLines(QPrinter& printer, const std::vector<std::string>& lines, const QFont& font) {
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

} // namespace

void QuizPrinter::print(QWidget* parent, const QString& text, const QFont& font) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        throw std::runtime_error("デフォルト プリンタが存在しません");
    }
    // A character that cannot be printed is reported before the dialog.
    const std::vector<std::string> lines = textLines(text);

    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // Only what the printing honours: the page range, copies and collation,
    // the printer's own settings, and a PDF file. A current page or a
    // selection has no meaning for the quiz text.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printLines(printer, lines, font);
}

void QuizPrinter::printText(QPrinter& printer, const QString& text, const QFont& font) {
    printLines(printer, textLines(text), font);
}

std::vector<std::string> QuizPrinter::textLines(const QString& text) {
    // Qt's own separators become LF; the whole text is encoded at once so
    // that an error names the right line.
    QString plain(text);
    plain.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    std::string bytes;
    try {
        bytes = toCp932(plain);
    } catch (const text::EncodeError& e) {
        throw std::runtime_error(unencodableMessage(e, QStringLiteral("印刷")).toStdString());
    }

    // CR and LF never occur inside a CP932 character.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

} // namespace sorivan::platform
