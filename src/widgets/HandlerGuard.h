#pragma once
// Every event handler runs inside this guard: a failure ends the handler,
// is shown in the error box, and the program goes on.

#include <functional>

class QWidget;

namespace sorivan::widgets {

// Runs handler; a std::exception escaping it is shown by the error box
// (parent as the box's parent). Nothing a handler throws reaches Qt.
void runGuarded(QWidget* parent, const std::function<void()>& handler);

} // namespace sorivan::widgets
