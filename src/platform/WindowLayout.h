#pragma once
// Both windows are laid out by hand, control by control, at fixed places.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;

namespace sorivan::platform {

// Names the control and puts it at its place within its parent.
template <typename Widget> Widget* place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A push button that Enter elsewhere in the window does not press.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry);

// The windows' faces are sized in pixels, as their layout is.
QFont pixelFont(const QString& family, int pixels);

// Moves the window to the middle of its screen's free area.
void centreOnScreen(QWidget& window);

} // namespace sorivan::platform
