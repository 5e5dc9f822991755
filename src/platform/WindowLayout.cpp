/*
 * Small helpers the hand-laid windows share: placing a named push button, keeping a radio group's
 * tab stop on its checked button, making pixel-sized fonts and centring a window on its screen.
 */
#include "platform/WindowLayout.h"

#include "platform/PushButton.h"

#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace sorivan::platform {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    return place(new PushButton(caption, parent), name, geometry);
}

void tabStopAtCheckedButton(const QList<QRadioButton*>& group) {
    const auto follow = [group] {
        for (QRadioButton* button : group) {
            const int policy = button->focusPolicy();
            // Every toggle reruns this over the whole group, so checked buttons gain Qt::TabFocus
            // and unchecked ones lose it; the other focus bits are kept.
            button->setFocusPolicy(Qt::FocusPolicy(button->isChecked() ? policy | Qt::TabFocus
                                                                       : policy & ~Qt::TabFocus));
        }
    };
    for (QRadioButton* button : group)
        QObject::connect(button, &QRadioButton::toggled, button, follow);
    // Run once now, since toggled only fires on later changes.
    follow();
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

void centreOnScreen(QWidget& window) {
    // A window not yet on a screen is left where it is.
    if (const QScreen* where = window.screen())
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               where->availableGeometry()));
}

} // namespace sorivan::platform
