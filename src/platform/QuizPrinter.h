#pragma once
// Prints a quiz text through the print dialog, one printed line per line.

#include <QString>

class QFont;
class QWidget;

namespace sorivan::platform {

class QuizPrinter {
public:
    // Asks for a printer (dialog object name "PrintDialog1") and prints text
    // in font. Throws std::runtime_error, with the message the error box
    // shows, when there is no default printer or printing fails.
    static void print(QWidget* parent, const QString& text, const QFont& font);
};

} // namespace sorivan::platform
