/*
 * Writes sheets to a QPdfWriter through a PainterSurface subclass whose begin, end, abort and
 * new-page calls map onto the writer and painter, turning failures into runtime_errors. A SheetPdf
 * owns that surface and a SheetDrawing over it, and begins the document on construction. Each
 * add() draws the sheet's completed pages at once, and finish() draws the rest and ends the file.
 * The static helpers run this whole sequence, either on a caller's writer or into a memory buffer
 * whose bytes become a string.
 */
#include "pages/SheetPdf.h"

#include "files/QuizFile.h"
#include "options/PageSetup.h"
#include "pages/QuizText.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <numeric>
#include <stdexcept>

namespace sorivan::pages {

namespace {

// This runs inside Surface's member initializer, so creator, resolution and page are set before
// the PainterSurface base is built on the writer.
QPdfWriter& laidOut(QPdfWriter& writer, const QPageLayout& layout) {
    writer.setCreator(QStringLiteral("Sorivan"));
    writer.setResolution(SheetPdf::Resolution);
    options::setPage(writer, layout);
    return writer;
}

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

// Rendered in memory: the file is then written as safely as a .txt.
std::string rendered(const std::vector<SheetSource>& sheets, const QFont& font,
                     const options::SheetOptions& options) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SheetPdf::write(writer, sheets, font, options);
    }
    return pdf.toStdString();
}

} // namespace

SheetPdf::Surface::Surface(QPdfWriter& writer, const QFont& font, const QPageLayout& layout)
    : PainterSurface(laidOut(writer, layout), font), writer_(writer) {}

SheetPdf::Surface::~Surface() {
    // A document still being painted when the surface is destroyed is ended here, so the painter
    // never outlives the job.
    abortDocument();
}

void SheetPdf::Surface::beginDocument(const std::string& name) {
    // The title is set before painting begins, so the document is started with it.
    writer_.setTitle(QString::fromStdString(name));
    if (!beginPainting())
        fail("PDF を書き始められません");
}

void SheetPdf::Surface::endDocument() {
    if (!painter().end())
        fail("PDF を書き終えられません");
}

void SheetPdf::Surface::abortDocument() noexcept {
    if (painter().isActive())
        painter().end();
}

void SheetPdf::Surface::newPage() {
    if (!writer_.newPage())
        fail("PDF の次のページを始められません");
}

SheetPdf::SheetPdf(QPdfWriter& writer, const QFont& font, const options::SheetOptions& options)
    : surface_(std::make_unique<Surface>(writer, font, options.pageLayout())),
      drawing_(*surface_, options.pageLayout(), font, options) {
    // The PDF is begun at once, so text measured by the drawing uses the writer's painter.
    drawing_.begin();
}

SheetPdf::~SheetPdf() = default;

void SheetPdf::write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                     const options::SheetOptions& options) {
    // Every sheet is checked before the document exists, so a bad sheet throws before any page is
    // written.
    SheetDrawing::check(sheets, font, options);
    SheetPdf pdf(writer, font, options);
    for (const SheetSource& sheet : sheets)
        pdf.add(sheet);
    pdf.finish();
}

std::string SheetPdf::render(const std::vector<QString>& texts, const QFont& font) {
    std::vector<SheetSource> sheets;
    sheets.reserve(texts.size());
    for (const QString& text : texts)
        sheets.push_back({text});
    return rendered(sheets, font, options::SheetOptions());
}

std::string SheetPdf::render(const std::vector<SheetSource>& sheets,
                             const options::SheetOptions& options) {
    return rendered(sheets, QuizText::font(), options);
}

void SheetPdf::save(const QString& path, const QString& text, const QFont& font) {
    // The key from a page of its own: at the foot of the pupils' page its
    // heading and first answers would be handed out with the questions.
    options::SheetOptions options;
    options.answersOnNewPage = true;
    files::QuizFile::write({{path, rendered({{text}}, font, options)}});
}

void SheetPdf::draw(const std::vector<SheetPage>& pages) {
    // The pages are drawn in their own order: for three pages, order is {1, 2, 3}.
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
