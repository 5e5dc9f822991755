/*
 * Streams sheets one at a time into a PDF on a given device: the text layout hands each sheet to a
 * text drawer, while the vertical layout lays each sheet out and draws it on a document begun at
 * construction; finish() ends whichever of the two was begun.
 */
#include "output/SheetPdf.h"

#include "output/SheetPages.h"

namespace sorivan::output {

namespace {

QPdfWriter& created(QPdfWriter& writer) {
    writer.setCreator(QStringLiteral("Sorivan"));
    return writer;
}

} // namespace

SheetPdf::SheetPdf(QIODevice& device, const QFont& font, const SheetOptions& options)
    : writer_(&device), options_(options), surface_(created(writer_), font, options.pageLayout()) {
    if (options.layout == SheetLayout::Vertical) {
        vertical_.emplace(options.family);
        surface_.beginDocument("");
    } else {
        text_.emplace(surface_, font, options);
    }
}

void SheetPdf::add(const SheetSource& sheet) {
    if (text_) {
        text_->draw(sheet);
        return;
    }
    const QPageLayout page = options_.pageLayout();
    const layout::PlacedSheet placed = SheetPages::layOutVertical(sheet, page, *vertical_);
    // The first sheet draws on the page the document opened; each later one starts a new page.
    SheetPages::drawVerticalSheet(surface_.painter(), writer_, placed, page, *vertical_, !first_);
    first_ = false;
}

void SheetPdf::finish() {
    if (text_)
        text_->finish();
    else
        surface_.endDocument();
}

} // namespace sorivan::output
