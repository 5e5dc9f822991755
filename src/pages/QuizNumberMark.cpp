#include "pages/QuizNumberMark.h"

#include "options/PageSetup.h"

#include <QFont>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace sorivan::output {

void drawQuizNumber(QPainter& painter, std::optional<qint64> number, char version,
                    const QPageLayout& layout) {
    const double dots = painter.device()->logicalDpiX() / 25.4;
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    painter.save();
    QFont font(defaultFamily());
    font.setPixelSize(std::max(1, static_cast<int>(2.5 * dots))); // about 7 pt
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    // In the top margin at the left, clear of the columns: inside the area it
    // stood against the last column's number and read as "No. 110".
    const double above = std::min(layout.margins(QPageLayout::Millimeter).top(), 4.0);
    const QRectF corner(0, -above * dots, paint.width() * dots / 4, (above - 0.8) * dots);
    QString mark = number ? QStringLiteral("No. %1").arg(*number) : QString();
    if (version)
        mark += (mark.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char(version);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignBottom, mark);
    painter.restore();
}

} // namespace sorivan::output
