#pragma once
// The quiz window: shows the quiz sheet for editing, prints and saves it.

#include "history/QuizHistory.h"
#include "options/SheetOptions.h"
#include "quiz/QuizMaker.h"
#include "quiz/QuizSheet.h"

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace sorivan::platform {
class FileDialog;
}

namespace sorivan::history {
class HistoryFile;
}

namespace sorivan::output {
struct SheetSource;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Makes the empty window only; what it holds is built on first use (a
    // quiz set or the window shown), so start-up does not pay for it.
    explicit TForm2(QWidget* parent = nullptr);

    // Null until the window's content is built.
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr; // 印刷
    QPushButton* Button2 = nullptr; // 保存
    QPushButton* Button3 = nullptr; // 終了
    QPushButton* Button4 = nullptr; // プレビュー
    sorivan::platform::FileDialog* SaveDialog1 = nullptr;

    // The save dialog's two filters; the text one is chosen at first.
    static QString textFilter();
    static QString pdfFilter();

    // Replaces the whole text with the sheet's CP932 lines, each followed by
    // a line end, so a fresh sheet ends with an empty last line. The kind
    // and the questions the sheet was made from are kept for the preview's
    // vertical sheet.
    void setQuizText(const std::vector<std::string>& lines,
                     sorivan::quiz::QuizKind kind = sorivan::quiz::QuizKind::Reading,
                     std::vector<sorivan::quiz::QuizItem> items = {});

    // The text as the view holds it, lines joined by CR LF.
    QString memoText() const;

    // Centres the window on its screen and runs it modally.
    int ShowModal();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    void setVisible(bool visible) override;

    // The quiz shown made again from its rows for the preview's options
    // (another ふりがな); set by the main window with each quiz.
    std::function<sorivan::quiz::MadeQuiz(const sorivan::output::SheetOptions&)> remakeQuiz;

    // The quiz shown, kept in the history on its first print or save.
    void setQuizToKeep(sorivan::history::HistoryFile* history, sorivan::history::QuizToKeep quiz);
    // The quiz's number, when one was given.
    std::optional<std::int64_t> quizNumber() const { return number_; }
    // After a print or a save: keeps the quiz unless kept already; with
    // versions, each version as a quiz of its own. A fault of the history is
    // a box of its own; what was printed or saved stands.
    void keepHandedOut(int versions = 1);

    // The quiz as made, from which the preview makes its versions.
    void setMadeQuiz(sorivan::quiz::MadeQuiz made, const sorivan::quiz::QuizRequest& request);
    // The quiz's sheets in that many versions (1: the view's sheet alone),
    // each with its number, given on first use so that the preview shows it.
    std::vector<sorivan::output::SheetSource> versionSheets(int versions);
    // The number version index v was given; none when none was.
    std::optional<std::int64_t> versionNumber(int v) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildContent();
    QString viewText() const;

    sorivan::quiz::QuizKind kind_ = sorivan::quiz::QuizKind::Reading;
    std::vector<sorivan::quiz::QuizItem> items_;
    sorivan::history::HistoryFile* history_ = nullptr;
    std::optional<sorivan::history::QuizToKeep> toKeep_;
    std::optional<std::int64_t> number_;
    // Which versions, by index, are kept already; the first is the quiz itself.
    std::set<int> kept_;
    std::optional<sorivan::quiz::MadeQuiz> made_;
    sorivan::quiz::QuizRequest request_;
    std::map<int, std::optional<std::int64_t>> versionNumbers_; // from the second version on
};
