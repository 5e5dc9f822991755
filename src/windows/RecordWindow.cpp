#include "windows/RecordWindow.h"

#include "history/QuizHistory.h"
#include "quiz/RowList.h"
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

using sorivan::history::QuizHistory;
using sorivan::history::Result;

namespace {

enum QuestionColumn { NumberColumn, MissedColumn, WordColumn, ReadingColumn, PupilsColumn };

constexpr int NumberRole = Qt::UserRole;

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

QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

RecordWindow::RecordWindow(QuizHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("RecordWindow"));
    setWindowTitle(QStringLiteral("結果を記録"));
    resize(560, 520);

    QuizList =
        makeList(this, "QuizList",
                 {QStringLiteral("No."), QStringLiteral("日時"), QStringLiteral("種類"),
                  QStringLiteral("問題数"), QStringLiteral("単語リスト"), QStringLiteral("記録")});
    QuestionList = makeList(this, "QuestionList",
                            {QStringLiteral("番号"), QStringLiteral("×"), QStringLiteral("問題"),
                             QStringLiteral("読み"), QStringLiteral("人数")});
    NumbersEdit = new QLineEdit(this);
    NumbersEdit->setObjectName(QStringLiteral("NumbersEdit"));
    NumbersEdit->setPlaceholderText(QStringLiteral("例: 3,7-9 と入力して Enter"));
    PupilsBox = new QSpinBox(this);
    PupilsBox->setObjectName(QStringLiteral("PupilsBox"));
    PupilsBox->setRange(0, 999);
    PupilsBox->setSpecialValueText(QStringLiteral("—"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor(this, QStringLiteral("小テスト(&Q):"), QuizList));
    layout->addWidget(QuizList, 2);
    layout->addWidget(
        labelFor(this, QStringLiteral("問題(&W): Space かクリックで × をつけ外し"), QuestionList));
    layout->addWidget(QuestionList, 3);
    auto* form = new QFormLayout;
    form->addRow(labelFor(this, QStringLiteral("間違えた問題の番号(&N):"), NumbersEdit),
                 NumbersEdit);
    form->addRow(labelFor(this, QStringLiteral("間違えた人数(&P):"), PupilsBox), PupilsBox);
    layout->addLayout(form);
    layout->addWidget(Buttons);

    for (const sorivan::history::KeptQuiz& quiz : history_.quizzes()) {
        auto* item = new QTreeWidgetItem(
            QuizList, {QString::number(quiz.number), QString::fromStdString(quiz.madeAt),
                       quiz.kind == sorivan::history::Kind::Writing ? QStringLiteral("書き取り")
                                                                    : QStringLiteral("読み取り"),
                       QString::number(quiz.questionCount), QString::fromStdString(quiz.listName),
                       quiz.recorded ? QStringLiteral("済") : QString()});
        item->setData(0, NumberRole, QVariant::fromValue<qlonglong>(quiz.number));
    }

    connect(QuizList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        sorivan::platform::runGuarded(this, [&] { showQuiz(item); });
    });
    connect(QuestionList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                if (column == MissedColumn)
                    toggle(item);
            });
    connect(QuestionList, &QTreeWidget::currentItemChanged, this, &RecordWindow::showPupils);
    connect(PupilsBox, &QSpinBox::valueChanged, this, [this](int pupils) {
        QTreeWidgetItem* question = QuestionList->currentItem();
        if (!question)
            return;
        question->setText(PupilsColumn, pupils > 0 ? QString::number(pupils) : QString());
        if (pupils > 0)
            setMissed(question, true);
    });
    connect(Buttons, &QDialogButtonBox::accepted, this, &RecordWindow::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QuestionList->installEventFilter(this);
    NumbersEdit->installEventFilter(this);

    if (QuizList->topLevelItemCount() > 0)
        QuizList->setCurrentItem(QuizList->topLevelItem(0));
    QuizList->setFocus();
}

void RecordWindow::showQuiz(QTreeWidgetItem* item) {
    QuestionList->clear();
    shown_ = item ? item->data(0, NumberRole).toLongLong() : 0;
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(shown_ != 0);
    if (!shown_)
        return;
    const auto questions = history_.questions(shown_);
    const std::vector<Result> results = history_.results(shown_);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        auto* row = new QTreeWidgetItem(QuestionList,
                                        {QString::number(i + 1), QString(),
                                         QString::fromStdString(questions[i].word),
                                         QString::fromStdString(questions[i].reading), QString()});
        const Result result = i < results.size() ? results[i] : Result{};
        setMissed(row, result.missed);
        if (result.pupils)
            row->setText(PupilsColumn, QString::number(*result.pupils));
    }
    if (QuestionList->topLevelItemCount() > 0)
        QuestionList->setCurrentItem(QuestionList->topLevelItem(0));
}

void RecordWindow::setMissed(QTreeWidgetItem* question, bool missed) {
    question->setText(MissedColumn, missed ? QStringLiteral("×") : QString());
    question->setData(MissedColumn, Qt::UserRole, missed);
    if (!missed)
        question->setText(PupilsColumn, QString());
    if (question == QuestionList->currentItem())
        showPupils();
}

void RecordWindow::toggle(QTreeWidgetItem* question) {
    setMissed(question, !question->data(MissedColumn, Qt::UserRole).toBool());
}

void RecordWindow::showPupils() {
    QTreeWidgetItem* question = QuestionList->currentItem();
    const QSignalBlocker quiet(PupilsBox);
    PupilsBox->setEnabled(question != nullptr);
    PupilsBox->setValue(question ? question->text(PupilsColumn).toInt() : 0);
}

void RecordWindow::markTyped() {
    sorivan::platform::runGuarded(this, [this] {
        // "1 3 5" as "1,3,5"; spaces beside a comma or a dash are only spaces.
        static const QRegularExpression aroundMarks(QStringLiteral("\\s*([,-])\\s*"));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QString typed = NumbersEdit->text()
                                  .trimmed()
                                  .replace(aroundMarks, QStringLiteral("\\1"))
                                  .replace(blanks, QStringLiteral(","));
        if (typed.isEmpty())
            return;
        std::vector<sorivan::quiz::RowBlock> blocks;
        try {
            blocks = sorivan::quiz::parseRowList(typed.toStdString());
        } catch (const std::invalid_argument& wrong) {
            throw std::runtime_error(
                QStringLiteral("「%1」: %2。3,7-9 のように番号を入力してください")
                    .arg(NumbersEdit->text(), QString::fromUtf8(wrong.what()))
                    .toStdString());
        }
        const int count = QuestionList->topLevelItemCount();
        // A range past the end is refused as a number past it is, before
        // any is marked.
        for (const auto& block : blocks)
            if (block.last > count)
                throw std::runtime_error(
                    QStringLiteral("問題は %1 番までです").arg(count).toStdString());
        for (const auto& block : blocks)
            for (int n = block.first; n <= block.last; ++n)
                setMissed(QuestionList->topLevelItem(n - 1), true);
        NumbersEdit->clear();
    });
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (watched == QuestionList && key->key() == Qt::Key_Space && QuestionList->currentItem()) {
            toggle(QuestionList->currentItem());
            return true;
        }
        // Enter marks the numbers typed; it must not close the window as well.
        if (watched == NumbersEdit &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            markTyped();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::accept() {
    if (!shown_)
        return;
    bool stored = false;
    sorivan::platform::runGuarded(this, [this, &stored] {
        std::vector<Result> results;
        bool anyMissed = false;
        for (int i = 0; i < QuestionList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = QuestionList->topLevelItem(i);
            const int pupils = row->text(PupilsColumn).toInt();
            results.push_back({row->data(MissedColumn, Qt::UserRole).toBool(),
                               pupils > 0 ? std::optional<int>(pupils) : std::nullopt});
            anyMissed = anyMissed || results.back().missed;
        }
        // A stray Enter must not take every missed word off a re-test.
        if (!anyMissed && !sorivan::platform::MessageBoxes::confirm(
                              this, QStringLiteral("全問正解として記録しますか？"),
                              sorivan::platform::MessageBoxes::Default::No))
            return;
        history_.record(shown_, results);
        stored = true;
    });
    if (stored)
        QDialog::accept();
}
