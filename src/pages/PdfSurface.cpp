/*
 * Sets the PDF writer's resolution and page before the painter surface is built on it, then maps
 * the document and page steps onto the writer and its painter, turning each refusal into a
 * std::runtime_error.
 */
#include "pages/PdfSurface.h"

#include "options/PageSetup.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <stdexcept>

namespace sorivan::pages {

namespace {

// Runs inside the base initialiser, so the base class measures the font on the writer at
// Resolution and on the final page, not on the writer's defaults.
QPdfWriter& laidOut(QPdfWriter& writer, const QPageLayout& layout) {
    writer.setResolution(PdfSurface::Resolution);
    options::setPage(writer, layout);
    return writer;
}

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

} // namespace

QPageLayout PdfSurface::a4Portrait() {
    return options::SheetOptions{}.pageLayout();
}

PdfSurface::PdfSurface(QPdfWriter& writer, const QFont& font)
    : PdfSurface(writer, font, a4Portrait()) {}

PdfSurface::PdfSurface(QPdfWriter& writer, const QFont& font, const QPageLayout& layout)
    : PainterSurface(laidOut(writer, layout), font), writer_(writer) {}

PdfSurface::~PdfSurface() {
    // Ends any painting still active when the surface goes away.
    abortDocument();
}

void PdfSurface::beginDocument(const std::string& name) {
    writer_.setTitle(QString::fromStdString(name));
    if (!beginPainting()) {
        fail("PDF を書き始められません");
    }
}

void PdfSurface::endDocument() {
    if (!painter().end()) {
        fail("PDF を書き終えられません");
    }
}

void PdfSurface::abortDocument() noexcept {
    // After endDocument the painter is no longer active, so this then does nothing.
    if (painter().isActive()) {
        painter().end();
    }
}

void PdfSurface::newPage() {
    if (!writer_.newPage()) {
        fail("PDF の次のページを始められません");
    }
}

} // namespace sorivan::pages
