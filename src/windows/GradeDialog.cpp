/*
 * Lets the user tick the grades, 1年 to 6年 and 中学, whose words the quizzes draw on, and shows how
 * many table words the ticks cover. The constructor counts each grade's words and sets the boxes
 * from chosen. Every toggle calls followChoice, which counts again through quiz::rowsOfGrades and
 * enables OK only when some word is covered. grades() reads the boxes back, bit n for grade n.
 */
#include "windows/GradeDialog.h"

#include "text/SchoolGrade.h"
#include "wordlist/WordTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorivan::windows {

GradeDialog::GradeDialog(const wordlist::WordTable& table, quiz::GradeSet chosen, QWidget* parent)
    : QDialog(parent), table_(table) {
    setObjectName(QStringLiteral("GradeDialog"));
    setWindowTitle(QStringLiteral("学年で選ぶ"));
    // Slots 0 to 7 are indexed by the grade of each row's column-1 word; slot 0 has no box.
    std::array<int, 8> words{};
    for (int row = 1; row <= table.DataCount(); ++row)
        ++words[static_cast<std::size_t>(text::gradeOfCp932Word(table.cell(1, row)).grade)];

    auto* grid = new QGridLayout;
    for (int grade = 1; grade <= text::SecondaryGrade; ++grade) {
        const QString name = grade == text::SecondaryGrade ? QStringLiteral("中学")
                                                           : QStringLiteral("%1年").arg(grade);
        auto* box = new QCheckBox(
            QStringLiteral("%1（%2語）").arg(name).arg(words[static_cast<std::size_t>(grade)]),
            this);
        box->setObjectName(QStringLiteral("grade%1").arg(grade));
        box->setChecked(chosen.test(static_cast<std::size_t>(grade)));
        connect(box, &QCheckBox::toggled, this, &GradeDialog::followChoice);
        boxes_[static_cast<std::size_t>(grade - 1)] = box;
        // Grades 1 to 4 fill the first column and 5 to 7 the second: grade 6 goes to row 1, column
        // 1.
        grid->addWidget(box, (grade - 1) % 4, (grade - 1) / 4);
    }
    count_ = new QLabel(this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("出題する学年（語の漢字のうち一番上の学年）"), this));
    layout->addLayout(grid);
    layout->addWidget(count_);
    layout->addWidget(buttons_);
    // Called once here so the count and the OK button match the chosen set before any toggle.
    followChoice();
}

quiz::GradeSet GradeDialog::grades() const {
    quiz::GradeSet grades;
    for (int grade = 1; grade <= text::SecondaryGrade; ++grade)
        grades.set(static_cast<std::size_t>(grade), gradeBox(grade)->isChecked());
    return grades;
}

void GradeDialog::followChoice() {
    const std::size_t words = quiz::rowsOfGrades(table_, grades()).size();
    count_->setText(QStringLiteral("選んだ学年の語: %1語").arg(words));
    // A range of no words would leave nothing to draw.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(words > 0);
}

} // namespace sorivan::windows
