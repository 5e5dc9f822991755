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

namespace sorivan::widgets {
class FileDialog;
}

namespace sorivan::history {
class HistoryFile;
}

namespace sorivan::pages {
struct SheetSource;
}

namespace sorivan::windows {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Makes the empty window only; what it holds is built on first use (a
    // quiz set or the window shown), so start-up does not pay for it.
    explicit TForm2(QWidget* parent = nullptr);

    // Null until the window's content is built.
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;            // 印刷
    QPushButton* Button2 = nullptr;            // 保存
    QPushButton* Button3 = nullptr;            // 終了
    QPushButton* printPreviewButton = nullptr; // プレビュー
    sorivan::widgets::FileDialog* SaveDialog1 = nullptr;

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
    void showPrintPreview();

    void setVisible(bool visible) override;

    // The quiz shown made again from its rows for the preview's options
    // (another ふりがな); set by the main window with each quiz.
    std::function<sorivan::quiz::MadeQuiz(const sorivan::options::SheetOptions&)> remakeQuiz;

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
    // each with the quiz's number, made from the text as edited. An edit
    // they cannot carry asks first (in a box over asking); declined, there
    // are no sheets.
    std::vector<sorivan::pages::SheetSource> versionSheets(int versions, QWidget* asking = nullptr);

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
    // For each place of the quiz the versions were made from, the made
    // question it asks: the edited order; empty for the order as made.
    std::vector<std::size_t> versionBase_;
    // The teacher's answer, once a preview, to versions of an edit they cannot carry.
    std::optional<bool> versionsOfEdited_;
};

} // namespace sorivan::windows
