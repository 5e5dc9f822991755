#include "pages/SheetPdf.h"

#include "pages/SheetPages.h"

#include <QPdfWriter>
#include <numeric>

namespace sorivan::pages {

namespace {

QPdfWriter& created(QPdfWriter& writer) {
    writer.setCreator(QStringLiteral("Sorivan"));
    return writer;
}

} // namespace

SheetPdf::SheetPdf(QPdfWriter& writer, const QFont& font, const options::SheetOptions& options)
    : surface_(created(writer), font, options.pageLayout()),
      drawing_(surface_, options.pageLayout(), font, options) {
    drawing_.begin();
}

void SheetPdf::write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                     const options::SheetOptions& options) {
    SheetDrawing::check(sheets, font, options);
    SheetPdf pdf(writer, font, options);
    for (const SheetSource& sheet : sheets)
        pdf.add(sheet);
    pdf.finish();
}

void SheetPdf::draw(const std::vector<SheetPage>& pages) {
    std::vector<int> order(pages.size());
    std::iota(order.begin(), order.end(), 1);
    drawing_.draw(pages, order);
}

void SheetPdf::add(const SheetSource& sheet) {
    draw(drawing_.add(sheet));
}

void SheetPdf::finish() {
    draw(drawing_.rest());
    drawing_.finish();
}

} // namespace sorivan::pages
