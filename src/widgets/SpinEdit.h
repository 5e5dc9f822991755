#pragma once
// A whole-number box with up and down buttons. Unlike QSpinBox it lets any
// text stand in the field (pasted, or "1.5") and reads such text as the
// minimum; the range is enforced only on leaving the box and on steps.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace sorivan::widgets {

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int minValue() const { return minValue_; }
    void setMinValue(int value) { minValue_ = value; }
    // Leaves the text as it is; it is brought within range on focus-out.
    int maxValue() const { return maxValue_; }
    void setMaxValue(int value) { maxValue_ = value; }

    // The whole number in the box, or the minimum when the text is not one.
    int value() const;
    // Shows checkValue(value).
    void setValue(int value);

    // Below the minimum gives the minimum, else above the maximum the
    // maximum; no bound at all when minimum and maximum are equal.
    int checkValue(int value) const;

    QString text() const;
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // The value read, plus or minus one, within range.
    void stepUp();
    void stepDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool refusesKey(const QString& text) const;
    void stepBy(int delta);

    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    int minValue_ = 0;
    int maxValue_ = 0;
};

} // namespace sorivan::widgets
