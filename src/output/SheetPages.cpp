/*
 * Draws quiz sheets on a printer or a PDF writer in one of two ways. The text layout turns each
 * sheet into printable lines and feeds them through one LinePrinter job; the vertical layout lays
 * each sheet out into placed pages of boxes, lines and glyphs in millimetres and paints those with
 * a QPainter. Printing filters and repeats pages by the print dialog's choice, while the PDF gets
 * every page once, in order. SheetPdf reuses layOutVertical and drawVerticalSheet to add sheets
 * one at a time.
 */
#include "output/SheetPages.h"

#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "output/PdfSurface.h"
#include "output/QtPrintSurface.h"
#include "output/QuizPrinter.h"
#include "output/QuizText.h"
#include "output/VerticalFont.h"
#include "print/LinePrinter.h"
#include "print/PageSelection.h"

#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorivan::output {

namespace {

using Lines = std::vector<std::string>;

// Every text is checked before anything is drawn.
std::vector<Lines> printable(const std::vector<SheetSource>& sheets, const QFont& font) {
    std::vector<Lines> all;
    all.reserve(sheets.size());
    for (const SheetSource& sheet : sheets)
        all.push_back(QuizText::printableLines(sheet.text, font));
    return all;
}

void drawText(print::PrintSurface& surface, const std::vector<Lines>& sheets,
              const SheetOptions& options) {
    print::LinePrinter device(surface);
    device.open();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Each sheet after the first begins on a page of its own.
        if (i > 0)
            device.beginFreshPage();
        for (const std::string& line : sheets[i]) {
            // With answersOnNewPage, the answer heading line also starts a fresh page before it is
            // written.
            if (options.answersOnNewPage && quiz::isAnswerHeading(line))
                device.beginFreshPage();
            device.write(line);
            device.write("\r\n");
        }
    }
    // A failure before this leaves the job to the device's destructor,
    // which cancels or ends it.
    device.close();
}

// A surface's painter, for drawing the vertical pages on the job it runs.
template <typename Surface> class Job : public Surface {
public:
    using Surface::Surface;
    // Reaches the surface's painter, so the vertical pages are drawn on the same document the job
    // begins and ends.
    QPainter& pen() { return Surface::painter(); }
};

std::vector<layout::PlacedSheet> layOutAll(const std::vector<SheetSource>& sheets,
                                           const QPageLayout& page, VerticalFont& font) {
    std::vector<layout::PlacedSheet> all;
    all.reserve(sheets.size());
    for (const SheetSource& sheet : sheets)
        all.push_back(SheetPages::layOutVertical(sheet, page, font));
    return all;
}

// The pages the dialog chose, counted from 1, as the text sheet's PageSelection chooses them.
std::vector<int> chosenPages(const print::PageSelection::Choice& choice, int count) {
    std::vector<int> chosen;
    for (int page = 1; page <= count; ++page) {
        // An empty range list means every page; with count 4 and the range 2–3, pages 2 and 3 are
        // chosen.
        const bool in =
            choice.ranges.empty() ||
            std::any_of(choice.ranges.begin(), choice.ranges.end(),
                        [page](const auto& r) { return page >= r.first && page <= r.second; });
        if (in)
            chosen.push_back(page);
    }
    // Reversal comes before copying, so last-page-first with two uncollated copies of 2–3 gives 3,
    // 3, 2, 2.
    if (choice.lastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    const int copies = std::max(1, choice.copies);
    std::vector<int> pages;
    // A copy count below 1 counts as 1; collated, the whole run repeats (2, 3, 2, 3), uncollated,
    // each page repeats in place (2, 2, 3, 3).
    if (choice.collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            pages.insert(pages.end(), static_cast<std::size_t>(copies), page);
    }
    return pages;
}

// The width is given in millimetres and turned into device dots; flat caps end each stroke at its
// endpoints, so a square's cross does not reach past its frame.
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
        // The vertical pages are laid out on the printer's own page layout here, not on
        // options.pageLayout().
        const QPageLayout page = printer.pageLayout();
        const std::vector<layout::PlacedSheet> placed = layOutAll(sheets, page, font);
        // The pages of all sheets are flattened into one list, so the dialog's page numbers count
        // across sheets.
        std::vector<const layout::PlacedPage*> pages;
        for (const layout::PlacedSheet& sheet : placed)
            for (const layout::PlacedPage& p : sheet.pages)
                pages.push_back(&p);
        const std::vector<int> order =
            chosenPages(QuizPrinter::dialogChoice(printer), static_cast<int>(pages.size()));
        // An empty selection throws before the job is begun.
        if (order.empty())
            throw std::runtime_error("印刷するページがありません");
        Job<QtPrintSurface> job(printer, QuizText::font());
        job.beginDocument("");
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                job.newPage();
            // Chosen page numbers count from 1, hence the minus one into the flattened list.
            drawVerticalPage(job.pen(), *pages[static_cast<std::size_t>(order[i] - 1)], page, font);
        }
        job.endDocument();
        return;
    }
    const QFont font = QuizText::font();
    const std::vector<Lines> lines = printable(sheets, font);
    QtPrintSurface page(printer, font);
    // PageSelection sits between the line printer and the printer surface and applies the dialog's
    // choice to the text pages.
    print::PageSelection surface(page, QuizPrinter::dialogChoice(printer));
    drawText(surface, lines, options);
}

void SheetPages::writePdf(QPdfWriter& writer, const std::vector<SheetSource>& sheets,
                          const SheetOptions& options) {
    if (options.layout == SheetLayout::Vertical) {
        VerticalFont font(options.family);
        // The PDF takes the options' page layout and writes every page once, with no dialog
        // choice.
        const QPageLayout page = options.pageLayout();
        const std::vector<layout::PlacedSheet> placed = layOutAll(sheets, page, font);
        Job<PdfSurface> job(writer, QuizText::font(), page);
        job.beginDocument("");
        bool first = true;
        for (const layout::PlacedSheet& sheet : placed)
            for (const layout::PlacedPage& p : sheet.pages) {
                if (!first)
                    job.newPage();
                first = false;
                drawVerticalPage(job.pen(), p, page, font);
            }
        job.endDocument();
        return;
    }
    const QFont font = QuizText::font();
    const std::vector<Lines> lines = printable(sheets, font);
    PdfSurface surface(writer, font, options.pageLayout());
    drawText(surface, lines, options);
}

layout::PlacedSheet SheetPages::layOutVertical(const SheetSource& sheet, const QPageLayout& page,
                                               VerticalFont& font) {
    // The text is read with the vertical font's base face; the page's full and printable rects in
    // millimetres become the layout's geometry.
    const std::vector<std::string> lines = QuizText::printableLines(sheet.text, font.base());
    const QRectF paint = page.paintRect(QPageLayout::Millimeter);
    const QRectF full = page.fullRect(QPageLayout::Millimeter);
    const layout::PageGeometry geometry{
        full.width(), full.height(), {paint.x(), paint.y(), paint.width(), paint.height()}};
    return layout::layOutVertical(layout::readSheetStructure(lines), sheet.kind, geometry,
                                  font.metrics());
}

void SheetPages::drawVerticalSheet(QPainter& painter, QPagedPaintDevice& device,
                                   const layout::PlacedSheet& sheet, const QPageLayout& page,
                                   VerticalFont& font, bool freshPage) {
    // With freshPage false the sheet's first page is drawn on the page already open; every later
    // page starts a new one, and a device that cannot start it throws.
    bool fresh = freshPage;
    for (const layout::PlacedPage& p : sheet.pages) {
        if (fresh && !device.newPage())
            throw std::runtime_error("次のページを始められません");
        fresh = true;
        drawVerticalPage(painter, p, page, font);
    }
}

void SheetPages::drawVerticalPage(QPainter& painter, const layout::PlacedPage& page,
                                  const QPageLayout& layout, VerticalFont& font) {
    QPaintDevice* device = painter.device();
    // Dots per millimetre from the device's logical resolution: 600 dpi gives about 23.6.
    const double dots = device->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // The outer save keeps the page's pen, brush, font and render hints from reaching the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Layout positions are full-page millimetres; they are measured from the printable area's
    // corner and scaled to dots.
    const auto at = [&](double x, double y) {
        return QPointF((x - paint.x()) * dots, (y - paint.y()) * dots);
    };
    const auto rect = [&](const layout::Rect& r) {
        return QRectF(at(r.x, r.y), QSizeF(r.width * dots, r.height * dots));
    };

    const QPen frame = penOf(0.35, layout, dots, Qt::black);
    const QPen cross = penOf(0.2, layout, dots, QColor(150, 150, 150), Qt::DotLine);
    // Each square gets its dotted grey centre cross first, so the black frame drawn next lies over
    // the cross's ends.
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
        // Glyph sizes are millimetres; the pixel size is rounded, so 5 mm at 23.6 dots per
        // millimetre gives 118.
        const int pixels = static_cast<int>(std::lround(glyph.size * dots));
        // The face sized for this device at that pixel size; its metrics give the vertical
        // centring below.
        const VerticalFont::Sized& sized = font.at(pixels, device);
        painter.setFont(sized.font);
        const QString text =
            QString::fromUcs4(glyph.text.data(), static_cast<qsizetype>(glyph.text.size()));
        const QRectF cell = rect(glyph.cell);
        const double advance = font.advance(pixels, text, device);
        const double ascent = sized.metrics.ascent();
        const double height = ascent + sized.metrics.descent();
        // The form's offsets are in units of the pixel size and move the glyph away from its
        // cell's centre.
        const QPointF centre =
            cell.center() + QPointF(glyph.form.dx * pixels, glyph.form.dy * pixels);
        // Two digits side by side are narrowed to their one cell.
        const double squeeze = std::min(1.0, cell.width() * 0.95 / std::max(advance, 1.0));
        // Each glyph's translate, rotate and scale are undone before the next glyph.
        painter.save();
        painter.translate(centre);
        if (glyph.form.kind == layout::VerticalForm::Kind::Rotated)
            painter.rotate(90);
        // Only an advance wider than 95% of the cell is scaled: a 50-dot cell and a 60-dot advance
        // give 47.5 / 60, about 0.79; max(advance, 1) keeps a zero advance from dividing by zero.
        if (squeeze < 1.0)
            painter.scale(squeeze, 1.0);
        // The text starts half its advance to the left, and its baseline sits so that ascent plus
        // descent is centred on the translated point, rotated or not.
        painter.drawText(QPointF(-advance / 2, -height / 2 + ascent), text);
        painter.restore();
    }
    painter.restore();
}

} // namespace sorivan::output
