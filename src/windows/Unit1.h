#pragma once
// The main window: loads a word list, makes quizzes, leaves the program.

#include "history/HistoryFile.h"
#include "quiz/GradeChoice.h"
#include "quiz/QuestionPool.h"
#include "quiz/QuizMaker.h"
#include "quiz/QuizSheet.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <QPoint>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QResizeEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace sorivan::options {
struct SheetOptions;
}

namespace sorivan::readings {
class LazyAnalyser;
}

namespace sorivan::widgets {
class FileDialog;
class SpinEdit;
class WordTableModel;
} // namespace sorivan::widgets

namespace sorivan::windows {

class TForm2;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The quiz window is made here, as this window's child, so the window
    // manager keeps it above this one; it lives as long as this window.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QFrame* Panel1;
    QTableView* StringGrid1;
    QPushButton* Button1; // データ読み込み
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // 読み取り
    QRadioButton* RadioButton2; // 書き取り
    QRadioButton* RadioButton3; // 読み書き: reading questions, then writing ones
    // 読み書き's reading questions; half the questions until the user sets it.
    sorivan::widgets::SpinEdit* SpinEdit2;
    QCheckBox* CheckBox1; // 解答つき
    QLabel* Label1;
    sorivan::widgets::SpinEdit* SpinEdit1;
    QPushButton* Button2; // 問題作成
    QPushButton* Button3; // 終　　了
    sorivan::widgets::FileDialog* OpenDialog1;
    QMenu* PopupMenu1;
    QAction* N1;                   // すべてクリア
    QAction* N2;                   // separator
    QAction* N3;                   // 先頭へジャンプ
    QAction* N4;                   // 最後へジャンプ
    QAction* rangeSeparator;       // separator
    QAction* selectionRangeAction; // 選択した行から出題
    QAction* clearRangeAction;     // 出題範囲を解除
    QAction* sentencesSeparator;   // separator
    QAction* sentencesAction;  // 例文で出題, checkable; enabled while the table has sentences
    QAction* historySeparator; // separator
    QAction* recordResultsAction; // 結果を記録…
    QAction* missedRangeAction;   // 間違えた語を出題範囲に
    QAction* exportMissedAction;  // 間違えた語を書き出す…
    QAction* reviewAction;        // 復習を出題
    QAction* classSeparator;      // separator
    QMenu* classMenu;             // 出題するクラス: なし, or one of the classes
    QAction* classMarksAction;    // クラスの結果を記録…
    QAction* rosterAction;        // 名簿…
    QAction* classResultsAction;  // クラスの成績…
    QAction* randomSeparator;     // separator
    QAction* randomStartAction;   // 乱数を変える…
    QAction* drawByGradeAction;   // 学年で選ぶ…
    QAction* aboutSeparator;
    QAction* aboutAction; // Sorivan について…
    sorivan::widgets::FileDialog* exportDialog;
    TForm2* Form2;

    int DataCount() const { return table_.DataCount(); }
    const sorivan::wordlist::WordTable& table() const { return table_; }
    sorivan::widgets::WordTableModel* gridModel() const { return model_; }
    // The rows the next quizzes draw from; the whole table unless chosen.
    // The grid's model holds them, to dim the rows outside.
    const sorivan::quiz::QuestionPool& pool() const;
    // The data rows with a selected cell, cut to 1..DataCount, ascending.
    std::vector<int> selectedDataRows() const;

    // The import behind Button1Click, without the dialog; throws ImportError.
    sorivan::wordlist::ImportReport importFile(const QString& path);

    // What Button1Click does once the dialog is closed: loads the file (none
    // for an empty path, a cancelled dialog), an import error going to the
    // error box; then the number box's maximum follows DataCount.
    void openWordList(const QString& path);

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void N1Click();
    void N3Click();
    void N4Click();
    void useSelectionAsRange();
    void clearRange();
    void recordResults();
    void useMissedAsRange();
    void exportMissed();
    // 学年で選ぶ…: the range set to the words of the grades chosen.
    void drawByGrade();
    // The version, the licence and the data the program is built from.
    void showAbout();
    // A quiz of the words due for review first, hardest first, then drawn
    // from the range as 問題作成 draws.
    void makeReviewQuiz();
    // Asks where the random sequence goes on from; 0 is where a run starts.
    void chooseRandomStart();
    // The day the review schedule is read on: the local date unless a test
    // sets its own clock.
    std::function<std::chrono::sys_days()> today;
    // Where the next quiz's draws start from.
    std::uint32_t randomState() const { return random_.state(); }

    // The quizzes handed out and their results, opened on first use.
    sorivan::history::HistoryFile& history() { return history_; }
    // The grid's marks read again from the history; a fault leaves them off.
    void refreshWordRecords();
    // The class the next quizzes are given to, kept with them; empty for none.
    const QString& chosenClass() const { return className_; }
    void chooseClass(const QString& className) { className_ = className; }

protected:
    // The menu key and Shift+F10 open the grid's menu at the cell cursor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped on the window loads as if picked in OpenDialog1.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The grid takes the room of a window made larger than laid out.
    void resizeEvent(QResizeEvent* event) override;

private:
    void createGrid();
    void createGroupBox();
    void createDialogsAndMenu();
    void setUpFocusOrder();
    void connectHandlers();
    void showPopupMenu(const QPoint& globalPosition);
    void showPopupMenuAtCell();
    void setPool(const sorivan::quiz::QuestionPool& pool);
    // The number box's most: the pool's size.
    void followPoolSize();
    void createHistoryMenu();
    sorivan::history::QuizToKeep quizToKeep(const sorivan::quiz::MadeQuiz& made,
                                            sorivan::quiz::QuizKind kind);
    void createRandomMenu();
    void createClassMenu();
    void listClassChoices();
    void recordClassMarks();
    void editRosters();
    void showClassResults();
    void makeAndShowQuiz(std::vector<int> first);
    // The kind chosen, and for 読み書き its reading questions; false, told,
    // for a split the questions cannot make.
    bool chooseKind(sorivan::quiz::QuizRequest& request);
    void followSentences();
    // The ruby the options ask for, with the analyser it needs; a missing
    // dictionary is told, and the list's marks stand.
    sorivan::quiz::FuriganaRequest furiganaFor(const sorivan::options::SheetOptions& options);

    sorivan::wordlist::WordTable table_;
    sorivan::quiz::RandomGenerator random_;
    // A start chosen other than 0: each sheet then ends with its own start.
    bool startChosen_ = false;
    bool readingCountSet_ = false; // SpinEdit2 typed in or stepped

    sorivan::widgets::WordTableModel* model_;
    QPoint keptCell_; // column and row of the cell cursor across a reset
    sorivan::history::HistoryFile history_;
    QString listName_;                     // the loaded list's file name, for the history
    QString listPath_;                     // and its path, which no export may write over
    QString className_;                    // the class the quizzes are given to; empty for none
    sorivan::quiz::GradeSet chosenGrades_; // offered again the next time
    std::unique_ptr<sorivan::readings::LazyAnalyser> analyser_; // MeCab loaded when first needed
};

} // namespace sorivan::windows
