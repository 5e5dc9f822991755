#pragma once
// The practice sheet's own choices in the preview: rows down or across,
// how many squares to trace and how grey, and a note when the stroke-order
// face is not installed.

#include "layout/PracticeLayout.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace sorivan::widgets {

class PracticeChoices : public QWidget {
    Q_OBJECT
public:
    explicit PracticeChoices(QWidget* parent = nullptr);

    QComboBox* RowsBox = nullptr; // 並び
    QSpinBox* TraceBox = nullptr; // なぞる字
    QSpinBox* GreyBox = nullptr;  // 濃さ
    QLabel* FaceNote = nullptr;   // the stroke-order face is missing

    layout::PracticeChoice choice() const;
    // Shows the choice without announcing it as a change.
    void setChoice(const layout::PracticeChoice& choice);

signals:
    void changed();
};

} // namespace sorivan::widgets
