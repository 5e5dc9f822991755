#pragma once
// A quiz laid out as printing lays it out, into a PDF instead of a printer.

#include "pages/SheetPages.h"

#include <QString>
#include <string>
#include <vector>

class QFont;

namespace sorivan::pages {

class QuizPdf {
public:
    // The PDF of the texts (each as a quiz view holds it), each text
    // beginning on a new page, drawn by the line printer device in font.
    // Throws as printing does for a character CP932 or the fonts lack.
    static std::string render(const std::vector<QString>& texts, const QFont& font);
    // The sheets in the options' layout and paper, as the preview shows them.
    static std::string render(const std::vector<SheetSource>& sheets,
                              const options::SheetOptions& options);

    // Renders the text and writes it to path as QuizFile writes a quiz.
    static void save(const QString& path, const QString& text, const QFont& font);
};

} // namespace sorivan::pages
