#include "platform/WindowLayout.h"

#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace sorivan::platform {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = place(new QPushButton(caption, parent), name, geometry);
    button->setAutoDefault(false);
    return button;
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* where = window.screen())
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               where->availableGeometry()));
}

} // namespace sorivan::platform
