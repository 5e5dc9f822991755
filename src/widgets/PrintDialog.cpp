#include "widgets/PrintDialog.h"

#include "pages/QuizPrinter.h"
#include "pages/QuizText.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace sorivan::platform {

namespace {

QPrinterInfo requireDefaultPrinter() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        throw std::runtime_error("デフォルト プリンタが存在しません");
    return printer;
}

} // namespace

bool PrintDialog::print(QWidget* parent, const QString& text, const QFont& font) {
    const QPrinterInfo defaultPrinter = requireDefaultPrinter();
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
        return false;
    }
    output::QuizPrinter::printLines(printer, lines, font);
    return true;
}

bool PrintDialog::print(QWidget* parent, const std::vector<output::SheetSource>& sheets,
                        const output::SheetOptions& options) {
    QPrinter printer(requireDefaultPrinter(), QPrinter::HighResolution);
    printer.setPageLayout(options.pageLayout());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Another printer chosen in the dialog starts from its own paper.
    printer.setPageLayout(options.pageLayout());
    output::SheetPages::print(printer, sheets, options);
    return true;
}

} // namespace sorivan::platform
