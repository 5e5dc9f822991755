#include "platform/QuizPrinter.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <stdexcept>
#include <unordered_set>
#include <vector>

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

// Qt draws a character the font lacks from another installed font when it
// can; glyph 0 is what it draws when none has it.
bool anyFontShows(char32_t c, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                return false;
            }
        }
    }
    return true;
}

[[noreturn]] void cannotShow(char32_t c, std::size_t line) {
    const QString code = QString::number(uint(c), 16).toUpper();
    // An escape stands for a byte of the word list that is no character.
    const QString message =
        text::isByteEscape(c)
            ? QStringLiteral("%1 行目のバイト 0x%2 は文字ではないので印刷できません")
                  .arg(line)
                  .arg(code.right(2))
            : QStringLiteral("%1 行目の「%2」(U+%3) を表示できるフォントがありません")
                  .arg(line)
                  .arg(QString::fromUcs4(&c, 1), code.rightJustified(4, u'0'));
    throw std::runtime_error(message.toStdString());
}

} // namespace

void QuizPrinter::print(QWidget* parent, const QString& text, const QFont& font) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        throw std::runtime_error("デフォルト プリンタが存在しません");
    }
    // A character that cannot be printed is reported before the dialog.
    const std::vector<std::string> lines = printableLines(text, font);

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
    printLines(printer, printableLines(text, font), font);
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

std::vector<std::string> QuizPrinter::printableLines(const QString& text, const QFont& font) {
    std::vector<std::string> lines = textLines(text);
    const QFontMetrics metrics(font);
    // Each character is looked up once, however long the text: a bit for
    // every character of the Basic Multilingual Plane, a set for the rest.
    std::vector<bool> checkedBmp(0x10000);
    std::unordered_set<char32_t> checkedOther;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const char32_t c : text::decodeCp932(lines[i])) {
            // Control characters move the pen; they are never drawn.
            if (c < 0x20 || c == 0x7F)
                continue;
            if (c < checkedBmp.size() ? checkedBmp[c] : !checkedOther.insert(c).second)
                continue;
            if (c < checkedBmp.size())
                checkedBmp[c] = true;
            if (!metrics.inFontUcs4(c) && !anyFontShows(c, font)) {
                cannotShow(c, i + 1);
            }
        }
    }
    return lines;
}

} // namespace sorivan::platform
