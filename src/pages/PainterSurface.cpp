/*
 * Implements the shared painter surface: text is shaped with QTextLayout in the point-sized font
 * on the page's own device, and that shaping is used both to measure and to draw. shaped() keeps
 * the last run, so measureText followed by drawText of the same text shapes it once. beginPainting
 * must come before any drawing, since it starts the painter, clears the kept run and reloads the
 * metrics from the active painter.
 */
#include "pages/PainterSurface.h"

#include "files/QtCp932.h"
#include "options/PageSetup.h"

#include <QPaintDevice>

namespace sorivan::pages {

PainterSurface::PainterSurface(QPaintDevice& device, const QFont& font)
    : device_(device), font_(pointSized(font)), metrics_(font_, &device) {}

QFont PainterSurface::pointSized(const QFont& font) {
    QFont sized(font);
    if (sized.pointSizeF() <= 0 && sized.pixelSize() > 0) {
        // Points are pixels × 72 / ScreenDpi, rounded: at 96 dpi, 16 px gives 12 pt. A font
        // already sized in points is left as it is.
        sized.setPointSize(qRound(sized.pixelSize() * 72.0 / options::ScreenDpi));
    }
    return sized;
}

bool PainterSurface::beginPainting() {
    if (!painter_.begin(&device_)) {
        return false;
    }
    // A run kept from an earlier document is not reused in the new one.
    last_ = Shaped();
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    metrics_ = painter_.fontMetrics();
    return true;
}

const PainterSurface::Shaped& PainterSurface::shaped(std::string_view text) const {
    // Only the text of the very last call is kept, so two texts used in turn are shaped again each
    // time.
    if (last_.layout && last_.text == text)
        return last_;
    auto layout = std::make_unique<QTextLayout>(files::toQString(text), font_, &device_);
    // Kept after the layout, or drawing would shape the text again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    const QTextLine line = layout->createLine();
    layout->endLayout();
    last_.text = text;
    // The run's own ascent, which drawText sets against the font's whole-pixel ascent.
    last_.baseline = line.ascent();
    last_.width = qRound(line.horizontalAdvance());
    last_.layout = std::move(layout);
    return last_;
}

void PainterSurface::drawText(int x, int y, std::string_view text) {
    // The baseline stands at the font's whole-pixel ascent below the top.
    const Shaped& run = shaped(text);
    run.layout->draw(&painter_, QPointF(x, y + metrics_.ascent() - run.baseline));
}

print::TextExtent PainterSurface::measureText(std::string_view text) const {
    // The height is the font's line height, not the run's, so every line measures the same.
    return {shaped(text).width, metrics_.height()};
}

int PainterSurface::charHeight() const {
    return metrics_.height();
}

int PainterSurface::averageCharWidth() const {
    return metrics_.averageCharWidth();
}

int PainterSurface::pageWidth() const {
    return device_.width();
}

int PainterSurface::pageHeight() const {
    return device_.height();
}

} // namespace sorivan::pages
