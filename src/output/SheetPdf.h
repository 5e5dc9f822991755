#pragma once
// A PDF written as its sheets come: each sheet's pages go to the device as
// they are drawn, so a run of many quizzes holds one of them at a time.

#include "output/PdfSurface.h"
#include "output/SheetDrawing.h"

#include <QPdfWriter>

class QIODevice;

namespace sorivan::output {

class SheetPdf {
public:
    // Starts the PDF in device (open for writing, outliving this) on the
    // options' page layout, the text sheet in font.
    SheetPdf(QIODevice& device, const QFont& font, const SheetOptions& options);
    SheetPdf(const SheetPdf&) = delete;
    SheetPdf& operator=(const SheetPdf&) = delete;

    // Draws the sheet from a new page; throws as SheetDrawing::draw does.
    void add(const SheetSource& sheet);
    // Ends the PDF; the device holds all of it once the device's writes held.
    void finish();

private:
    QPdfWriter writer_;
    PdfSurface surface_;
    SheetDrawing drawing_;
};

} // namespace sorivan::output
