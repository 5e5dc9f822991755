#pragma once
// Both windows are laid out by hand, control by control, at fixed places.

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;
class QRadioButton;

namespace sorivan::widgets {

// Names the control and puts it at its place within its parent.
template <typename Widget> Widget* place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A push button that Enter presses while it has the focus, and only then.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry);

// Tab stops only at the group's checked button, from the start on, and the
// arrow keys move between its buttons, as in a desktop's radio group.
void tabStopAtCheckedButton(const QList<QRadioButton*>& group);

// The windows' faces are sized in pixels, as their layout is.
QFont pixelFont(const QString& family, int pixels);

// The font, narrowed as little as needed for text to fit within width
// pixels; unchanged when it fits already.
QFont fittedFont(const QFont& font, const QString& text, int width);

// Moves the window to the middle of its screen's free area.
void centreOnScreen(QWidget& window);

} // namespace sorivan::widgets
