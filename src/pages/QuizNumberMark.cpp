#include "pages/QuizNumberMark.h"

#include "options/PageSetup.h"

#include <QFont>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace sorivan::pages {

void drawQuizNumber(QPainter& painter, qint64 number, const QPageLayout& layout) {
    const double dots = painter.device()->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    painter.save();
    QFont font(options::defaultFamily());
    font.setPixelSize(std::max(1, static_cast<int>(2.5 * dots))); // about 7 pt
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    // In the top margin at the left, clear of the columns: inside the area it
    // stood against the last column's number and read as "No. 110".
    const double above = std::min(layout.margins(QPageLayout::Millimeter).top(), 4.0);
    const QRectF corner(0, -above * dots, paint.width() * dots / 4, (above - 0.8) * dots);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("No. %1").arg(number));
    painter.restore();
}

} // namespace sorivan::pages
