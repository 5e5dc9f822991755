#pragma once
// A quiz's sheets drawn one after another on a surface, each from a new page,
// in the layout the options give: the one drawing of a sheet that printing,
// the preview and the PDFs share, whether the sheets come all at once or one
// at a time.

#include "options/SheetOptions.h"
#include "pages/SheetPages.h"
#include "print/LinePrinter.h"

#include <QFont>
#include <string>
#include <vector>

namespace sorivan::print {
class PrintSurface;
}

namespace sorivan::output {

class SheetDrawing {
public:
    // Opens the job on surface; the text sheet is drawn in font.
    SheetDrawing(print::PrintSurface& surface, const QFont& font, const SheetOptions& options);
    // A job not finished failed half way: it is cancelled.
    ~SheetDrawing() = default;
    SheetDrawing(const SheetDrawing&) = delete;
    SheetDrawing& operator=(const SheetDrawing&) = delete;

    // Throws std::runtime_error with the error box's message when the sheet
    // cannot be drawn in font and the options' layout; checks what draw() does.
    static void check(const SheetSource& sheet, const QFont& font, const SheetOptions& options);

    // Draws the sheet from the top of a new page (the first from the first
    // page). Throws as check() does, or when the surface fails.
    void draw(const SheetSource& sheet);

    // Ends the job so that the last page comes out.
    void finish();

private:
    void drawText(const std::vector<std::string>& lines);

    print::LinePrinter device_;
    QFont font_;
    SheetOptions options_;
    bool first_ = true;
};

} // namespace sorivan::output
