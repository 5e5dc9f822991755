#pragma once
// Prints a quiz text through the print dialog, one printed line per line.

#include <QString>
#include <string>
#include <vector>

class QFont;
class QPrinter;
class QWidget;

namespace sorivan::platform {

class QuizPrinter {
public:
    // Asks for a printer (dialog object name "PrintDialog1") and prints text
    // in font. Throws std::runtime_error, with the message the error box
    // shows, when there is no default printer or printing fails.
    static void print(QWidget* parent, const QString& text, const QFont& font);

    // The printing after the dialog, on a printer already chosen, with the
    // page range, page order, copies and collation set on it.
    static void printText(QPrinter& printer, const QString& text, const QFont& font);

    // The lines of text in CP932; the empty place after a final line break
    // is not a line. Throws std::runtime_error with the error box's message
    // for a character CP932 lacks.
    static std::vector<std::string> textLines(const QString& text);

    // The lines of text that font (with Qt's fallbacks) can show, for the
    // printer and for a PDF alike. Throws text::EncodeError for a character
    // CP932 lacks, std::runtime_error for one no installed font can draw.
    static std::vector<std::string> printableLines(const QString& text, const QFont& font);
};

} // namespace sorivan::platform
