#include "pages/SheetDrawing.h"

#include "pages/QuizText.h"
#include "pages/VerticalFont.h"
#include "quiz/QuizSheet.h"

#include <stdexcept>

namespace sorivan::output {

namespace {

// The vertical sheet is placed page by page, not written line by line.
[[noreturn]] void notLineByLine() {
    throw std::logic_error("the vertical sheet is drawn by SheetPages");
}

} // namespace

SheetDrawing::SheetDrawing(print::PrintSurface& surface, const QFont& font,
                           const SheetOptions& options)
    : device_(surface), font_(font), options_(options) {
    device_.open();
}

void SheetDrawing::check(const SheetSource& sheet, const QFont& font, const SheetOptions& options) {
    QuizText::printableLines(sheet.text, options.layout == SheetLayout::Vertical
                                             ? VerticalFont::face(options.family)
                                             : font);
}

void SheetDrawing::draw(const SheetSource& sheet) {
    switch (options_.layout) {
    case SheetLayout::Text:
        drawText(QuizText::printableLines(sheet.text, font_));
        break;
    case SheetLayout::Vertical:
        notLineByLine();
    }
    first_ = false;
}

void SheetDrawing::drawText(const std::vector<std::string>& lines) {
    if (!first_)
        device_.beginFreshPage();
    for (const std::string& line : lines) {
        if (options_.answersOnNewPage && quiz::isAnswerHeading(line))
            device_.beginFreshPage();
        device_.write(line);
        device_.write("\r\n");
    }
}

void SheetDrawing::finish() {
    // A failure before this leaves the job to the device's destructor,
    // which cancels or ends it.
    device_.close();
}

} // namespace sorivan::output
