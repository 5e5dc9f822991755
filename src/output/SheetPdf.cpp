#include "output/SheetPdf.h"

namespace sorivan::output {

namespace {

QPdfWriter& created(QPdfWriter& writer) {
    writer.setCreator(QStringLiteral("Sorivan"));
    return writer;
}

} // namespace

SheetPdf::SheetPdf(QIODevice& device, const QFont& font, const SheetOptions& options)
    : writer_(&device), surface_(created(writer_), font, options.pageLayout()),
      drawing_(surface_, font, options) {}

void SheetPdf::add(const SheetSource& sheet) {
    drawing_.draw(sheet);
}

void SheetPdf::finish() {
    drawing_.finish();
}

} // namespace sorivan::output
