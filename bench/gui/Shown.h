#pragma once
// Shared by both start-up programs, so they are measured the same way: the
// window counts as shown once it is exposed and painted; then one byte goes
// to stdout for the timing parent, and the program ends.

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <unistd.h>

inline int reportShown(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    const char shown = 'S';
    return ::write(STDOUT_FILENO, &shown, 1) == 1 ? 0 : 1;
}
