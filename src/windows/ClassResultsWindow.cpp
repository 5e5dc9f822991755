/*
 * Shows one class's results from the quiz history in three tabs: a grid of each pupil's score on
 * each quiz, a grid of miss counts and rates by word, and a chart of the class's average correct
 * answers per quiz. Choosing a class calls showClass, which clears the old class, rebuilds both
 * grids from tallyOf and wordMissesOf, and stores the chart's points and title in chartData_
 * without drawing them. showChart builds the chart through loader_ only while the chart tab is
 * current. chartShown_ keeps it from being rebuilt until showClass sets the flag false again.
 */
#include "windows/ClassResultsWindow.h"

#include "history/ClassTally.h"
#include "history/QuizHistory.h"
#include "widgets/HandlerGuard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sorivan::windows {

using sorivan::history::ClassTally;
using sorivan::history::QuizHistory;
using sorivan::history::TallyQuiz;
using sorivan::history::TallyScore;
using sorivan::history::WordMisses;
using sorivan::widgets::runGuarded;

namespace {

// The items are enabled and selectable but lack Qt::ItemIsEditable, so a cell cannot be changed in
// place; vertical centring is added to whatever horizontal alignment is asked for.
QTableWidgetItem* fixedItem(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// The table starts with no rows and one column per header; showClass adds the rows and, in
// scoreGrid, the quiz columns.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* made = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setHorizontalHeaderLabels(headers);
    made->verticalHeader()->hide();
    made->setEditTriggers(QAbstractItemView::NoEditTriggers);
    made->setSelectionBehavior(QAbstractItemView::SelectRows);
    return made;
}

// Number 3 with version 'B' gives "No. 3 B"; a version of zero adds nothing, giving "No. 3".
QString quizLabel(const TallyQuiz& quiz) {
    return QStringLiteral("No. %1").arg(quiz.number) +
           (quiz.version ? QStringLiteral(" %1").arg(QLatin1Char(quiz.version)) : QString());
}

// NotRecorded falls through to the empty string after the switch, leaving the cell blank.
QString scoreText(const TallyScore& score) {
    switch (score.state) {
    case TallyScore::State::Absent:
        return QStringLiteral("欠席");
    case TallyScore::State::Scored:
        return QString::number(score.right);
    case TallyScore::State::NotRecorded:
        break;
    }
    return {};
}

} // namespace

// The class box is filled before its signal is connected, so adding the items calls no handler;
// the showClass at the end shows the first class listed, or the message for none.
ClassResultsWindow::ClassResultsWindow(const QuizHistory& history, QWidget* parent,
                                       QStringList chartFolders)
    : QDialog(parent), history_(history), loader_(std::move(chartFolders)) {
    setObjectName(QStringLiteral("ClassResultsWindow"));
    setWindowTitle(QStringLiteral("クラスの成績"));
    resize(760, 560);
    createControls();
    for (const sorivan::history::ClassSummary& summary : history_.classes())
        classBox->addItem(QString::fromStdString(summary.name));
    connect(classBox, &QComboBox::currentTextChanged, this,
            [this] { runGuarded(this, [this] { showClass(); }); });
    // Only a switch to the chart tab asks for the chart; showChart returns at once when the
    // current class's chart is already drawn.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ChartPage)
            runGuarded(this, [this] { showChart(); });
    });
    showClass();
}

void ClassResultsWindow::createControls() {
    classBox = new QComboBox(this);
    classBox->setObjectName(QStringLiteral("classBox"));
    classBox->setMinimumContentsLength(12);
    scoreGrid = grid(this, "scoreGrid", {QStringLiteral("番号"), QStringLiteral("氏名")});
    missGrid = grid(this, "missGrid",
                    {QStringLiteral("語"), QStringLiteral("読み"), QStringLiteral("出題"),
                     QStringLiteral("誤答"), QStringLiteral("誤答率")});
    missGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* chartPage = new QWidget(this);
    // chartNote sits at the top of the chart page, and showChart adds each new chart below it,
    // parented to that page.
    chartLayout_ = new QVBoxLayout(chartPage);
    chartNote = new QLabel(chartPage);
    chartNote->setObjectName(QStringLiteral("chartNote"));
    chartNote->setWordWrap(true);
    chartNote->hide();
    chartLayout_->addWidget(chartNote);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Each tab is inserted at its own constant, 0, 1 and 2 in turn, so pages->currentIndex() can
    // be compared with ChartPage.
    pages->insertTab(ScoresPage, scoreGrid, QStringLiteral("成績表"));
    pages->insertTab(MissesPage, missGrid, QStringLiteral("語ごとの誤答率"));
    pages->insertTab(ChartPage, chartPage, QStringLiteral("平均正答率のグラフ"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    auto* classLabel = new QLabel(QStringLiteral("クラス(&C):"), this);
    classLabel->setBuddy(classBox);
    top->addWidget(classLabel);
    top->addWidget(classBox);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    layout->addWidget(statusLabel);
    layout->addWidget(buttons);
}

// The previous class is cleared first: scoreGrid goes back to its two fixed columns, missGrid to
// no rows, and chartShown_ to false so the next showChart redraws. With no class named, only the
// status and the chart page change.
void ClassResultsWindow::showClass() {
    const std::string name = classBox->currentText().toStdString();
    scoreGrid->setRowCount(0);
    scoreGrid->setColumnCount(FirstQuizColumn);
    missGrid->setRowCount(0);
    chartData_ = {};
    chartShown_ = false;
    if (name.empty()) {
        statusLabel->setText(
            QStringLiteral("クラスがありません。名簿… でクラスを作ってください。"));
        if (pages->currentIndex() == ChartPage)
            showChart();
        return;
    }
    const ClassTally tally = sorivan::history::tallyOf(history_, name);
    // averages has one entry per quiz in the order of tally.quizzes, so a chart point and a grid
    // column share the index q; tally.scores is indexed [pupil][quiz] in the same orders.
    const auto averages = sorivan::history::averageRight(tally);
    scoreGrid->setColumnCount(FirstQuizColumn + static_cast<int>(tally.quizzes.size()));
    for (std::size_t q = 0; q < tally.quizzes.size(); ++q) {
        const TallyQuiz& quiz = tally.quizzes[q];
        // The header has three lines: the quiz label, the first ten characters of madeAt (substr
        // keeps a shorter string whole), and the question count, such as "(20問)".
        auto* header = new QTableWidgetItem(quizLabel(quiz) + QLatin1Char('\n') +
                                            QString::fromStdString(quiz.madeAt.substr(0, 10)) +
                                            QStringLiteral("\n(%1問)").arg(quiz.questions));
        scoreGrid->setHorizontalHeaderItem(FirstQuizColumn + static_cast<int>(q), header);
        chartData_.points.push_back({quizLabel(quiz), averages[q]});
    }
    scoreGrid->setRowCount(static_cast<int>(tally.pupils.size()));
    for (std::size_t p = 0; p < tally.pupils.size(); ++p) {
        const int row = static_cast<int>(p);
        scoreGrid->setItem(row, 0,
                           fixedItem(QString::number(tally.pupils[p].number), Qt::AlignRight));
        scoreGrid->setItem(row, 1, fixedItem(QString::fromStdString(tally.pupils[p].name)));
        for (std::size_t q = 0; q < tally.quizzes.size(); ++q)
            scoreGrid->setItem(row, FirstQuizColumn + static_cast<int>(q),
                               fixedItem(scoreText(tally.scores[p][q]), Qt::AlignRight));
    }
    scoreGrid->resizeColumnsToContents();

    const std::vector<WordMisses> misses = sorivan::history::wordMissesOf(history_, name);
    missGrid->setRowCount(static_cast<int>(misses.size()));
    for (std::size_t w = 0; w < misses.size(); ++w) {
        const WordMisses& word = misses[w];
        const int row = static_cast<int>(w);
        missGrid->setItem(row, 0, fixedItem(QString::fromStdString(word.word)));
        missGrid->setItem(row, 1, fixedItem(QString::fromStdString(word.reading)));
        missGrid->setItem(row, 2, fixedItem(QString::number(word.asked), Qt::AlignRight));
        missGrid->setItem(row, 3, fixedItem(QString::number(word.missed), Qt::AlignRight));
        // A rate of 0.375 gives qRound(37.5), shown as 38%.
        missGrid->setItem(
            row, 4,
            fixedItem(QStringLiteral("%1%").arg(qRound(100 * word.rate())), Qt::AlignRight));
    }
    chartData_.title = QStringLiteral("%1 の平均正答率").arg(classBox->currentText());
    // With 28 pupils and 5 quizzes this reads "28 人、小テスト 5 回"; a class with no quizzes gets the
    // other message.
    statusLabel->setText(tally.quizzes.empty()
                             ? QStringLiteral("このクラスに出した小テストはまだありません。")
                             : QStringLiteral("%1 人、小テスト %2 回")
                                   .arg(tally.pupils.size())
                                   .arg(tally.quizzes.size()));
    // The chart is redrawn now only if its tab is showing; otherwise it waits for the switch to
    // that tab.
    if (pages->currentIndex() == ChartPage)
        showChart();
}

// chartShown_ is set before the early returns, so an empty class, or a module that makes no chart,
// is not tried again until showClass clears the flag. The old chart is deleted even when no new
// one takes its place, and a null chart leaves the note telling loader_.why().
void ClassResultsWindow::showChart() {
    if (chartShown_)
        return;
    chartShown_ = true;
    delete chart_;
    chart_ = nullptr;
    if (classBox->currentText().isEmpty())
        return;
    chart_ = loader_.make(chartData_, chartLayout_->parentWidget());
    if (chart_) {
        chartNote->hide();
        chartLayout_->addWidget(chart_, 1);
        chart_->show();
    } else {
        chartNote->setText(loader_.why());
        chartNote->show();
    }
}

} // namespace sorivan::windows
