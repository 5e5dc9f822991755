/*
 * Draws and measures CP932 text on a Qt paint device for the print layer. beginPainting() must
 * succeed before drawText(); from then on the metrics come from the active painter rather than
 * from the bare device.
 */
#include "platform/PainterSurface.h"

#include "platform/QtCp932.h"

#include <QPaintDevice>

namespace sorivan::platform {

PainterSurface::PainterSurface(QPaintDevice& device, const QFont& font)
    : device_(device), font_(pointSized(font)), metrics_(font_, &device) {}

QFont PainterSurface::pointSized(const QFont& font) {
    QFont sized(font);
    if (sized.pointSizeF() <= 0 && sized.pixelSize() > 0) {
        // A font sized only in pixels gets a point size at 96 dpi, so 16 px becomes 12 pt and
        // scales with the device's resolution.
        sized.setPointSize(qRound(sized.pixelSize() * 72.0 / 96.0));
    }
    return sized;
}

bool PainterSurface::beginPainting() {
    if (!painter_.begin(&device_)) {
        return false;
    }
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    metrics_ = painter_.fontMetrics();
    return true;
}

void PainterSurface::drawText(int x, int y, std::string_view text) {
    // y is the top of the line; adding the ascent puts the baseline below it.
    painter_.drawText(QPoint(x, y + metrics_.ascent()), toQString(text));
}

print::TextExtent PainterSurface::measureText(std::string_view text) const {
    return {metrics_.horizontalAdvance(toQString(text)), metrics_.height()};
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

} // namespace sorivan::platform
