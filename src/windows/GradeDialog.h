#pragma once
// 学年で選ぶ…: the school years whose words the next quizzes draw from,
// 1年 to 6年 and 中学, any combination.

#include "quiz/GradeChoice.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDialogButtonBox;
class QLabel;

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::windows {

class GradeDialog : public QDialog {
    Q_OBJECT
public:
    // Each box tells how many words of the table its grade holds.
    GradeDialog(const wordlist::WordTable& table, quiz::GradeSet chosen, QWidget* parent = nullptr);

    quiz::GradeSet grades() const;
    // The box of grade 1–6, or 7 for 中学.
    QCheckBox* gradeBox(int grade) const { return boxes_.at(static_cast<std::size_t>(grade - 1)); }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void followChoice();

    std::array<QCheckBox*, 7> boxes_{};
    QDialogButtonBox* buttons_;
    QLabel* count_;
    const wordlist::WordTable& table_;
};

} // namespace sorivan::windows
