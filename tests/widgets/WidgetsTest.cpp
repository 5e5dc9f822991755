// The stand-ins under the windows: the application title, the boxes, the
// handler guard and the grid's model.

#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "widgets/ApplicationTitle.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WordTableModel.h"
#include "wordlist/WordTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <QMessageBox>
#include <stdexcept>

using namespace sorivan::widgets;

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    // As the rows show: the file name without its folder, cut at the first dot; "SORIVAN" becomes
    // "Sorivan" while "sorivan" stays as it is, and a dot in the folder is ignored.
    void applicationTitleRule_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/sorivan"
                               << "sorivan";
        QTest::newRow("cut at the first dot") << "/opt/x/Sorivan.bin.old"
                                              << "Sorivan";
        QTest::newRow("rest lowered") << "/opt/SORIVAN"
                                      << "Sorivan";
        QTest::newRow("dot in the folder") << "/opt/a.b/quiz"
                                           << "quiz";
        QTest::newRow("no folder") << "Project1.exe"
                                   << "Project1";
    }

    void applicationTitleRule() {
        QFETCH(QString, executable);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(executable), title);
    }

    // A dot is added unless the message already ends in one, so even an empty message shows ".".
    void errorText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dot added") << "ファイル a は開けません"
                                   << "ファイル a は開けません.";
        QTest::newRow("dot kept") << "Printer error."
                                  << "Printer error.";
        QTest::newRow("empty") << ""
                               << ".";
    }

    void errorText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(MessageBoxes::errorText(message), shown);
    }

    // The answer is queued before the box exists; runGuarded must catch the exception, show the
    // error box and return normally.
    void guardShowsTheFailureAndGoesOn() {
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        bool before = false;
        bool after = false;
        runGuarded(nullptr, [&] {
            before = true;
            throw std::runtime_error("ファイル x を作成できません");
            // Never runs once the throw above has happened, so after must stay false.
            after = true;
        });
        // The queue is empty only once the box appeared and its button was clicked.
        QVERIFY(driver.done());
        QVERIFY(before);
        QVERIFY(!after);
        // The thrown text gains the dot that errorText adds.
        QCOMPARE(seen.text, QStringLiteral("ファイル x を作成できません."));
        QCOMPARE(seen.title, applicationTitle());
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});

        bool ran = false;
        // Nothing was queued, so a body that does not throw must show no box.
        runGuarded(nullptr, [&] { ran = true; }); // no box: nothing waits for one
        QVERIFY(ran);
    }

    // Markup-like characters such as < and & must show as typed, not as rich text.
    void informationBoxKeepsItsTextPlain() {
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        MessageBoxes::information(nullptr, QStringLiteral("/tmp/<b>&quiz.txt"));
        QVERIFY(driver.done());
        QCOMPARE(seen.text, QStringLiteral("/tmp/<b>&quiz.txt"));
        QCOMPARE(seen.icon, int(QMessageBox::NoIcon));
    }

    // Each change of the table resets the model, even one that fails half
    // way, so a view never shows stale cells.
    void gridModelResetsOnEveryChange() {
        using sorivan::wordlist::WordTable;
        WordTable table;
        WordTableModel model(table);
        // Checks the model's consistency across every reset and fails the running test through
        // QtTest.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.change([](WordTable& t) { t.initialise(); });
        // initialise leaves 1999 rows, whose vertical headers count from 1, so row 1998 reads
        // "1999".
        QCOMPARE(model.headerData(1998, Qt::Vertical).toString(), QStringLiteral("1999"));

        // Even though the change throws, the model must reset and pass the exception on, and the
        // cell written before the throw is what the view then shows.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, model.change([](WordTable& t) {
            t.setCell(WordTable::KanjiCol, 1, "abc");
            throw std::runtime_error("cut off");
        }));
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("abc"));

        // clearAll empties the cells but keeps the 1999 rows and 2 columns.
        model.change([](WordTable& t) { t.clearAll(); });
        QCOMPARE(resets.count(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QString());
        QCOMPARE(model.rowCount(), 1999);
        QCOMPARE(model.columnCount(), 2);
    }
};

SORIVAN_GUI_TEST_MAIN(TestWidgets)
#include "WidgetsTest.moc"
