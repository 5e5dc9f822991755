#pragma once
// "印刷": the print dialog over the default printer, then the printing.

#include <QString>

class QFont;
class QWidget;

namespace sorivan::platform {

class PrintDialog {
public:
    // Asks for a printer (dialog object name "PrintDialog1") and prints text
    // in font. Throws std::runtime_error, with the message the error box
    // shows, when there is no default printer or printing fails; a text that
    // cannot be printed is reported before the dialog opens.
    static void print(QWidget* parent, const QString& text, const QFont& font);
};

} // namespace sorivan::platform
