/*
 * Runs a handler and shows any std::exception it throws as an error box over parent; other
 * exceptions pass through.
 */
#include "platform/HandlerGuard.h"

#include "platform/MessageBoxes.h"

#include <QString>
#include <exception>

namespace sorivan::platform {

void runGuarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        MessageBoxes::error(parent, QString::fromUtf8(failure.what()));
    }
}

} // namespace sorivan::platform
