#pragma once
// Prints a quiz text on a printer already chosen, one printed line per line.

#include "print/PageSelection.h"

#include <QString>
#include <string>
#include <vector>

class QFont;
class QPrinter;

namespace sorivan::output {

class QuizPrinter {
public:
    // Prints text in font with the page range, page order, copies and
    // collation set on the printer. Throws std::runtime_error with the
    // error box's message when the text cannot be printed or printing fails.
    static void printText(QPrinter& printer, const QString& text, const QFont& font);

    // The same for lines QuizText::printableLines has checked.
    static void printLines(QPrinter& printer, const std::vector<std::string>& lines,
                           const QFont& font);

    // What the print dialog chose on the printer, as the pages' choice.
    static print::PageSelection::Choice dialogChoice(const QPrinter& printer);
};

} // namespace sorivan::output
