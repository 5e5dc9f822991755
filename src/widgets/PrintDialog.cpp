#include "widgets/PrintDialog.h"

#include "options/PageSetup.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <stdexcept>

namespace sorivan::widgets {

std::unique_ptr<QPrinter> PrintDialog::choose(QWidget* parent, const PageCount& pages,
                                              const std::optional<QPageLayout>& layout) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        throw std::runtime_error("デフォルト プリンタが存在しません");
    auto printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    if (layout)
        sorivan::options::setPage(*printer, *layout);
    const int count = std::max(1, pages(*printer));

    QPrintDialog dialog(printer.get(), parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // Only what the printing honours: the page range, copies and collation,
    // the printer's own settings, and a PDF file. A current page or a
    // selection has no meaning for the quiz text.
    QAbstractPrintDialog::PrintDialogOptions offered = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintPageRange |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (!layout)
        offered |= QAbstractPrintDialog::PrintShowPageSize;
    dialog.setOptions(offered);
    // Without the document's pages, as its bounds and as the range it starts
    // from, the dialog refuses every range typed into its pages field. The
    // printer still prints all pages unless a range is chosen.
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Another printer chosen in the dialog starts from its own paper.
    if (layout)
        sorivan::options::setPage(*printer, *layout);
    return printer;
}

} // namespace sorivan::widgets
