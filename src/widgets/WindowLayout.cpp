/*
 * Helpers for windows whose controls sit at fixed places: a named, placed push button, a radio
 * group whose single tab stop follows its checked button, pixel-sized fonts, a font narrowed until
 * a text fits, and centring a window on its screen.
 */
#include "widgets/WindowLayout.h"

#include "widgets/PushButton.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace sorivan::widgets {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    return place(new PushButton(caption, parent), name, geometry);
}

void tabStopAtCheckedButton(const QList<QRadioButton*>& group) {
    // Only the TabFocus bit of each button's policy is changed, so the click and wheel bits stay
    // as they were. The group is captured by value, so the list can outlive the caller's copy.
    const auto follow = [group] {
        for (QRadioButton* button : group) {
            const int policy = button->focusPolicy();
            button->setFocusPolicy(Qt::FocusPolicy(button->isChecked() ? policy | Qt::TabFocus
                                                                       : policy & ~Qt::TabFocus));
        }
    };
    // The button is the context object, so each connection ends when its button is destroyed.
    for (QRadioButton* button : group)
        QObject::connect(button, &QRadioButton::toggled, button, follow);
    // Runs once now, so the tab stop is right before any button is toggled.
    follow();
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont fittedFont(const QFont& font, const QString& text, int width) {
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // The natural <= 0 test also keeps the division below from dividing by zero.
    if (natural <= width || natural <= 0)
        return font;
    // Each font size costs a font engine: start at the proportional guess.
    QFont fitted(font);
    // Example: natural 120, width 90 gives 100*90/120 = 75 as the first stretch. If nothing down
    // to 51 fits, the font is returned at stretch 51.
    for (int stretch = std::min(99, 100 * width / natural); stretch > 50; --stretch) {
        fitted.setStretch(stretch);
        if (QFontMetrics(fitted).horizontalAdvance(text) <= width)
            break;
    }
    return fitted;
}

void centreOnScreen(QWidget& window) {
    // A window with no screen keeps its geometry.
    if (const QScreen* where = window.screen())
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               where->availableGeometry()));
}

} // namespace sorivan::widgets
