#pragma once
// A quiz's sheets as a PDF, the one place the program writes one: written as
// the sheets come, each sheet's pages going to the writer as they are drawn so
// that a run of many quizzes holds one of them at a time, or rendered whole in
// memory for a file written as safely as a .txt. The pages are the line
// printer device's (or the vertical sheet's) inside the margins a printer
// leaves unprinted, the text's font embedded.

#include "options/SheetOptions.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetSource.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QPdfWriter;

namespace sorivan::pages {

class SheetPdf {
public:
    static constexpr int Resolution = 1200;

    // Starts the PDF on writer (outliving this) on the options' page layout,
    // at Resolution, the text sheet in font.
    SheetPdf(QPdfWriter& writer, const QFont& font, const options::SheetOptions& options);
    ~SheetPdf();
    SheetPdf(const SheetPdf&) = delete;
    SheetPdf& operator=(const SheetPdf&) = delete;

    // Every sheet checked, then drawn, each from a new page, and the PDF
    // ended; throws as SheetDrawing::check and add do.
    static void write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                      const options::SheetOptions& options);

    // The PDF of the texts (each as a quiz view holds it), each text
    // beginning on a new page, drawn by the line printer device in font.
    // Throws as printing does for a character CP932 or the fonts lack.
    static std::string render(const std::vector<QString>& texts, const QFont& font);
    // The sheets in the options' layout and paper, as the preview shows them.
    static std::string render(const std::vector<SheetSource>& sheets,
                              const options::SheetOptions& options);
    // Renders the text and writes it to path as QuizFile writes a quiz.
    static void save(const QString& path, const QString& text, const QFont& font);

    // Draws the sheet from a new page; throws as SheetDrawing::add does.
    void add(const SheetSource& sheet);
    // Ends the PDF; the writer's device holds all of it once its writes held.
    void finish();

private:
    class Surface;
    void draw(const std::vector<SheetPage>& pages);

    std::unique_ptr<Surface> surface_;
    SheetDrawing drawing_;
};

} // namespace sorivan::pages
