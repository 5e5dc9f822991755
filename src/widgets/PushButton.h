#pragma once
// A push button that Return and the keypad's Enter press while it has the
// focus, as Space does. It is never a window's default button, so Enter
// typed into another control presses nothing.

#include <QPushButton>

namespace sorivan::widgets {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace sorivan::widgets
