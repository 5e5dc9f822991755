// クラスの成績… on a history of the test's own: each pupil's score a cell,
// the words hardest first, and the chart from its module once shown, or a
// line saying why there is none.

#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "history/QuizHistory.h"
#include "windows/ClassResultsWindow.h"
#include "windows/Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

using namespace sorivan::windows;

using sorivan::history::Pupil;
using sorivan::history::PupilResult;
using sorivan::history::Question;
using sorivan::history::QuizHistory;
using sorivan::history::QuizToKeep;

namespace {

QuizToKeep quizOf(const std::string& className, const std::vector<std::string>& words) {
    QuizToKeep quiz;
    quiz.listName = "words.csv";
    quiz.className = className;
    for (const std::string& word : words)
        quiz.questions.push_back(Question{word, "よみ" + word, std::string()});
    return quiz;
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestClassResults : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<QuizHistory> history;
    std::int64_t first = 0;
    std::int64_t second = 0;

private slots:
    // Made-up pupils: three on the roster, one of them gone since; two quizzes
    // of the class and one of another.
    void init() {
        QVERIFY(dir.isValid());
        history =
            std::make_unique<QuizHistory>(dir.filePath(QStringLiteral("h.sqlite3")).toStdString());
        history->replaceRoster("2組", {{1, "青木 一", ""}, {2, "井上 二", ""}, {3, "上田 三", ""}});
        history->replaceRoster("3組", {{1, "江口 四", ""}});
        first = history->keep(quizOf("2組", {"山", "川", "海", "空"}));
        history->keep(quizOf("3組", {"海"}));
        second = history->keep(quizOf("2組", {"海", "森"}));
        history->recordPupils(first, {{1, false, {2, 3}}, {2, true, {}}, {3, false, {3}}});
        history->recordPupil(second, {1, false, {1}});
        history->removePupil("2組", 3); // left: not in the table, still in the rates
    }
    void cleanup() {
        history.reset();
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    void theTableAndTheRates() {
        ClassResultsWindow window(*history, nullptr, {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.classBox->count(), 2);
        QCOMPARE(window.classBox->currentText(), QStringLiteral("2組"));

        const QTableWidget* scores = window.scoreGrid;
        QCOMPARE(scores->rowCount(), 2);
        QCOMPARE(scores->columnCount(), ClassResultsWindow::FirstQuizColumn + 2);
        QVERIFY(scores->horizontalHeaderItem(ClassResultsWindow::FirstQuizColumn)
                    ->text()
                    .startsWith(QStringLiteral("No. %1\n").arg(first)));
        const int q1 = ClassResultsWindow::FirstQuizColumn, q2 = q1 + 1;
        const QStringList expected[] = {
            {QStringLiteral("1"), QStringLiteral("青木 一"), QStringLiteral("2"),
             QStringLiteral("1")},
            {QStringLiteral("2"), QStringLiteral("井上 二"), QStringLiteral("欠席"), QString()},
        };
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column <= q2; ++column)
                QCOMPARE(cell(scores, row, column), expected[row][column]);

        // 海 missed by both present of the first quiz and the one of the
        // second: 3 of 3; 川 1 of 2; 森, 山 and 空 never, 森 asked once.
        const QTableWidget* misses = window.missGrid;
        const QStringList words[] = {
            {QStringLiteral("海"), QStringLiteral("よみ海"), QStringLiteral("3"),
             QStringLiteral("3"), QStringLiteral("100%")},
            {QStringLiteral("川"), QStringLiteral("よみ川"), QStringLiteral("2"),
             QStringLiteral("1"), QStringLiteral("50%")},
            {QStringLiteral("山"), QStringLiteral("よみ山"), QStringLiteral("2"),
             QStringLiteral("0"), QStringLiteral("0%")},
            {QStringLiteral("空"), QStringLiteral("よみ空"), QStringLiteral("2"),
             QStringLiteral("0"), QStringLiteral("0%")},
            {QStringLiteral("森"), QStringLiteral("よみ森"), QStringLiteral("1"),
             QStringLiteral("0"), QStringLiteral("0%")},
        };
        QCOMPARE(misses->rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(cell(misses, row, column), words[row][column]);

        // Another class, chosen: its own pupils and words only.
        window.classBox->setCurrentIndex(1);
        QCOMPARE(scores->rowCount(), 1);
        QCOMPARE(cell(scores, 0, 1), QStringLiteral("江口 四"));
        QCOMPARE(cell(scores, 0, q1), QString()); // given, not recorded
        QCOMPARE(misses->rowCount(), 0);
    }

    // The module beside the program, loaded when the chart is first shown.
    void theChartOnceShown() {
        ClassResultsWindow window(*history);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.chart());
        window.pages->setCurrentIndex(ClassResultsWindow::ChartPage);
        QVERIFY2(window.chart(), qPrintable(window.chartNote->text()));
        QVERIFY(window.chart()->inherits("QChartView"));
        QVERIFY(window.chart()->isVisible());
        QVERIFY(window.chartNote->isHidden());
        // Another class draws its own.
        const QWidget* before = window.chart();
        window.classBox->setCurrentIndex(1);
        QVERIFY(window.chart() && window.chart() != before);
        QCOMPARE(window.findChildren<QWidget*>(QStringLiteral("scoreChart")).size(), 1);
    }

    // No module: the table and the rates still show, and a line says why.
    void noModuleNoChart() {
        QTemporaryDir empty;
        ClassResultsWindow window(*history, nullptr, {empty.path()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.pages->setCurrentIndex(ClassResultsWindow::ChartPage);
        QVERIFY(!window.chart());
        QVERIFY(window.chartNote->isVisible());
        QVERIFY(window.chartNote->text().contains(QStringLiteral("sorivan-chart.so")));
        QCOMPARE(window.scoreGrid->rowCount(), 2);
        QCOMPARE(window.missGrid->rowCount(), 5);
    }

    // From the grid's menu, on the program's own history (the test's home):
    // no class yet, and the window says where to make one.
    void openedFromTheMenu() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString said;
        ModalDriver driver;
        driver.expect(QStringLiteral("ClassResultsWindow"), [&said](QWidget* shown) {
            auto* window = static_cast<ClassResultsWindow*>(shown);
            said = window->statusLabel->text();
            window->reject();
        });
        form.classResultsAction->trigger();
        QTRY_VERIFY(driver.done());
        QVERIFY(said.contains(QStringLiteral("名簿…")));
    }
};

SORIVAN_GUI_TEST_MAIN(TestClassResults)

#include "ClassResultsTest.moc"
