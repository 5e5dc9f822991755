/*
 * Serves the icon images built into the program as a QIconEngine. pixmap picks the smallest
 * built-in size that covers the request, makes its QPixmap on first use and caches it in pixmaps_,
 * then scales it when the size differs. paint draws through pixmap.
 */
#include "icon/ProgramIcon.h"

#include "icon/IconPixels.h"

#include <QImage>
#include <QPainter>

namespace sorivan::icon {

namespace {

// The smallest drawn size that covers the request, else the largest.
std::size_t bestFit(const QSize& size) {
    // If the sides were 16, 32 and 64, a 40 by 20 request would take 64, and a 100 by 100 request
    // would fall back to 64, to be scaled up.
    const int wanted = qMax(size.width(), size.height());
    const std::span<const IconImage> images = iconImages();
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i].side >= wanted)
            return i;
    return images.size() - 1;
}

} // namespace

ProgramIcon::ProgramIcon() : pixmaps_(iconImages().size()) {}

const QPixmap& ProgramIcon::loaded(std::size_t which) {
    QPixmap& pixmap = pixmaps_[which];
    if (pixmap.isNull()) {
        const IconImage& image = iconImages()[which];
        // The QImage wraps the built-in pixels without copying them; fromImage turns them into the
        // pixmap kept in the cache.
        pixmap = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels), image.side,
                                           image.side, QImage::Format_ARGB32_Premultiplied));
    }
    return pixmap;
}

QPixmap ProgramIcon::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    if (size.isEmpty())
        return {};
    const QPixmap& drawn = loaded(bestFit(size));
    if (drawn.size() == size || drawn.isNull())
        return drawn;
    return drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ProgramIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                        QIcon::State state) {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QSize ProgramIcon::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    // The images are square and pixmap keeps the aspect ratio, so the size reported back is a
    // square of the request's shorter side.
    const int side = qMin(size.width(), size.height());
    return {side, side};
}

QList<QSize> ProgramIcon::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const IconImage& image : iconImages())
        sizes.append({image.side, image.side});
    return sizes;
}

QIconEngine* ProgramIcon::clone() const {
    return new ProgramIcon(*this);
}

QString ProgramIcon::key() const {
    return QStringLiteral("sorivan");
}

} // namespace sorivan::icon
