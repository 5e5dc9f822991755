#pragma once
// A PDF written as its sheets come: each sheet's pages go to the writer as
// they are drawn, so a run of many quizzes holds one of them at a time.

#include "pages/PdfSurface.h"
#include "pages/SheetDrawing.h"

#include <vector>

class QPdfWriter;

namespace sorivan::pages {

class SheetPdf {
public:
    // Starts the PDF on writer (outliving this) on the options' page layout,
    // the text sheet in font.
    SheetPdf(QPdfWriter& writer, const QFont& font, const options::SheetOptions& options);
    SheetPdf(const SheetPdf&) = delete;
    SheetPdf& operator=(const SheetPdf&) = delete;

    // Every sheet checked, then drawn, each from a new page, and the PDF
    // ended; throws as SheetDrawing::check and add do.
    static void write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                      const options::SheetOptions& options);

    // Draws the sheet from a new page; throws as SheetDrawing::add does.
    void add(const SheetSource& sheet);
    // Ends the PDF; the writer's device holds all of it once its writes held.
    void finish();

private:
    void draw(const std::vector<SheetPage>& pages);

    PdfSurface surface_;
    SheetDrawing drawing_;
};

} // namespace sorivan::pages
