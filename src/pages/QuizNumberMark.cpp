#include "pages/QuizNumberMark.h"

#include <QFont>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace sorivan::output {

void drawQuizNumber(QPainter& painter, qint64 number, const QPageLayout& layout) {
    const double dots = painter.device()->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    painter.save();
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(std::max(1, static_cast<int>(2.5 * dots))); // about 7 pt
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    // Along the top edge, at the left: the title and the questions stand at the right.
    const QRectF corner(0, 0, paint.width() * dots / 4, 4 * dots);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("No. %1").arg(number));
    painter.restore();
}

} // namespace sorivan::output
