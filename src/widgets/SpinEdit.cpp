/*
 * Builds an integer field from a line edit with two step buttons laid over its right end. Keys are
 * filtered on arrival: Up and Down step the value, while Return, Enter and key text other than
 * digits, signs and the locale's decimal point beep and are dropped. The range in minValue_ and
 * maxValue_ applies only on setValue, on stepping and when focus leaves, so text out of range can
 * stand while the user types.
 */
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace sorivan::widgets {

namespace {

// This is the buttons' width, and also the edit's right text margin, so the text never runs under
// them.
constexpr int ButtonWidth = 15;

QToolButton* makeStepButton(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking a step must not pull the focus, or the range rule would run.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)),
      up_(makeStepButton(this, Qt::UpArrow, "UpButton")),
      down_(makeStepButton(this, Qt::DownArrow, "DownButton")) {
    edit_->setObjectName(QStringLiteral("Edit"));
    edit_->setTextMargins(0, 0, ButtonWidth, 0);
    // Keys are checked one by one; a composing input method would bypass that.
    edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit_->installEventFilter(this);
    // Focus given to this widget goes to the edit, whose key and focus events the filter sees.
    setFocusProxy(edit_);
    setFocusPolicy(edit_->focusPolicy());
    up_->raise();
    down_->raise();
    connect(up_, &QToolButton::clicked, this, &SpinEdit::stepUp);
    connect(down_, &QToolButton::clicked, this, &SpinEdit::stepDown);
}

int SpinEdit::value() const {
    bool ok = false;
    const int read = edit_->text().toInt(&ok, 10);
    // Text that is not a base-10 whole number, such as "", "1.5" or "+", reads as minValue_.
    return ok ? read : minValue_;
}

void SpinEdit::setValue(int value) {
    edit_->setText(QString::number(checkValue(value)));
}

int SpinEdit::checkValue(int value) const {
    // Equal bounds turn clamping off: with bounds 5 and 5, setValue(9) writes 9.
    if (minValue_ == maxValue_)
        return value;
    if (value < minValue_)
        return minValue_;
    if (value > maxValue_)
        return maxValue_;
    return value;
}

QString SpinEdit::text() const {
    return edit_->text();
}

void SpinEdit::setText(const QString& text) {
    edit_->setText(text);
}

void SpinEdit::stepUp() {
    stepBy(1);
}

void SpinEdit::stepDown() {
    stepBy(-1);
}

void SpinEdit::stepBy(int delta) {
    // Saturate rather than wrap when no bound applies.
    const long long next = static_cast<long long>(value()) + delta;
    const long long lowest = std::numeric_limits<int>::min();
    const long long highest = std::numeric_limits<int>::max();
    setValue(static_cast<int>(std::clamp(next, lowest, highest)));
}

bool SpinEdit::refusesKey(const QString& text) const {
    const QString decimalPoint = QLocale().decimalPoint();
    for (const QChar c : text) {
        // Control characters, such as Backspace's text, pass so that editing keys still work. CR
        // and LF are the exception and are refused.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            if (c == u'\r' || c == u'\n')
                return true;
            continue;
        }
        // The decimal point passes as a key, but a value that holds one reads as minValue_. For
        // example, "12a" is refused because of its 'a'.
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || decimalPoint.contains(c))
            continue;
        return true;
    }
    return false;
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down are consumed, so the edit never sees them as cursor moves.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        // With Ctrl, Alt or Meta a key is a shortcut (paste, cut, undo), not typing.
        const bool typing =
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Return and Enter are refused whatever the modifiers. Returning true stops the key here,
        // so neither the edit nor its parents act on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (typing && refusesKey(key->text()))) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only a value out of range is rewritten; "1.5" stays as typed.
        if (checkValue(value()) != value())
            setValue(value());
    }
    // Every other event, and every key let through, goes on to the edit as usual.
    return QWidget::eventFilter(watched, event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    edit_->setGeometry(rect());
    // The buttons fill the height less 2 pixels top and bottom, and the lower one takes any odd
    // pixel. A height of 25 gives inner 21, so the up button is 10 tall and the down button 11.
    const int inner = height() - 4;
    const int upHeight = inner / 2;
    up_->setGeometry(width() - ButtonWidth - 2, 2, ButtonWidth, upHeight);
    down_->setGeometry(width() - ButtonWidth - 2, 2 + upHeight, ButtonWidth, inner - upHeight);
}

} // namespace sorivan::widgets
