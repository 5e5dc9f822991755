#include "pages/SheetPdf.h"

#include "pages/QuizNumberMark.h"
#include "pages/SheetPages.h"

#include <QPdfWriter>

namespace sorivan::output {

namespace {

QPdfWriter& created(QPdfWriter& writer) {
    writer.setCreator(QStringLiteral("Sorivan"));
    return writer;
}

} // namespace

SheetPdf::SheetPdf(QPdfWriter& writer, const QFont& font, const SheetOptions& options)
    : options_(options), surface_(created(writer), font, options.pageLayout()) {
    if (options.layout == SheetLayout::Vertical) {
        vertical_.emplace(options.family);
        surface_.beginDocument("");
    } else {
        text_.emplace(surface_, font, options);
    }
}

void SheetPdf::write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                     const SheetOptions& options) {
    for (const SheetSource& sheet : sheets)
        SheetDrawing::check(sheet, font, options);
    SheetPdf pdf(writer, font, options);
    for (const SheetSource& sheet : sheets)
        pdf.add(sheet);
    pdf.finish();
}

void SheetPdf::add(const SheetSource& sheet) {
    if (text_) {
        text_->draw(sheet);
        return;
    }
    const QPageLayout page = options_.pageLayout();
    bool firstOfSheet = true;
    for (const layout::PlacedPage& placed :
         SheetPages::layOutVertical(sheet, page, *vertical_).pages) {
        if (!first_)
            surface_.newPage();
        first_ = false;
        SheetPages::drawVerticalPage(surface_.painter(), placed, page, *vertical_);
        if (sheet.number && firstOfSheet)
            drawQuizNumber(surface_.painter(), *sheet.number, page);
        firstOfSheet = false;
    }
}

void SheetPdf::finish() {
    if (text_)
        text_->finish();
    else
        surface_.endDocument();
}

} // namespace sorivan::output
