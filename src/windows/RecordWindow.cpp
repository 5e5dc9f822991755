/*
 * A dialog for recording a kept quiz's results: a list of the quizzes in the history, and for the
 * chosen one each question with whether it was missed and how many pupils missed it. Choosing a
 * quiz fills the question list from the history's questions and stored results. Marks then change
 * by clicking the × column, by Space, by typed number ranges with Enter, or through the pupil
 * count box. Each row holds its missed flag as user data in the × column and its count as text,
 * and accept reads both back into Results for history_.record. shown_ and shownVersion_ name the
 * quiz on show, with 0 meaning none.
 */
#include "windows/RecordWindow.h"

#include "history/QuizHistory.h"
#include "quiz/RowList.h"
#include "quiz/SheetFormat.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace sorivan::windows {

using sorivan::history::QuizHistory;
using sorivan::history::Result;

namespace {

// Indices match the order of the headings given to questionList in createControls; every setText
// and data call on a question row relies on that order.
enum QuestionColumn { NumberColumn, MissedColumn, WordColumn, ReadingColumn, PupilsColumn };

// The quiz number and version letter sit on column 0 of each quiz row, so showQuiz reads them back
// without parsing the row's text.
constexpr int NumberRole = Qt::UserRole;
constexpr int VersionRole = Qt::UserRole + 1;

// "12", or "12 A" for a version, as its sheet shows it.
QString numberOf(std::int64_t number, char version) {
    // A version of 0 means no letter: number 12 with 'A' gives "12 A", and with 0 gives "12".
    return version ? QStringLiteral("%1 %2").arg(number).arg(QLatin1Char(version))
                   : QString::number(number);
}

// Builds a flat, single-selection list whose columns size to their contents while the last column
// stretches.
QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& headings) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    return list;
}

// The buddy lets the label's & mnemonic move focus to its control.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Quizzes are listed before connectControls, so filling the list fires no showQuiz; selecting the
// first quiz afterwards does fire it, which fills the questions.
RecordWindow::RecordWindow(QuizHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("RecordWindow"));
    setWindowTitle(QStringLiteral("結果を記録"));
    resize(560, 520);
    createControls();
    layOutControls();
    listQuizzes();
    connectControls();
    if (quizList->topLevelItemCount() > 0)
        quizList->setCurrentItem(quizList->topLevelItem(0));
    quizList->setFocus();
}

void RecordWindow::createControls() {
    quizList =
        makeList(this, "quizList",
                 {QStringLiteral("No."), QStringLiteral("日時"), QStringLiteral("種類"),
                  QStringLiteral("問題数"), QStringLiteral("単語リスト"), QStringLiteral("記録")});
    questionList = makeList(this, "questionList",
                            {QStringLiteral("番号"), QStringLiteral("×"), QStringLiteral("問題"),
                             QStringLiteral("読み"), QStringLiteral("人数")});
    numbersEdit = new QLineEdit(this);
    numbersEdit->setObjectName(QStringLiteral("numbersEdit"));
    numbersEdit->setPlaceholderText(QStringLiteral("例: 3,7-9 と入力して Enter"));
    pupilsBox = new QSpinBox(this);
    pupilsBox->setObjectName(QStringLiteral("pupilsBox"));
    pupilsBox->setRange(0, 999);
    // A count of 0 shows as "—" and means no count is kept.
    pupilsBox->setSpecialValueText(QStringLiteral("—"));
    okCancelButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okCancelButtons->setObjectName(QStringLiteral("okCancelButtons"));
    okCancelButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
}

void RecordWindow::layOutControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor(this, QStringLiteral("小テスト(&Q):"), quizList));
    layout->addWidget(quizList, 2);
    layout->addWidget(
        labelFor(this, QStringLiteral("問題(&W): Space かクリックで × をつけ外し"), questionList));
    layout->addWidget(questionList, 3);
    auto* form = new QFormLayout;
    form->addRow(labelFor(this, QStringLiteral("間違えた問題の番号(&N):"), numbersEdit),
                 numbersEdit);
    form->addRow(labelFor(this, QStringLiteral("間違えた人数(&P):"), pupilsBox), pupilsBox);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons);
}

// Every kept quiz, in the history's order, with its number and version
// letter kept on its row.
void RecordWindow::listQuizzes() {
    for (const sorivan::history::KeptQuiz& quiz : history_.quizzes()) {
        auto* item = new QTreeWidgetItem(
            quizList, {numberOf(quiz.number, quiz.version), QString::fromStdString(quiz.madeAt),
                       QString::fromUtf8(sorivan::quiz::kindLabel(quiz.kind)),
                       QString::number(quiz.questionCount), QString::fromStdString(quiz.listName),
                       quiz.recorded ? QStringLiteral("済") : QString()});
        // The number is stored as qlonglong to keep its 64-bit range; the version is stored as an
        // int, 0 when there is none.
        item->setData(0, NumberRole, QVariant::fromValue<qlonglong>(quiz.number));
        item->setData(0, VersionRole, int(quiz.version));
    }
}

void RecordWindow::connectControls() {
    connect(quizList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        sorivan::widgets::runGuarded(this, [&] { showQuiz(item); });
    });
    connect(questionList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                // Only a click in the × column toggles the mark; a click anywhere else just
                // selects the row.
                if (column == MissedColumn)
                    toggle(item);
            });
    connect(questionList, &QTreeWidget::currentItemChanged, this, &RecordWindow::showPupils);
    // A count above 0 marks the row missed; going back to 0 clears the count text but leaves the ×
    // as it was.
    connect(pupilsBox, &QSpinBox::valueChanged, this, [this](int pupils) {
        QTreeWidgetItem* question = questionList->currentItem();
        if (!question)
            return;
        question->setText(PupilsColumn, pupils > 0 ? QString::number(pupils) : QString());
        if (pupils > 0)
            setMissed(question, true);
    });
    connect(okCancelButtons, &QDialogButtonBox::accepted, this, &RecordWindow::accept);
    connect(okCancelButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    questionList->installEventFilter(this);
    numbersEdit->installEventFilter(this);
}

void RecordWindow::showQuiz(QTreeWidgetItem* item) {
    questionList->clear();
    // A null item, as when the list is cleared, gives 0, which disables OK and leaves the question
    // list empty.
    shown_ = item ? item->data(0, NumberRole).toLongLong() : 0;
    shownVersion_ = item ? static_cast<char>(item->data(0, VersionRole).toInt()) : 0;
    okCancelButtons->button(QDialogButtonBox::Ok)->setEnabled(shown_ != 0);
    // The title names the sheet whose marks are being put in.
    setWindowTitle(shown_
                       ? QStringLiteral("結果を記録 — No. %1").arg(numberOf(shown_, shownVersion_))
                       : QStringLiteral("結果を記録"));
    if (!shown_)
        return;
    const auto questions = history_.questions(shown_, shownVersion_);
    const std::vector<Result> results = history_.results(shown_, shownVersion_);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        auto* row = new QTreeWidgetItem(questionList,
                                        {QString::number(i + 1), QString(),
                                         QString::fromStdString(questions[i].word),
                                         QString::fromStdString(questions[i].reading), QString()});
        // Stored results may be fewer than the questions; any row past them takes a default
        // Result.
        const Result result = i < results.size() ? results[i] : Result{};
        setMissed(row, result.missed);
        if (result.pupils)
            row->setText(PupilsColumn, QString::number(*result.pupils));
    }
    if (questionList->topLevelItemCount() > 0)
        questionList->setCurrentItem(questionList->topLevelItem(0));
}

// Keeps the × text and the flag accept reads in step, and clears the count, which is kept only for
// a missed question; refreshing the box when the row is current keeps it in line with the row.
void RecordWindow::setMissed(QTreeWidgetItem* question, bool missed) {
    question->setText(MissedColumn, missed ? QStringLiteral("×") : QString());
    question->setData(MissedColumn, Qt::UserRole, missed);
    if (!missed)
        question->setText(PupilsColumn, QString());
    if (question == questionList->currentItem())
        showPupils();
}

void RecordWindow::toggle(QTreeWidgetItem* question) {
    setMissed(question, !question->data(MissedColumn, Qt::UserRole).toBool());
}

void RecordWindow::showPupils() {
    QTreeWidgetItem* question = questionList->currentItem();
    // Without the blocker, setValue would fire valueChanged, write the count back into the row and
    // mark it missed.
    const QSignalBlocker quiet(pupilsBox);
    pupilsBox->setEnabled(question != nullptr);
    // An empty count column gives toInt 0, which the box shows as "—".
    pupilsBox->setValue(question ? question->text(PupilsColumn).toInt() : 0);
}

void RecordWindow::markTyped() {
    sorivan::widgets::runGuarded(this, [this] {
        // "1 3 5" as "1,3,5"; spaces beside a comma or a dash are only spaces.
        static const QRegularExpression aroundMarks(QStringLiteral("\\s*([,-])\\s*"));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QString typed = numbersEdit->text()
                                  .trimmed()
                                  .replace(aroundMarks, QStringLiteral("\\1"))
                                  .replace(blanks, QStringLiteral(","));
        if (typed.isEmpty())
            return;
        std::vector<sorivan::quiz::RowBlock> blocks;
        try {
            blocks = sorivan::quiz::parseRowList(typed.toStdString(),
                                                 sorivan::quiz::Numbered::Questions);
        } catch (const std::invalid_argument& wrong) {
            // The parser's message is passed on as a runtime_error together with what was typed,
            // so the teacher can see which entry was refused.
            throw std::runtime_error(
                QStringLiteral("「%1」: %2。3,7-9 のように番号を入力してください")
                    .arg(numbersEdit->text(), QString::fromUtf8(wrong.what()))
                    .toStdString());
        }
        // With 10 questions, "3,8-12" is refused as a whole and nothing is marked, not even 3.
        const int count = questionList->topLevelItemCount();
        // A range past the end is refused as a number past it is, before
        // any is marked.
        for (const auto& block : blocks)
            if (block.last > count)
                throw std::runtime_error(
                    QStringLiteral("問題は %1 番までです").arg(count).toStdString());
        // Numbers are 1-based, so question n is row n - 1.
        for (const auto& block : blocks)
            for (int n = block.first; n <= block.last; ++n)
                setMissed(questionList->topLevelItem(n - 1), true);
        // The text is cleared only after every number is marked; on an error it stays so it can be
        // corrected.
        numbersEdit->clear();
    });
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Returning true consumes the Space, so the tree does not also act on it.
        if (watched == questionList && key->key() == Qt::Key_Space && questionList->currentItem()) {
            toggle(questionList->currentItem());
            return true;
        }
        // Enter marks the numbers typed; it must not close the window as well.
        if (watched == numbersEdit &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            markTyped();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With no quiz shown this does nothing, and the window stays open.
void RecordWindow::accept() {
    if (!shown_)
        return;
    bool stored = false;
    sorivan::widgets::runGuarded(this, [this, &stored] {
        std::vector<Result> results;
        bool anyMissed = false;
        for (int i = 0; i < questionList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = questionList->topLevelItem(i);
            // An empty count column reads as 0 and is stored as no count.
            const int pupils = row->text(PupilsColumn).toInt();
            results.push_back({row->data(MissedColumn, Qt::UserRole).toBool(),
                               pupils > 0 ? std::optional<int>(pupils) : std::nullopt});
            anyMissed = anyMissed || results.back().missed;
        }
        // A stray Enter must not take every missed word off a re-test.
        if (!anyMissed && !sorivan::widgets::MessageBoxes::confirm(
                              this, QStringLiteral("全問正解として記録しますか？"),
                              sorivan::widgets::MessageBoxes::Default::No))
            return;
        // stored is set only after record returns; if record throws, the window stays open with
        // the marks in place.
        history_.record(shown_, results, shownVersion_);
        stored = true;
    });
    if (stored)
        QDialog::accept();
}

} // namespace sorivan::windows
