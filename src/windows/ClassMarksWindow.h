#pragma once
// "クラスの結果を記録…": a quiz given to a class, its pupils down and its
// questions across. Keyboard first: a pupil's missed questions typed ("3 5 7",
// "3-5", none) and Enter goes on to the next pupil; A marks the pupil absent
// (欠席); a click on a question's cell turns its × on or off. Each pupil's row
// is kept the moment it is entered, so closing or a crash loses nothing.

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace sorivan::history {
class QuizHistory;
}

namespace sorivan::windows {

class ClassMarksWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the quizzes given to a class from history; throws HistoryError.
    explicit ClassMarksWindow(sorivan::history::QuizHistory& history, QWidget* parent = nullptr);

    QComboBox* quizBox = nullptr;     // the quizzes given to a class, newest first
    QTableWidget* markGrid = nullptr; // 番号, 氏名, 間違えた問題, then 1 … N
    QLabel* statusLabel = nullptr;    // what was kept last, or what could not be read

    static constexpr int NumberColumn = 0;
    static constexpr int NameColumn = 1;
    static constexpr int EntryColumn = 2;
    static constexpr int FirstQuestionColumn = 3;

    // The quiz shown; 0 for none.
    std::int64_t shownQuiz() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void listQuizzes();
    void showQuiz(int index);
    void entryChanged(QTableWidgetItem* item);
    void cellClicked(int row, int column);
    void markAbsent(int row);
    void keep(int row, bool absent, const std::vector<int>& missed);
    void showMarks(int row, bool absent, const std::vector<int>& missed);
    void goToNextPupil(int row);

    sorivan::history::QuizHistory& history_;
    std::int64_t shown_ = 0;
    int questions_ = 0;
    bool filling_ = false; // the grid being filled, not edited
};

} // namespace sorivan::windows
