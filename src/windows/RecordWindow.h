#pragma once
// "結果を記録…": the kept quizzes, newest first; the chosen quiz's questions,
// each marked missed (×) by click, Space or its number typed, with how many
// pupils missed it when counted. OK stores the marks, replacing any before;
// with none marked it first asks whether all were right, いいえ the default.

#include <QDialog>
#include <cstdint>

class QDialogButtonBox;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace sorivan::history {
class QuizHistory;
}

namespace sorivan::windows {

class RecordWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the quizzes from history; throws HistoryError.
    explicit RecordWindow(sorivan::history::QuizHistory& history, QWidget* parent = nullptr);

    QTreeWidget* quizList = nullptr;     // No., 日時, 種類, 問題数, 単語リスト, 記録
    QTreeWidget* questionList = nullptr; // 番号, ×, 問題, 読み, 人数
    QLineEdit* numbersEdit = nullptr;    // question numbers typed, "3,7-9"
    QSpinBox* pupilsBox = nullptr;       // pupils who missed the current question
    QDialogButtonBox* okCancelButtons = nullptr;

    // The quiz whose questions are shown; 0 for none.
    std::int64_t shownQuiz() const { return shown_; }
    // Its version letter; 0 for a quiz alone.
    char shownVersion() const { return shownVersion_; }

    // Stores the marks, then closes; a fault is the error box and the window stays.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void layOutControls();
    void listQuizzes();
    void connectControls();
    void showQuiz(QTreeWidgetItem* item);
    void toggle(QTreeWidgetItem* question);
    void setMissed(QTreeWidgetItem* question, bool missed);
    void markTyped();
    void showPupils();

    sorivan::history::QuizHistory& history_;
    std::int64_t shown_ = 0;
    char shownVersion_ = 0;
};

} // namespace sorivan::windows
