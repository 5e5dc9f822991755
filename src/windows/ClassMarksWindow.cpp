/*
 * Records a class's per-pupil results for one kept quiz. listQuizzes fills the combo with class
 * quizzes keyed by quiz number. showQuiz rebuilds the grid from the class roster and the results
 * already stored. Typed entries arrive through itemChanged, question-cell clicks through
 * cellClicked, and the A and Space keys through eventFilter; all of them end in keep. keep writes
 * the pupil's result to history at once and then redraws the row. The filling_ flag makes
 * entryChanged ignore the itemChanged signals that the code's own cell writes emit.
 */
#include "windows/ClassMarksWindow.h"

#include "history/QuizHistory.h"
#include "quiz/PupilMarks.h"
#include "quiz/SheetFormat.h"
#include "widgets/HandlerGuard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace sorivan::windows {

using sorivan::history::PupilResult;
using sorivan::history::QuizHistory;
using sorivan::widgets::runGuarded;

namespace {

// The pupil's number is stored on the number cell under this role and read back by keep.
constexpr int PupilRole = Qt::UserRole;
const QString Absent = QStringLiteral("欠席");
const QString Cross = QStringLiteral("×");

// Example: missed {3, 5, 7} shows "3 5 7"; none shows "なし"; absent shows 欠席 whatever missed holds.
QString entryText(bool absent, const std::vector<int>& missed) {
    if (absent)
        return Absent;
    if (missed.empty())
        return QStringLiteral("なし");
    QStringList numbers;
    for (const int n : missed)
        numbers << QString::number(n);
    return numbers.join(u' ');
}

// These items lack ItemIsEditable, so only the entry column can be edited.
QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

ClassMarksWindow::ClassMarksWindow(QuizHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("ClassMarksWindow"));
    setWindowTitle(QStringLiteral("クラスの結果を記録"));
    resize(760, 560);
    // The controls must exist first, because listQuizzes may write statusLabel.
    createControls();
    listQuizzes();
    // Connected only after listQuizzes: its first addItem already moves the current index, and
    // that change must not reach showQuiz before the explicit call below.
    connect(quizBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { runGuarded(this, [this, index] { showQuiz(index); }); });
    connect(markGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        runGuarded(this, [this, item] { entryChanged(item); });
    });
    connect(markGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        runGuarded(this, [this, row, column] { cellClicked(row, column); });
    });
    // With no quizzes the index is -1, so the grid stays empty.
    showQuiz(quizBox->currentIndex());
    markGrid->setFocus();
}

void ClassMarksWindow::createControls() {
    quizBox = new QComboBox(this);
    quizBox->setObjectName(QStringLiteral("quizBox"));
    markGrid = new QTableWidget(this);
    markGrid->setObjectName(QStringLiteral("markGrid"));
    markGrid->verticalHeader()->hide();
    markGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    markGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::DoubleClicked);
    // The window sees the grid's key presses first, for A and Space.
    markGrid->installEventFilter(this);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    auto* help =
        new QLabel(QStringLiteral("間違えた問題の番号（例: 3 5 7、3-5、なし）を入れて Enter。"
                                  "A で欠席。問題の欄のクリックで × を付け外し。"
                                  "入れたところから記録されます。"),
                   this);
    help->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("小テスト(&Q):"), quizBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(help);
    layout->addWidget(markGrid, 1);
    layout->addWidget(statusLabel);
    layout->addWidget(buttons);
}

void ClassMarksWindow::listQuizzes() {
    for (const sorivan::history::KeptQuiz& quiz : history_.quizzes()) {
        // Quizzes not given to a class are not listed.
        if (quiz.className.empty())
            continue;
        // A nonzero version character is appended after a space.
        const QString number =
            QString::number(quiz.number) +
            (quiz.version ? QStringLiteral(" ") + QChar(quiz.version) : QString());
        quizBox->addItem(QStringLiteral("No. %1　%2　%3　%4 問　%5")
                             .arg(number, QString::fromStdString(quiz.madeAt),
                                  QString::fromUtf8(quiz::kindLabel(quiz.kind)))
                             .arg(quiz.questionCount)
                             .arg(QString::fromStdString(quiz.className)),
                         QVariant::fromValue<qint64>(quiz.number));
    }
    // The message appears only when no class quiz is listed.
    if (quizBox->count() == 0)
        statusLabel->setText(QStringLiteral("クラスに出した小テストはまだありません。"));
}

void ClassMarksWindow::showQuiz(int index) {
    // Set for the whole rebuild, because setItem and setText emit itemChanged.
    filling_ = true;
    markGrid->clear();
    markGrid->setRowCount(0);
    // Index -1 gives 0, which means no quiz; the grid stays cleared.
    shown_ = index >= 0 ? quizBox->itemData(index).toLongLong() : 0;
    const std::optional<sorivan::history::KeptQuiz> quiz =
        shown_ ? history_.quiz(shown_) : std::nullopt;
    if (!quiz) {
        filling_ = false;
        return;
    }
    questions_ = quiz->questionCount;
    QStringList headings = {QStringLiteral("番号"), QStringLiteral("氏名"),
                            QStringLiteral("間違えた問題")};
    for (int q = 1; q <= questions_; ++q)
        headings << QString::number(q);
    // Three fixed columns, then one per question.
    markGrid->setColumnCount(FirstQuestionColumn + questions_);
    markGrid->setHorizontalHeaderLabels(headings);
    const std::vector<PupilResult> marks = history_.pupilResults(shown_);
    int row = 0;
    for (const sorivan::history::Pupil& pupil : history_.roster(quiz->className)) {
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const PupilResult& r) {
            return r.pupil == pupil.number;
        });
        // A pupil who has left appears only if a result for them is already stored.
        if (pupil.left && mark == marks.end())
            continue;
        markGrid->insertRow(row);
        auto* number = fixedItem(QString::number(pupil.number));
        number->setData(PupilRole, pupil.number);
        markGrid->setItem(row, NumberColumn, number);
        markGrid->setItem(row, NameColumn, fixedItem(QString::fromStdString(pupil.name)));
        markGrid->setItem(row, EntryColumn, new QTableWidgetItem);
        for (int q = 0; q < questions_; ++q)
            markGrid->setItem(row, FirstQuestionColumn + q, fixedItem(QString()));
        if (mark != marks.end())
            showMarks(row, mark->absent, mark->missed);
        ++row;
    }
    markGrid->resizeColumnsToContents();
    // The entry column is at least 120 pixels wide, even when its contents are narrower.
    markGrid->setColumnWidth(EntryColumn, std::max(markGrid->columnWidth(EntryColumn), 120));
    if (markGrid->rowCount() > 0)
        markGrid->setCurrentCell(0, EntryColumn);
    filling_ = false;
}

void ClassMarksWindow::showMarks(int row, bool absent, const std::vector<int>& missed) {
    // The old flag is restored rather than cleared, because showQuiz calls this while filling_ is
    // already true.
    const bool was = filling_;
    filling_ = true;
    markGrid->item(row, EntryColumn)->setText(entryText(absent, missed));
    for (int q = 1; q <= questions_; ++q) {
        QTableWidgetItem* cell = markGrid->item(row, FirstQuestionColumn + q - 1);
        // An absent pupil shows no crosses, even if missed holds numbers.
        const bool crossed = !absent && std::find(missed.begin(), missed.end(), q) != missed.end();
        cell->setText(crossed ? Cross : QString());
        // Absent rows take the window colour and present rows the base colour, so absences stand
        // out.
        cell->setBackground(absent ? palette().window() : palette().base());
    }
    filling_ = was;
}

void ClassMarksWindow::keep(int row, bool absent, const std::vector<int>& missed) {
    const int pupil = markGrid->item(row, NumberColumn)->data(PupilRole).toInt();
    // History is written before the row is redrawn, so if recording throws, the crosses and the
    // status line keep their old state.
    history_.recordPupil(shown_, {pupil, absent, missed});
    showMarks(row, absent, missed);
    statusLabel->setText(
        QStringLiteral("出席番号 %1 を記録しました: %2")
            .arg(pupil)
            .arg(absent ? Absent
                        : QStringLiteral("%1 問中 %2 問 ×").arg(questions_).arg(missed.size())));
}

void ClassMarksWindow::entryChanged(QTableWidgetItem* item) {
    // Ignores the window's own writes and any column but the entry column.
    if (filling_ || item->column() != EntryColumn)
        return;
    const int row = item->row();
    try {
        // Text that fails to parse raises invalid_argument. The status line then names the pupil
        // and the reason, nothing is kept, and the current cell stays put.
        const quiz::PupilMarks marks =
            quiz::parsePupilMarks(item->text().trimmed().toStdString(), questions_);
        keep(row, marks.absent, marks.missed);
        goToNextPupil(row);
    } catch (const std::invalid_argument& why) {
        statusLabel->setText(
            QStringLiteral("出席番号 %1: %2")
                .arg(markGrid->item(row, NumberColumn)->text(), QString::fromUtf8(why.what())));
    }
}

// On the last row the current cell stays where it is.
void ClassMarksWindow::goToNextPupil(int row) {
    if (row + 1 < markGrid->rowCount())
        // After the editor that committed has closed.
        QTimer::singleShot(0, this,
                           [this, row] { markGrid->setCurrentCell(row + 1, EntryColumn); });
}

void ClassMarksWindow::cellClicked(int row, int column) {
    if (column < FirstQuestionColumn)
        return;
    // Example: column 5 is question 3.
    const int question = column - FirstQuestionColumn + 1;
    std::vector<int> missed;
    for (int q = 1; q <= questions_; ++q) {
        const bool crossed = markGrid->item(row, FirstQuestionColumn + q - 1)->text() == Cross;
        // Only the clicked question flips. With crosses on 2 and 3, clicking 3 keeps {2}, and
        // clicking 4 keeps {2, 3, 4}.
        if (crossed != (q == question))
            missed.push_back(q);
    }
    // A click always records the pupil as present. On an absent row, which shows no crosses, the
    // result holds just the clicked question.
    keep(row, false, missed);
}

void ClassMarksWindow::markAbsent(int row) {
    keep(row, true, {});
    goToNextPupil(row);
}

bool ClassMarksWindow::eventFilter(QObject* watched, QEvent* event) {
    // An open editor takes the keys itself: these reach the grid only between edits.
    if (watched == markGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = markGrid->currentRow();
        // Only A with no modifier marks the pupil absent; other keys fall through to the grid.
        if (row >= 0 && key->key() == Qt::Key_A && key->modifiers() == Qt::NoModifier) {
            runGuarded(this, [this, row] { markAbsent(row); });
            return true;
        }
        if (row >= 0 && markGrid->currentColumn() >= FirstQuestionColumn &&
            key->key() == Qt::Key_Space) {
            // The column is read when the lambda runs, not when the filter matched.
            runGuarded(this, [this, row] { cellClicked(row, markGrid->currentColumn()); });
            return true;
        }
    }
    // All other events get the dialog's default filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace sorivan::windows
