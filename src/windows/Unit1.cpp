#include "windows/Unit1.h"

#include "files/LocalPath.h"
#include "files/QuizFile.h"
#include "history/HistoryWords.h"
#include "history/ReviewSchedule.h"
#include "options/SheetSettings.h"
#include "quiz/AnswerHiding.h"
#include "quiz/QuizMaker.h"
#include "readings/LazyAnalyser.h"
#include "widgets/FileDialog.h"
#include "widgets/FileDrop.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowLayout.h"
#include "widgets/WordTableModel.h"
#include "windows/ClassMarksWindow.h"
#include "windows/ClassResultsWindow.h"
#include "windows/ClassRosterWindow.h"
#include "windows/GradeDialog.h"
#include "windows/RecordWindow.h"
#include "windows/Unit2.h"
#include "wordlist/WordListImport.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>
#include <sys/stat.h>

namespace sorivan::windows {

using sorivan::quiz::QuestionPool;
using sorivan::widgets::FileDialog;
using sorivan::widgets::FileDrop;
using sorivan::widgets::makeButton;
using sorivan::widgets::MessageBoxes;
using sorivan::widgets::place;
using sorivan::widgets::runGuarded;
using sorivan::widgets::SpinEdit;
using sorivan::widgets::WordTableModel;
using sorivan::wordlist::WordTable;

namespace {

constexpr int RowNumberWidth = 32;
// The window's size as laid out, control by control.
constexpr QSize LaidOutSize{434, 265};

QAction* makeAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// One file by any name: a link or another path to it.
bool sameFile(const QString& one, const QString& other) {
    struct stat a {
    }, b{};
    return !one.isEmpty() && !other.isEmpty() &&
           ::stat(QFile::encodeName(one).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Form2(new TForm2(this)), model_(new WordTableModel(table_, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sorivan"));
    setFont(sorivan::widgets::pixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    Panel1 = place(new QFrame(this), "Panel1", {{0, 0}, LaidOutSize});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    createGrid();
    Button1 = makeButton(Panel1, "Button1", QStringLiteral("データ読み込み"), {16, 156, 97, 25});
    createGroupBox();
    Button3 = makeButton(Panel1, "Button3", QStringLiteral("終　　了"), {16, 196, 97, 25});
    createDialogsAndMenu();
    setUpFocusOrder();
    connectHandlers();
    setAcceptDrops(true);
    // Opens at its laid-out size and shrinks no smaller; the grid takes the
    // room a larger or maximized window gives (see resizeEvent).
    setMinimumSize(LaidOutSize);
    resize(LaidOutSize);

    today = sorivan::history::localToday;
    FormCreate();
    StringGrid1->setCurrentIndex(model_->index(0, 0));
    StringGrid1->setFocus();
    sorivan::widgets::centreOnScreen(*this);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid is anchored on all four sides, the controls below it on the
    // left and the bottom, as laid out at the window's first size.
    const int wider = width() - LaidOutSize.width();
    const int taller = height() - LaidOutSize.height();
    Panel1->setGeometry(rect());
    StringGrid1->setGeometry(16, 20, 401 + wider, 120 + taller);
    Button1->move(16, 156 + taller);
    GroupBox1->move(132, 152 + taller);
    Button3->move(16, 196 + taller);
}

void TForm1::createGrid() {
    StringGrid1 = place(new QTableView(Panel1), "StringGrid1", {16, 20, 401, 120});
    model_->setRowHeaderSize({RowNumberWidth, 24});
    model_->setColumnHeaderSize({170, 24});
    StringGrid1->setModel(model_);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->setCornerButtonEnabled(false);
    // Several blocks of rows, Ctrl held, for the rows a quiz draws from.
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the grid for the next control; the arrow keys move the cell.
    StringGrid1->setTabKeyNavigation(false);
    for (QHeaderView* header : {StringGrid1->horizontalHeader(), StringGrid1->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The stand-in face's digits are wider than the original's: the row
    // numbers are narrowed just enough for 1999 to show whole in its column.
    QHeaderView* rowNumbers = StringGrid1->verticalHeader();
    // Pressing or dragging over the row numbers selects whole rows; the
    // grid's menu opens there as well.
    rowNumbers->setSectionsClickable(true);
    rowNumbers->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->installEventFilter(this);
    const int margin =
        rowNumbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rowNumbers);
    rowNumbers->setFont(
        sorivan::widgets::fittedFont(font(), QStringLiteral("1999"), RowNumberWidth - 2 * margin));
    StringGrid1->verticalHeader()->setMinimumSectionSize(24);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->horizontalHeader()->setFixedHeight(24);
}

void TForm1::createGroupBox() {
    GroupBox1 = place(new QGroupBox(QStringLiteral("問題の種類"), Panel1), "GroupBox1",
                      {132, 152, 261, 97});
    RadioButton1 = place(new QRadioButton(QStringLiteral("読み取り"), GroupBox1), "RadioButton1",
                         {20, 20, 77, 17});
    RadioButton1->setChecked(true);
    RadioButton2 = place(new QRadioButton(QStringLiteral("書き取り"), GroupBox1), "RadioButton2",
                         {20, 40, 77, 17});
    // Beside 書き取り, its reading questions below it: the described
    // controls keep their places.
    RadioButton3 = place(new QRadioButton(QStringLiteral("読み書き"), GroupBox1), "RadioButton3",
                         {100, 40, 66, 16});
    sorivan::widgets::tabStopAtCheckedButton({RadioButton1, RadioButton2, RadioButton3});
    SpinEdit2 = place(new SpinEdit(GroupBox1), "SpinEdit2", {100, 62, 36, 21});
    SpinEdit2->setMinValue(1);
    SpinEdit2->setMaxValue(WordTable::LastDataRow - 1);
    SpinEdit2->setValue(5);
    SpinEdit2->setEnabled(false);
    SpinEdit2->setToolTip(QStringLiteral("読みの問題数（残りは書きの問題）"));
    SpinEdit2->setAccessibleName(QStringLiteral("読みの問題数"));
    CheckBox1 =
        place(new QCheckBox(QStringLiteral("解答つき"), GroupBox1), "CheckBox1", {20, 68, 73, 17});
    CheckBox1->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("問題数"), GroupBox1), "Label1", {128, 24, 36, 12});
    SpinEdit1 = place(new SpinEdit(GroupBox1), "SpinEdit1", {168, 20, 49, 21});
    SpinEdit1->setMinValue(1);
    SpinEdit1->setMaxValue(WordTable::LastDataRow);
    SpinEdit1->setValue(10);
    Label1->setBuddy(SpinEdit1);
    Button2 = makeButton(GroupBox1, "Button2", QStringLiteral("問題作成"), {140, 56, 75, 25});
}

void TForm1::createDialogsAndMenu() {
    // A name that does not exist goes on to the import, which reports it.
    OpenDialog1 = new FileDialog(FileDialog::Kind::Open, QStringLiteral("OpenDialog1"), this);
    OpenDialog1->setNameFilter(QStringLiteral("CSVファイル(*.csv)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("csv"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = makeAction(PopupMenu1, "N1", QStringLiteral("すべてクリア"));
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    N3 = makeAction(PopupMenu1, "N3", QStringLiteral("先頭へジャンプ"));
    N4 = makeAction(PopupMenu1, "N4", QStringLiteral("最後へジャンプ"));
    rangeSeparator = PopupMenu1->addSeparator();
    rangeSeparator->setObjectName(QStringLiteral("rangeSeparator"));
    selectionRangeAction =
        makeAction(PopupMenu1, "selectionRangeAction", QStringLiteral("選択した行から出題"));
    clearRangeAction = makeAction(PopupMenu1, "clearRangeAction", QStringLiteral("出題範囲を解除"));
    drawByGradeAction = makeAction(PopupMenu1, "drawByGradeAction", QStringLiteral("学年で選ぶ…"));
    sentencesSeparator = PopupMenu1->addSeparator();
    sentencesSeparator->setObjectName(QStringLiteral("sentencesSeparator"));
    sentencesAction = makeAction(PopupMenu1, "sentencesAction", QStringLiteral("例文で出題"));
    sentencesAction->setCheckable(true);
    sentencesAction->setEnabled(false);
    createHistoryMenu();
    createClassMenu();
    createRandomMenu();
    aboutSeparator = PopupMenu1->addSeparator();
    aboutAction = makeAction(PopupMenu1, "aboutAction", QStringLiteral("Sorivan について…"));
    connect(aboutAction, &QAction::triggered, this, &TForm1::showAbout);
}

void TForm1::createRandomMenu() {
    randomSeparator = PopupMenu1->addSeparator();
    randomSeparator->setObjectName(QStringLiteral("randomSeparator"));
    randomStartAction =
        makeAction(PopupMenu1, "randomStartAction", QStringLiteral("乱数を変える…"));
    connect(randomStartAction, &QAction::triggered, this, &TForm1::chooseRandomStart);
}

void TForm1::createClassMenu() {
    classSeparator = PopupMenu1->addSeparator();
    classSeparator->setObjectName(QStringLiteral("classSeparator"));
    classMenu = PopupMenu1->addMenu(QStringLiteral("出題するクラス"));
    classMenu->setObjectName(QStringLiteral("classMenu"));
    connect(classMenu, &QMenu::aboutToShow, this, &TForm1::listClassChoices);
    classMarksAction =
        makeAction(PopupMenu1, "classMarksAction", QStringLiteral("クラスの結果を記録…"));
    rosterAction = makeAction(PopupMenu1, "rosterAction", QStringLiteral("名簿…"));
    classResultsAction =
        makeAction(PopupMenu1, "classResultsAction", QStringLiteral("クラスの成績…"));
    connect(classResultsAction, &QAction::triggered, this, &TForm1::showClassResults);
    connect(classMarksAction, &QAction::triggered, this, &TForm1::recordClassMarks);
    connect(rosterAction, &QAction::triggered, this, &TForm1::editRosters);
}

void TForm1::listClassChoices() {
    classMenu->clear();
    auto* choices = new QActionGroup(classMenu);
    const auto offer = [this, choices](const QString& caption, const QString& name) {
        QAction* choice = classMenu->addAction(caption);
        choice->setCheckable(true);
        choice->setChecked(name == className_);
        choices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, name] { className_ = name; });
    };
    offer(QStringLiteral("なし"), {});
    try {
        for (const sorivan::history::ClassSummary& summary : history_.read().classes())
            offer(QString::fromStdString(summary.name), QString::fromStdString(summary.name));
    } catch (const sorivan::history::HistoryError&) {
        // No history to be read: no class to choose.
    }
}

void TForm1::recordClassMarks() {
    runGuarded(this, [this] {
        ClassMarksWindow window(history_.open(), this);
        window.exec();
        model_->setWordRecords(history_.open().words());
    });
}

void TForm1::editRosters() {
    runGuarded(this, [this] {
        ClassRosterWindow window(history_.open(), this);
        window.exec();
        // A class deleted is no longer one to give quizzes to.
        bool known = className_.isEmpty();
        for (const sorivan::history::ClassSummary& summary : history_.open().classes())
            known = known || QString::fromStdString(summary.name) == className_;
        if (!known)
            className_.clear();
    });
}

void TForm1::showClassResults() {
    runGuarded(this, [this] {
        ClassResultsWindow window(history_.read(), this);
        window.exec();
    });
}

void TForm1::createHistoryMenu() {
    historySeparator = PopupMenu1->addSeparator();
    historySeparator->setObjectName(QStringLiteral("historySeparator"));
    recordResultsAction =
        makeAction(PopupMenu1, "recordResultsAction", QStringLiteral("結果を記録…"));
    missedRangeAction =
        makeAction(PopupMenu1, "missedRangeAction", QStringLiteral("間違えた語を出題範囲に"));
    exportMissedAction =
        makeAction(PopupMenu1, "exportMissedAction", QStringLiteral("間違えた語を書き出す…"));
    reviewAction = makeAction(PopupMenu1, "reviewAction", QStringLiteral("復習を出題"));
    connect(recordResultsAction, &QAction::triggered, this, &TForm1::recordResults);
    connect(missedRangeAction, &QAction::triggered, this, &TForm1::useMissedAsRange);
    connect(exportMissedAction, &QAction::triggered, this, &TForm1::exportMissed);
    connect(reviewAction, &QAction::triggered, this, &TForm1::makeReviewQuiz);
    exportDialog = new FileDialog(FileDialog::Kind::Save, QStringLiteral("exportDialog"), this);
    exportDialog->setNameFilter(QStringLiteral("CSVファイル(*.csv)"));
    exportDialog->setDefaultSuffix(QStringLiteral("csv"));
}

void TForm1::setUpFocusOrder() {
    setTabOrder(StringGrid1, Button1);
    setTabOrder(Button1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    setTabOrder(RadioButton3, SpinEdit2);
    setTabOrder(SpinEdit2, SpinEdit1);
    setTabOrder(SpinEdit1, Button2);
    setTabOrder(Button2, CheckBox1);
    setTabOrder(CheckBox1, Button3);
}

void TForm1::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(RadioButton3, &QRadioButton::toggled, SpinEdit2, &QWidget::setEnabled);
    // Half the questions read until the teacher sets the split.
    connect(SpinEdit1->lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!readingCountSet_)
            SpinEdit2->setValue(std::max(1, SpinEdit1->value() / 2));
    });
    connect(SpinEdit2->lineEdit(), &QLineEdit::textEdited, this,
            [this] { readingCountSet_ = true; });
    for (QToolButton* step : {SpinEdit2->upButton(), SpinEdit2->downButton()})
        connect(step, &QToolButton::clicked, this, [this] { readingCountSet_ = true; });
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(selectionRangeAction, &QAction::triggered, this, &TForm1::useSelectionAsRange);
    connect(clearRangeAction, &QAction::triggered, this, &TForm1::clearRange);
    connect(drawByGradeAction, &QAction::triggered, this, &TForm1::drawByGrade);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showPopupMenu(StringGrid1->viewport()->mapToGlobal(at)); });
    QHeaderView* rowNumbers = StringGrid1->verticalHeader();
    connect(rowNumbers, &QWidget::customContextMenuRequested, this,
            [this, rowNumbers](const QPoint& at) {
                showPopupMenu(rowNumbers->viewport()->mapToGlobal(at));
            });
    // A reset of the model would drop the grid's cell cursor; the table's
    // cells change, its shape never does, so the cursor stays where it was.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = StringGrid1->currentIndex();
        keptCell_ = current.isValid() ? QPoint(current.column(), current.row()) : QPoint(0, 0);
    });
    connect(model_, &QAbstractItemModel::modelReset, this,
            [this] { StringGrid1->setCurrentIndex(model_->index(keptCell_.y(), keptCell_.x())); });
}

void TForm1::showPopupMenu(const QPoint& globalPosition) {
    // The menu key can come both as a key and as the platform's menu request.
    if (PopupMenu1->isVisible())
        return;
    selectionRangeAction->setEnabled(!selectedDataRows().empty());
    clearRangeAction->setEnabled(!pool().isWholeTable());
    missedRangeAction->setEnabled(DataCount() > 0);
    drawByGradeAction->setEnabled(DataCount() > 0);
    reviewAction->setEnabled(DataCount() > 0);
    PopupMenu1->popup(globalPosition);
}

void TForm1::showPopupMenuAtCell() {
    const QRect visible = StringGrid1->viewport()->rect();
    const QRect cell = StringGrid1->visualRect(StringGrid1->currentIndex());
    const QPoint at = visible.contains(cell.center()) ? cell.center() : visible.center();
    showPopupMenu(StringGrid1->viewport()->mapToGlobal(at));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                showPopupMenuAtCell();
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu &&
                   static_cast<const QContextMenuEvent*>(event)->reason() ==
                       QContextMenuEvent::Keyboard) {
            showPopupMenuAtCell();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TForm1::~TForm1() {
    // QWidget would delete the grid and its model only after table_ is gone,
    // and closing a shown window still asks them for the table's headings.
    delete StringGrid1;
    delete model_;
}

void TForm1::FormCreate() {
    StringGrid1->verticalHeader()->setFixedWidth(RowNumberWidth);
    StringGrid1->setColumnWidth(0, 170);
    StringGrid1->setColumnWidth(1, 170);
    model_->change([](WordTable& table) { table.initialise(); });
}

void TForm1::Button1Click() {
    // A cancelled dialog still sets the maximum, as a load does.
    openWordList(OpenDialog1->execute() ? OpenDialog1->fileName() : QString());
}

void TForm1::openWordList(const QString& path) {
    runGuarded(this, [this, &path] {
        sorivan::wordlist::ImportReport report;
        if (!path.isEmpty()) {
            report = importFile(path);
            // Once the window is up: the history is not opened at start-up.
            QTimer::singleShot(0, this, &TForm1::refreshWordRecords);
        }
        // A cancelled dialog keeps the pool, and the maximum its size.
        followPoolSize();
        // The load is done; the box only tells what it left out.
        QStringList notes;
        if (report.hasDoubtfulRows())
            notes << QString::fromStdString(doubtfulRowsMessage(report));
        if (report.linesNotRead > 0)
            notes << QString::fromStdString(sorivan::wordlist::linesNotReadMessage(report));
        if (!notes.isEmpty())
            MessageBoxes::information(this, notes.join(QStringLiteral("\n\n")));
    });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // While a modal window or box is up, this window takes nothing, as it
    // takes no click; some window systems deliver drops to it all the same.
    if (QApplication::activeModalWidget())
        return;
    if (FileDrop::carriesUrls(*event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    if (QApplication::activeModalWidget())
        return;
    const FileDrop drop = FileDrop::of(*event->mimeData());
    // Only ever a copy: a move would let the source delete the dropped file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The load and its boxes run once the drop is over, so the source is not
    // kept waiting on a modal box.
    QMetaObject::invokeMethod(
        this,
        [this, drop] {
            if (drop.path().isEmpty())
                MessageBoxes::error(this, drop.refusal());
            else
                openWordList(drop.path());
        },
        Qt::QueuedConnection);
}

sorivan::wordlist::ImportReport TForm1::importFile(const QString& path) {
    const auto file = sorivan::files::localPath(path);
    sorivan::wordlist::ImportReport report;
    model_->change([&file, &report](WordTable& table) {
        report = sorivan::wordlist::importWordList(table, file);
    });
    listName_ = QFileInfo(path).fileName();
    listPath_ = path;
    // A failed import leaves the table, and so the pool, as it was.
    setPool({});
    followSentences();
    return report;
}

void TForm1::followSentences() {
    // Checked when it first becomes enabled; the user's choice then stays
    // for as long as the table has sentences.
    const bool has = table_.hasSentences();
    if (has && !sentencesAction->isEnabled())
        sentencesAction->setChecked(true);
    sentencesAction->setEnabled(has);
    if (!has)
        sentencesAction->setChecked(false);
}

void TForm1::Button2Click() {
    runGuarded(this, [this] { makeAndShowQuiz({}); });
}

void TForm1::makeAndShowQuiz(std::vector<int> first) {
    using namespace sorivan::quiz;
    QuizRequest request;
    request.count = SpinEdit1->value();
    request.withAnswers = CheckBox1->isChecked();
    request.withSentences = sentencesAction->isEnabled() && sentencesAction->isChecked();
    request.stampStart = startChosen_;
    if (!chooseKind(request))
        return;
    request.first = std::move(first);
    request.furigana = furiganaFor(sorivan::options::SheetSettings::load());
    const MadeQuiz quiz = makeQuiz(request, table_, random_, pool());
    if (quiz.refusal != PickRefusal::None) {
        MessageBoxes::information(this, QString::fromUtf8(refusalMessage(quiz.refusal)));
        return;
    }
    // Told before the quiz is seen, as a load tells its doubtful rows:
    // the teacher may mark the list, or cross the kanji out on paper.
    if (!quiz.visibleAnswers.empty())
        MessageBoxes::information(
            this, QString::fromStdString(visibleAnswersMessage(quiz.visibleAnswers)));
    Form2->setQuizText(quiz.lines, request.kind, quiz.items);
    Form2->setQuizToKeep(&history_, quizToKeep(quiz, request.kind));
    Form2->setMadeQuiz(quiz, request);
    // The preview's ふりがな makes the same questions again.
    Form2->remakeQuiz = [this, request, rows = quiz.rows,
                         start = quiz.start](const sorivan::options::SheetOptions& options) {
        QuizRequest again = request;
        again.furigana = furiganaFor(options);
        return composeQuiz(again, table_, rows, start);
    };
    Form2->ShowModal();
}

bool TForm1::chooseKind(sorivan::quiz::QuizRequest& request) {
    using sorivan::quiz::QuizKind;
    request.kind = RadioButton2->isChecked() ? QuizKind::Writing : QuizKind::Reading;
    if (!RadioButton3->isChecked())
        return true;
    request.kind = QuizKind::Mixed;
    request.readingCount = SpinEdit2->value();
    // An empty table, or too many questions, is refused as for any quiz.
    if (DataCount() == 0 || request.count > pool().size(DataCount()))
        return true;
    if (request.count < 2) {
        MessageBoxes::information(this, QStringLiteral("読み書きの問題数は 2 問からです"));
        return false;
    }
    if (request.readingCount < 1 || request.readingCount >= request.count) {
        MessageBoxes::information(
            this, QStringLiteral("読みの問題数は 1 から %1 までです").arg(request.count - 1));
        return false;
    }
    return true;
}

sorivan::quiz::FuriganaRequest TForm1::furiganaFor(const sorivan::options::SheetOptions& options) {
    using sorivan::quiz::FuriganaMode;
    // Kept for the run: it reads a target inside a compound in every mode.
    if (!analyser_)
        analyser_ = std::make_unique<sorivan::readings::LazyAnalyser>();
    if (options.furigana != FuriganaMode::Automatic)
        return {options.furigana, {}, analyser_.get()};
    // MeCab is loaded on the first quiz that asks for automatic ruby.
    try {
        analyser_->load();
    } catch (const sorivan::readings::ReadingsUnavailable& missing) {
        MessageBoxes::information(this, QString::fromUtf8(missing.what()) +
                                            QStringLiteral("\n例文の印のふりがなだけで作ります。"));
        return {FuriganaMode::Marked, {}, analyser_.get()};
    }
    return {FuriganaMode::Automatic, {options.furiganaGrade}, analyser_.get()};
}

sorivan::history::QuizToKeep TForm1::quizToKeep(const sorivan::quiz::MadeQuiz& made,
                                                sorivan::quiz::QuizKind kind) {
    using namespace sorivan::history;
    QuizToKeep quiz{kind, listName_.toStdString(),
                    questionsOf(table_, made.rows, sorivan::quiz::kindsOf(made.items)),
                    std::nullopt, made.start};
    quiz.className = className_.toStdString();
    // Given now so the preview shows it; a fault is told when the quiz is
    // printed or saved, not here.
    try {
        quiz.number = history_.open().giveNumber();
    } catch (const HistoryError&) {
    }
    return quiz;
}

void TForm1::Button3Click() {
    if (MessageBoxes::confirm(this, QStringLiteral("終了しますか？")))
        close();
}

void TForm1::N1Click() {
    model_->change([](WordTable& table) { table.clearAll(); });
    // The maximum stays until the next load, as without a pool.
    setPool({});
    followSentences();
}

void TForm1::N3Click() {
    const QModelIndex first = model_->index(0, qMax(0, StringGrid1->currentIndex().column()));
    StringGrid1->setCurrentIndex(first);
    StringGrid1->scrollTo(first, QAbstractItemView::PositionAtTop);
}

void TForm1::N4Click() {
    const QModelIndex target = model_->index(WordTableModel::modelRow(table_.lastUsedRow()),
                                             qMax(0, StringGrid1->currentIndex().column()));
    StringGrid1->setCurrentIndex(target);
    StringGrid1->scrollTo(target, QAbstractItemView::PositionAtBottom);
}

std::vector<int> TForm1::selectedDataRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : StringGrid1->selectionModel()->selectedIndexes())
        rows.push_back(WordTableModel::tableRow(index.row()));
    return QuestionPool::ofRows(std::move(rows), table_).rows();
}

void TForm1::useSelectionAsRange() {
    const QuestionPool pool = QuestionPool::ofRows(selectedDataRows(), table_);
    if (pool.rows().empty())
        return; // greyed out in the menu
    setPool(pool);
    followPoolSize();
}

void TForm1::clearRange() {
    if (pool().isWholeTable())
        return; // greyed out in the menu
    setPool({});
    followPoolSize();
}

void TForm1::showAbout() {
    QMessageBox::about(
        this, QStringLiteral("Sorivan について"),
        QStringLiteral("<p><b>Sorivan %1</b> — 漢字小テスト作成ツール</p>"
                       "<p>MIT ライセンスのフリーソフトウェアです。</p>"
                       "<p>漢字の学年と画数は KANJIDIC2 によります。KANJIDIC2 は Electronic "
                       "Dictionary Research and Development Group (EDRDG) の著作物で、同グループの"
                       "ライセンス (CC BY-SA) に従って使っています。</p>"
                       "<p>自動のふりがなは MeCab と IPA 辞書で読みます。</p>")
            .arg(QStringLiteral(SORIVAN_VERSION)));
}

void TForm1::drawByGrade() {
    sorivan::windows::GradeDialog dialog(table_, chosenGrades_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<int> rows = sorivan::quiz::rowsOfGrades(table_, dialog.grades());
    if (rows.empty())
        return; // OK is greyed out then
    chosenGrades_ = dialog.grades();
    setPool(QuestionPool::ofRows(rows, table_));
    followPoolSize();
}

void TForm1::setPool(const QuestionPool& pool) {
    model_->setPool(pool);
    StringGrid1->setAccessibleDescription(WordTableModel::poolText(pool));
}

const QuestionPool& TForm1::pool() const {
    return model_->pool();
}

void TForm1::followPoolSize() {
    // A pool of one word makes the least and the most 1, no bound at all in
    // the number box's rule, as with DataCount 1.
    SpinEdit1->setMaxValue(pool().size(DataCount()));
}

void TForm1::refreshWordRecords() {
    try {
        model_->setWordRecords(history_.open().words());
    } catch (const sorivan::history::HistoryError&) {
        // Told when a quiz is printed or saved or a result recorded.
    }
}

void TForm1::recordResults() {
    runGuarded(this, [this] {
        RecordWindow window(history_.open(), this);
        if (window.exec() == QDialog::Accepted)
            model_->setWordRecords(history_.open().words());
    });
}

void TForm1::useMissedAsRange() {
    runGuarded(this, [this] {
        const std::vector<int> rows =
            sorivan::history::rowsOf(table_, history_.open().missedWords());
        if (rows.empty()) {
            MessageBoxes::information(
                this, QStringLiteral("この単語リストには、前回間違えた語がありません"));
            return;
        }
        setPool(QuestionPool::ofRows(rows, table_));
        followPoolSize();
    });
}

void TForm1::exportMissed() {
    runGuarded(this, [this] {
        const auto missed = history_.open().missedWords();
        if (missed.empty()) {
            MessageBoxes::information(this, QStringLiteral("間違えた語はありません"));
            return;
        }
        if (!exportDialog->execute())
            return;
        const QString path = exportDialog->fileName();
        if (sameFile(path, listPath_))
            throw std::runtime_error(
                QStringLiteral("ファイル %1 は読み込んだ単語リストなので書き出せません")
                    .arg(QDir::toNativeSeparators(path))
                    .toStdString());
        if (QFileInfo::exists(path) &&
            !MessageBoxes::confirm(this, QStringLiteral("%1 は既にあります。\n置き換えますか？")
                                             .arg(QDir::toNativeSeparators(path))))
            return;
        sorivan::files::QuizFile::write({{path, sorivan::history::wordListOf(missed)}});
        MessageBoxes::information(this, QDir::toNativeSeparators(path));
    });
}

void TForm1::makeReviewQuiz() {
    runGuarded(this, [this] {
        using namespace sorivan::history;
        std::vector<int> rows;
        const auto due = dueWords(reviewSchedule(history_.open().recordedAnswers(), today()));
        for (const int row : rowsInOrder(table_, due))
            if (pool().contains(row, DataCount()))
                rows.push_back(row);
        if (rows.empty()) {
            MessageBoxes::information(
                this, pool().isWholeTable()
                          ? QStringLiteral("この単語リストには、今日復習する語がありません")
                          : QStringLiteral("出題範囲には、今日復習する語がありません"));
            return;
        }
        makeAndShowQuiz(std::move(rows));
    });
}

void TForm1::chooseRandomStart() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RandomDialog"));
    dialog.setWindowTitle(QStringLiteral("乱数を変える"));
    dialog.setLabelText(QStringLiteral("乱数の始まり（0〜4294967295。0 は起動したときの始まり）:"));
    dialog.setTextValue(QString::number(random_.state()));
    // The state is 32 bits unsigned: more than an int spin box holds.
    auto* field = dialog.findChild<QLineEdit*>();
    if (field)
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{1,10}")), field));
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool ok = false;
    const std::uint32_t start = dialog.textValue().trimmed().toUInt(&ok, 10);
    if (!ok) {
        MessageBoxes::information(this, QStringLiteral("乱数の始まりは 0〜4294967295 の整数です"));
        return;
    }
    random_.restart(start);
    startChosen_ = start != 0;
}

} // namespace sorivan::windows
