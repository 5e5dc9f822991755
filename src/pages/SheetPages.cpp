#include "pages/SheetPages.h"

#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "pages/QtPrintSurface.h"
#include "pages/QuizNumberMark.h"
#include "pages/QuizPrinter.h"
#include "pages/QuizText.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "print/PageSelection.h"

#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorivan::output {

namespace {

std::vector<layout::PlacedSheet> layOutAll(const std::vector<SheetSource>& sheets,
                                           const QPageLayout& page, VerticalFont& font) {
    std::vector<layout::PlacedSheet> all;
    all.reserve(sheets.size());
    for (const SheetSource& sheet : sheets)
        all.push_back(SheetPages::layOutVertical(sheet, page, font));
    return all;
}

QPen penOf(double millimetres, const QPageLayout&, double dotsPerMm, const QColor& colour,
           Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour);
    pen.setWidthF(millimetres * dotsPerMm);
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void SheetPages::print(QPrinter& printer, const std::vector<SheetSource>& sheets,
                       const SheetOptions& options) {
    if (options.layout == SheetLayout::Vertical) {
        VerticalFont font(options.family);
        const QPageLayout page = printer.pageLayout();
        const std::vector<layout::PlacedSheet> placed = layOutAll(sheets, page, font);
        std::vector<const layout::PlacedPage*> pages;
        std::vector<std::optional<qint64>> numbers; // on each sheet's first page
        for (std::size_t s = 0; s < placed.size(); ++s)
            for (const layout::PlacedPage& p : placed[s].pages) {
                numbers.push_back(&p == &placed[s].pages.front() ? sheets[s].number : std::nullopt);
                pages.push_back(&p);
            }
        const std::vector<int> order = print::PageSelection::pagesToPrint(
            QuizPrinter::dialogChoice(printer), static_cast<int>(pages.size()));
        if (order.empty())
            throw std::runtime_error("印刷するページがありません");
        QtPrintSurface job(printer, QuizText::font());
        job.beginDocument("");
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                job.newPage();
            drawVerticalPage(job.painter(), *pages[static_cast<std::size_t>(order[i] - 1)], page,
                             font);
            if (const auto number = numbers[static_cast<std::size_t>(order[i] - 1)])
                drawQuizNumber(job.painter(), *number, page);
        }
        job.endDocument();
        return;
    }
    const QFont font = QuizText::font();
    // Every text is checked before anything is drawn.
    for (const SheetSource& sheet : sheets)
        SheetDrawing::check(sheet, font, options);
    QtPrintSurface page(printer, font);
    print::PageSelection surface(page, QuizPrinter::dialogChoice(printer));
    SheetDrawing drawing(surface, font, options);
    for (const SheetSource& sheet : sheets)
        drawing.draw(sheet);
    drawing.finish();
}

void SheetPages::writePdf(QPdfWriter& writer, const std::vector<SheetSource>& sheets,
                          const SheetOptions& options) {
    SheetPdf::write(writer, sheets, QuizText::font(), options);
}

layout::PlacedSheet SheetPages::layOutVertical(const SheetSource& sheet, const QPageLayout& page,
                                               VerticalFont& font) {
    const std::vector<std::string> lines = QuizText::printableLines(sheet.text, font.base());
    const QRectF paint = page.paintRect(QPageLayout::Millimeter);
    const QRectF full = page.fullRect(QPageLayout::Millimeter);
    const layout::PageGeometry geometry{
        full.width(), full.height(), {paint.x(), paint.y(), paint.width(), paint.height()}};
    return layout::layOutVertical(layout::readSheetStructure(lines), sheet.kind, geometry,
                                  font.metrics());
}

void SheetPages::drawVerticalPage(QPainter& painter, const layout::PlacedPage& page,
                                  const QPageLayout& layout, VerticalFont& font) {
    QPaintDevice* device = painter.device();
    const double dots = device->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&](double x, double y) {
        return QPointF((x - paint.x()) * dots, (y - paint.y()) * dots);
    };
    const auto rect = [&](const layout::Rect& r) {
        return QRectF(at(r.x, r.y), QSizeF(r.width * dots, r.height * dots));
    };

    const QPen frame = penOf(0.35, layout, dots, Qt::black);
    const QPen cross = penOf(0.2, layout, dots, QColor(150, 150, 150), Qt::DotLine);
    for (const layout::PlacedBox& box : page.boxes) {
        const QRectF r = rect(box.rect);
        if (box.kind == layout::PlacedBox::Kind::Square) {
            painter.setPen(cross);
            painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        }
        painter.setPen(frame);
        painter.drawRect(r);
    }
    painter.setPen(penOf(0.25, layout, dots, Qt::black));
    for (const layout::PlacedLine& line : page.lines)
        painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));

    painter.setPen(Qt::black);
    for (const layout::PlacedGlyph& glyph : page.glyphs) {
        const int pixels = static_cast<int>(std::lround(glyph.size * dots));
        const VerticalFont::Sized& sized = font.at(pixels, device);
        painter.setFont(sized.font);
        const QString text =
            QString::fromUcs4(glyph.text.data(), static_cast<qsizetype>(glyph.text.size()));
        const QRectF cell = rect(glyph.cell);
        const double advance = font.advance(pixels, text, device);
        const double ascent = sized.metrics.ascent();
        const double height = ascent + sized.metrics.descent();
        const QPointF centre =
            cell.center() + QPointF(glyph.form.dx * pixels, glyph.form.dy * pixels);
        // Two digits side by side are narrowed to their one cell.
        const double squeeze = std::min(1.0, cell.width() * 0.95 / std::max(advance, 1.0));
        painter.save();
        painter.translate(centre);
        if (glyph.form.kind == layout::VerticalForm::Kind::Rotated)
            painter.rotate(90);
        if (squeeze < 1.0)
            painter.scale(squeeze, 1.0);
        painter.drawText(QPointF(-advance / 2, -height / 2 + ascent), text);
        painter.restore();
    }
    painter.restore();
}

} // namespace sorivan::output
