#include "platform/PrintDialog.h"

#include "output/QuizPrinter.h"
#include "output/QuizText.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace sorivan::platform {

void PrintDialog::print(QWidget* parent, const QString& text, const QFont& font) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        throw std::runtime_error("デフォルト プリンタが存在しません");
    }
    const std::vector<std::string> lines = output::QuizText::printableLines(text, font);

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
    output::QuizPrinter::printLines(printer, lines, font);
}

} // namespace sorivan::platform
