#include "pages/VerticalPages.h"

#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "pages/QuizText.h"
#include "pages/VerticalFont.h"
#include "quiz/SheetStamp.h"

#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorivan::pages {

namespace {

QPen penOf(double millimetres, double dotsPerMm, const QColor& colour,
           Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour);
    pen.setWidthF(millimetres * dotsPerMm);
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

namespace {

// The sheet as the vertical layout reads it, with its number and letter.
struct VerticalSheet {
    layout::SheetStructure structure;
    std::u32string number;
};

VerticalSheet verticalSheet(const SheetSource& sheet, VerticalFont& font) {
    std::vector<std::string> lines = QuizText::printableLines(sheet.text, font.base());
    // The stamp's line is for the text sheet; the vertical one shows its
    // letter by the quiz's number, and a chosen start of the random sequence
    // after them, so that the sheet can be made again.
    std::optional<std::uint32_t> start;
    std::erase_if(lines, [&](const std::string& line) {
        const std::optional<quiz::SheetStamp> stamp = quiz::readStamp(line);
        if (stamp && stamp->start)
            start = stamp->start;
        return stamp.has_value();
    });
    // "12", or "12 A" for a version; the letter alone without a kept number.
    std::u32string number;
    if (sheet.number)
        for (const char c : std::to_string(*sheet.number))
            number.push_back(static_cast<char32_t>(c));
    if (sheet.version) {
        if (!number.empty())
            number.push_back(U' ');
        number.push_back(static_cast<char32_t>(sheet.version));
    }
    if (start) {
        if (!number.empty())
            number.push_back(U' ');
        number += U"乱数 ";
        for (const char c : std::to_string(*start))
            number.push_back(static_cast<char32_t>(c));
    }
    return {layout::readSheetStructure(lines, sheet.items), std::move(number)};
}

} // namespace

typeset::PlacedSheet layOutVertical(const SheetSource& sheet, const QPageLayout& page,
                                    VerticalFont& font, layout::SentenceForm form,
                                    std::u32string_view seal, bool okurigana) {
    const VerticalSheet vertical = verticalSheet(sheet, font);
    return layout::layOutVertical(vertical.structure, sheet.kind, pageGeometry(page),
                                  font.metrics(), vertical.number, form, seal, okurigana);
}

std::size_t questionsOnOnePage(const SheetSource& sheet, const QPageLayout& page,
                               VerticalFont& font, layout::SentenceForm form) {
    const VerticalSheet vertical = verticalSheet(sheet, font);
    return layout::questionsOnOnePage(vertical.structure, sheet.kind, pageGeometry(page),
                                      font.metrics(), vertical.number, form);
}

layout::PageGeometry pageGeometry(const QPageLayout& page) {
    const QRectF paint = page.paintRect(QPageLayout::Millimeter);
    const QRectF full = page.fullRect(QPageLayout::Millimeter);
    return {full.width(), full.height(), {paint.x(), paint.y(), paint.width(), paint.height()}};
}

void drawVerticalPage(QPainter& painter, const typeset::PlacedPage& page, const QPageLayout& layout,
                      VerticalFont& font, const QColor& ink) {
    QPaintDevice* device = painter.device();
    const double dots = device->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&](double x, double y) {
        return QPointF((x - paint.x()) * dots, (y - paint.y()) * dots);
    };
    const auto rect = [&](const typeset::Rect& r) {
        return QRectF(at(r.x, r.y), QSizeF(r.width * dots, r.height * dots));
    };

    const QPen frame = penOf(0.35, dots, Qt::black);
    const QPen cross = penOf(0.2, dots, QColor(150, 150, 150), Qt::DotLine);
    for (const typeset::PlacedBox& box : page.boxes) {
        const QRectF r = rect(box.rect);
        if (box.kind == typeset::PlacedBox::Kind::Square) {
            painter.setPen(cross);
            painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        }
        painter.setPen(frame);
        painter.drawRect(r);
    }
    painter.setPen(penOf(0.25, dots, Qt::black));
    for (const typeset::PlacedLine& line : page.lines)
        painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));

    painter.setPen(ink);
    // Each change of the painter's state is written into the PDF: the font
    // is set when its size changes, the painter turned only for what turns.
    int shownPixels = -1;
    for (const typeset::PlacedGlyph& glyph : page.glyphs) {
        const int pixels = static_cast<int>(std::lround(glyph.size * dots));
        const VerticalFont::Sized& sized = font.at(pixels, device);
        if (pixels != shownPixels) {
            painter.setFont(sized.font);
            shownPixels = pixels;
        }
        const QString text =
            QString::fromUcs4(glyph.text.data(), static_cast<qsizetype>(glyph.text.size()));
        const QRectF cell = rect(glyph.cell);
        const double advance = font.advance(pixels, text, device);
        const double ascent = sized.metrics.ascent();
        const double height = ascent + sized.metrics.descent();
        const QPointF centre =
            cell.center() + QPointF(glyph.form.dx * pixels, glyph.form.dy * pixels);
        const bool rotated = glyph.form.kind == typeset::VerticalForm::Kind::Rotated;
        // Two digits side by side are narrowed to their one cell and a turned
        // run to its cell's height, with a little room at their ends; one
        // upright character only when it is wider than its cell by more than
        // its size's rounding to whole pixels.
        const double room = rotated                 ? cell.height() * 0.95
                            : glyph.text.size() > 1 ? cell.width() * 0.95
                                                    : cell.width() + 1;
        const double squeeze = std::min(1.0, room / std::max(advance, 1.0));
        if (!rotated && squeeze == 1.0) {
            painter.drawText(centre + QPointF(-advance / 2, -height / 2 + ascent), text);
            continue;
        }
        painter.save();
        painter.translate(centre);
        if (rotated)
            painter.rotate(90);
        double stretch = squeeze;
        double left = -advance / 2;
        if (rotated && text == QStringLiteral("\u2015")) {
            // A dash fills its cell, so that "――" reads as one line, as the
            // side line it names does; faces leave a gap at its ends.
            const QRectF drawn = sized.metrics.tightBoundingRect(text);
            if (drawn.width() > 0) {
                stretch = cell.height() / drawn.width();
                left = -drawn.center().x();
            }
        }
        if (stretch != 1.0)
            painter.scale(stretch, 1.0);
        painter.drawText(QPointF(left, -height / 2 + ascent), text);
        painter.restore();
    }
    painter.restore();
}

} // namespace sorivan::pages
