/*
 * Wraps an event handler so that a std::exception it throws becomes an error box. The box carries
 * the exception's text, read as UTF-8.
 */
#include "widgets/HandlerGuard.h"

#include "widgets/MessageBoxes.h"

#include <QString>
#include <exception>

namespace sorivan::widgets {

void runGuarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        MessageBoxes::error(parent, QString::fromUtf8(failure.what()));
    }
}

} // namespace sorivan::widgets
