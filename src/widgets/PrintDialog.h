#pragma once
// "印刷": the print dialog over the default printer, then the printing.

#include "pages/SheetPages.h"

#include <QString>
#include <vector>

class QFont;
class QWidget;

namespace sorivan::platform {

class PrintDialog {
public:
    // Asks for a printer (dialog object name "PrintDialog1") and prints text
    // in font. Throws std::runtime_error, with the message the error box
    // shows, when there is no default printer or printing fails; a text that
    // cannot be printed is reported before the dialog opens.
    // True when the pages went to the printer, false when the dialog was cancelled.
    static bool print(QWidget* parent, const QString& text, const QFont& font);

    // The same dialog with the options' paper and orientation set, then the
    // sheets drawn as the preview shows them. The paper is the preview's
    // choice, so the dialog offers none of its own.
    static bool print(QWidget* parent, const std::vector<output::SheetSource>& sheets,
                      const output::SheetOptions& options);
};

} // namespace sorivan::platform
