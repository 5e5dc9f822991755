#include "windows/Unit2.h"

#include "files/QuizFile.h"
#include "history/HistoryFile.h"
#include "pages/QuizText.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "quiz/QuizVersions.h"
#include "quiz/SheetStamp.h"
#include "widgets/FileDialog.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PrintDialog.h"
#include "widgets/WindowLayout.h"
#include "windows/PreviewWindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

namespace sorivan::windows {

using sorivan::files::QuizFile;
using sorivan::pages::QuizText;
using sorivan::widgets::FileDialog;
using sorivan::widgets::makeButton;
using sorivan::widgets::MessageBoxes;
using sorivan::widgets::pixelFont;
using sorivan::widgets::runGuarded;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("小テスト"));
    setFont(pixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    setFixedSize(576, 411);
    setSizeGripEnabled(false);
}

void TForm2::buildContent() {
    if (Memo1)
        return;
    // The text view lays out its empty page as it is made, in the font it
    // inherits; made under its own font, it never loads the window's.
    const QFont windowFont = font();
    const QFont memoFont = QuizText::font();
    setFont(memoFont);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFont(memoFont);
    setFont(windowFont);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 32, 549, 301);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A TAB typed into the sheet would shift its columns; Tab moves the focus.
    Memo1->setTabChangesFocus(true);

    Button1 = makeButton(this, "Button1", QStringLiteral("印刷"), {44, 356, 75, 25});
    Button2 = makeButton(this, "Button2", QStringLiteral("保存"), {132, 356, 75, 25});
    Button3 = makeButton(this, "Button3", QStringLiteral("終了"), {452, 356, 75, 25});
    // Midway between "保存" and "終了".
    printPreviewButton =
        makeButton(this, "printPreviewButton", QStringLiteral("プレビュー"), {292, 356, 75, 25});

    SaveDialog1 = new sorivan::widgets::FileDialog(sorivan::widgets::FileDialog::Kind::Save,
                                                   QStringLiteral("SaveDialog1"), this);
    SaveDialog1->setNameFilters({FileDialog::textFilter(), FileDialog::pdfFilter()});
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));

    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, printPreviewButton);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(printPreviewButton, &QPushButton::clicked, this, &TForm2::showPrintPreview);
}

void TForm2::setVisible(bool visible) {
    if (visible)
        buildContent();
    QDialog::setVisible(visible);
}

void TForm2::setQuizText(const std::vector<std::string>& lines, sorivan::quiz::QuizKind kind,
                         std::vector<sorivan::quiz::QuizItem> items) {
    buildContent();
    kind_ = kind;
    items_ = std::move(items);
    // Versions are made only of the quiz the next setMadeQuiz() names.
    made_.reset();
    versionBase_.clear();
    Memo1->setPlainText(QuizText::fromSheet(lines));
    Memo1->document()->setModified(false);
}

QString TForm2::viewText() const {
    return Memo1 ? QuizText::ofDocument(*Memo1->document()) : QString();
}

QString TForm2::memoText() const {
    return QuizText::withCrLf(viewText());
}

int TForm2::ShowModal() {
    buildContent();
    sorivan::widgets::centreOnScreen(*this);
    Memo1->setFocus();
    return exec();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // One stray Esc must not drop a sheet being edited: only "終了" and the
    // title bar's close box close the window.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::Button1Click() {
    runGuarded(this, [this] {
        using sorivan::pages::SheetPages;
        // The text sheet on the printer's own paper, in the view's font.
        const std::vector<sorivan::pages::SheetSource> sheets{{viewText(), kind_, items_}};
        const sorivan::options::SheetOptions text;
        const QFont font = Memo1->font();
        const auto printer = sorivan::widgets::PrintDialog::choose(
            this, [&](QPrinter& p) { return SheetPages::pageCount(p, sheets, text, font); });
        // Cancelling keeps nothing: the quiz is handed out once it is printed.
        if (!printer)
            return;
        SheetPages::print(*printer, sheets, text, font);
        keepHandedOut();
    });
}

void TForm2::Button2Click() {
    runGuarded(this, [this] {
        if (!SaveDialog1->execute())
            return;
        QString path;
        if (SaveDialog1->selectedNameFilter() == FileDialog::pdfFilter()) {
            path = QuizFile::pdfPath(SaveDialog1->fileName());
            sorivan::pages::SheetPdf::save(path, viewText(), Memo1->font());
        } else {
            path = QuizFile::txtPath(SaveDialog1->fileName());
            QuizFile::save(path, memoText());
        }
        // Kept once the file is written, not once the box is closed.
        keepHandedOut();
        MessageBoxes::information(this, QDir::toNativeSeparators(path));
    });
}

void TForm2::Button3Click() {
    close();
}

void TForm2::showPrintPreview() {
    runGuarded(this, [this] {
        PreviewWindow preview({viewText(), kind_, items_, number_}, this);
        // Asked once a preview, as for ふりがな: versions of an edit they
        // cannot carry are made from the quiz as made only if the teacher agrees.
        versionsOfEdited_.reset();
        if (made_)
            preview.versionsOf = [this, &preview](int versions) {
                return versionSheets(versions, &preview);
            };
        preview.handedOut = [this, &preview] { keepHandedOut(preview.versions()); };
        // Asked once a preview: an edited text is made again only if the teacher agrees.
        std::optional<bool> remakeEdited;
        if (remakeQuiz)
            preview.remakeSheet = [this, &preview,
                                   &remakeEdited](const sorivan::options::SheetOptions& options)
                -> std::optional<sorivan::pages::SheetSource> {
                if (Memo1->document()->isModified()) {
                    if (!remakeEdited)
                        remakeEdited = MessageBoxes::confirm(
                            &preview,
                            QStringLiteral("問題用紙は編集されています。ふりがなを付け直すと、"
                                           "編集した内容は失われます。付け直しますか？\n"
                                           "（いいえ: ふりがなは次に作る問題から変わります）"),
                            MessageBoxes::Default::No);
                    if (!*remakeEdited)
                        return std::nullopt;
                }
                sorivan::quiz::MadeQuiz made = remakeQuiz(options);
                setQuizText(made.lines, kind_, made.items);
                if (made_ || !made.rows.empty())
                    setMadeQuiz(std::move(made), request_);
                return sorivan::pages::SheetSource{viewText(), kind_, items_, number_};
            };
        preview.ShowModal();
    });
}

void TForm2::setQuizToKeep(sorivan::history::HistoryFile* history,
                           sorivan::history::QuizToKeep quiz) {
    history_ = history;
    number_ = quiz.number;
    toKeep_ = std::move(quiz);
    kept_.clear();
    versionBase_.clear();
}

void TForm2::setMadeQuiz(sorivan::quiz::MadeQuiz made, const sorivan::quiz::QuizRequest& request) {
    made_ = std::move(made);
    request_ = request;
    versionBase_.clear();
}

std::vector<sorivan::pages::SheetSource> TForm2::versionSheets(int versions, QWidget* asking) {
    if (versions <= 1 || !made_)
        return {{viewText(), kind_, items_, number_}};
    std::vector<sorivan::quiz::MadeQuiz> made;
    versionBase_.clear();
    if (Memo1->document()->isModified()) {
        // The versions are made of the quiz as edited, where they can be.
        if (const auto edited = sorivan::quiz::editedQuiz(*made_, QuizText::lines(viewText()))) {
            made = sorivan::quiz::makeVersions(*edited, request_, versions);
            versionBase_ = edited->order;
        } else {
            if (!versionsOfEdited_)
                versionsOfEdited_ = MessageBoxes::confirm(
                    asking ? asking : this,
                    QStringLiteral("問題用紙は編集されています。版を作ると、"
                                   "編集した内容は失われます。版を作りますか？\n"
                                   "（いいえ: 版を作らず、編集した問題用紙のままにします）"),
                    MessageBoxes::Default::No);
            if (!*versionsOfEdited_)
                return {};
        }
    }
    if (made.empty())
        made = sorivan::quiz::makeVersions(*made_, request_, versions);
    std::vector<sorivan::pages::SheetSource> sheets;
    for (sorivan::quiz::MadeQuiz& version : made) {
        // One number for all versions, on each text sheet's stamp too.
        if (number_)
            sorivan::quiz::numberStamp(version.lines, *number_);
        sorivan::pages::SheetSource sheet(QuizText::fromSheet(version.lines), kind_, version.items,
                                          number_);
        sheet.version = version.version;
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

void TForm2::keepHandedOut(int versions) {
    if (!history_ || !toKeep_)
        return;
    const bool several = versions > 1 && made_;
    const auto orders =
        several ? sorivan::quiz::versionOrders(toKeep_->questions.size(), versions, made_->start)
                : std::vector<std::vector<std::size_t>>{};
    // The questions in the order the versions were made from: as edited.
    std::vector<sorivan::history::Question> base = toKeep_->questions;
    if (several && versionBase_.size() == base.size())
        for (std::size_t i = 0; i < base.size(); ++i)
            base[i] = toKeep_->questions[versionBase_[i]];
    for (int v = 0; v < (several ? versions : 1); ++v) {
        if (kept_.contains(v))
            continue;
        sorivan::history::QuizToKeep quiz = *toKeep_;
        // The versions share the quiz's number, given with the first kept.
        quiz.number = number_;
        if (several) {
            quiz.version = sorivan::quiz::versionLetter(v);
            quiz.questions.clear();
            for (const std::size_t drawn : orders[static_cast<std::size_t>(v)])
                quiz.questions.push_back(base[drawn]);
        }
        try {
            number_ = history_->open().keep(quiz);
            kept_.insert(v);
        } catch (const sorivan::history::HistoryError& fault) {
            MessageBoxes::error(this, QString::fromUtf8(fault.what()));
            return;
        }
    }
}

} // namespace sorivan::windows
