#pragma once
// A PDF written as its sheets come: each sheet's pages go to the device as
// they are drawn, so a run of many quizzes holds one of them at a time.

#include "output/PdfSurface.h"
#include "output/SheetDrawing.h"
#include "output/VerticalFont.h"

#include <QPdfWriter>
#include <optional>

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
    SheetOptions options_;
    PdfSurface surface_;
    // One of the two: the text sheet goes line by line, the vertical one
    // page by page.
    std::optional<SheetDrawing> text_;
    std::optional<VerticalFont> vertical_;
    bool first_ = true;
};

} // namespace sorivan::output
