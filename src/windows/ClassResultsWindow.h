#pragma once
// "クラスの成績…": one class at a glance. Each pupil's score on each quiz,
// each word's miss rate hardest first, and a chart of the class's average
// over its quizzes, drawn by a module loaded when the chart is first shown.

#include "windows/ScoreChartLoader.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace sorivan::history {
class QuizHistory;
}

namespace sorivan::windows {

class ClassResultsWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the classes from history; throws HistoryError. The chart module
    // is looked for in chartFolders.
    explicit ClassResultsWindow(const sorivan::history::QuizHistory& history,
                                QWidget* parent = nullptr,
                                QStringList chartFolders = ScoreChartLoader::defaultFolders());

    static constexpr int ScoresPage = 0;
    static constexpr int MissesPage = 1;
    static constexpr int ChartPage = 2;
    static constexpr int FirstQuizColumn = 2; // after 番号 and 氏名

    QComboBox* classBox = nullptr;
    QTabWidget* pages = nullptr;
    QTableWidget* scoreGrid = nullptr; // a pupil a row, a quiz a column
    QTableWidget* missGrid = nullptr;  // 語, 読み, 出題, 誤答, 誤答率
    QLabel* chartNote = nullptr;       // why there is no chart, when there is none
    QLabel* statusLabel = nullptr;

    // The chart shown now; null before it is first shown or without its module.
    QWidget* chart() const { return chart_; }

private:
    void createControls();
    void showClass();
    void showChart();

    const sorivan::history::QuizHistory& history_;
    ScoreChartLoader loader_;
    QVBoxLayout* chartLayout_ = nullptr;
    QWidget* chart_ = nullptr;
    ScoreChart chartData_;
    bool chartShown_ = false; // the chart drawn is the class's now
};

} // namespace sorivan::windows
