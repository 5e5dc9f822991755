// The program started with a word list on its command line: the window
// first, then the list loaded as the open dialog's pick would load it.

#include "app/StartUp.h"
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "app/CommandLine.h"
#include "widgets/SpinEdit.h"
#include "windows/Unit1.h"

#include <QDir>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <memory>

using sorivan::app::CommandLine;

namespace {

const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// What main does with its arguments once the application exists.
std::unique_ptr<TForm1> start(const QStringList& arguments) {
    const CommandLine command =
        CommandLine::parse(QStringList{QStringLiteral("sorivan")} + arguments);
    if (command.action() != CommandLine::Action::Window)
        return nullptr;
    auto form = std::make_unique<TForm1>();
    sorivan::app::showMainWindow(*form, command.wordList());
    return form;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    // First, while nothing has opened the history: the window comes up
    // without the database library, which is loaded on the history's first use.
    void windowStartsWithoutTheDatabaseLibrary() {
        const std::unique_ptr<TForm1> form = start({});
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
    }

    void wordListGivenIsLoaded() {
        // A relative name is taken from the folder the program starts in.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(Fixtures);
        const std::unique_ptr<TForm1> form = start({QStringLiteral("words10.csv")});
        QDir::setCurrent(previous);
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->DataCount(), 0); // loaded once the window is up
        QTRY_COMPARE(form->DataCount(), 10);
        QCOMPARE(form->SpinEdit1->maxValue(), 10);
        QCOMPARE(form->SpinEdit1->text(), QStringLiteral("10"));
        QCOMPARE(form->StringGrid1->model()->index(1, 0).data().toString(), QStringLiteral("学校"));
    }

    void noWordListStartsEmpty() {
        const std::unique_ptr<TForm1> form = start({});
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->DataCount(), 0);
        QCOMPARE(form->SpinEdit1->maxValue(), 1999);
    }

    // Qt's own options stay Qt's: they neither count as a word list nor
    // make the program refuse its command line.
    void qtOptionsAreLeftToQt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("wordList");
        QTest::newRow("style and its value")
            << QStringList{u"-style"_qs, u"fusion"_qs, u"/w.csv"_qs} << u"/w.csv"_qs;
        QTest::newRow("value attached") << QStringList{u"--platform=offscreen"_qs} << QString();
        QTest::newRow("flag") << QStringList{u"/w.csv"_qs, u"-reverse"_qs} << u"/w.csv"_qs;
        QTest::newRow("after --, a file") << QStringList{u"--"_qs, u"/-style"_qs} << u"/-style"_qs;
        // Without a batch the window's title on X11, as Qt takes it.
        QTest::newRow("title without a batch")
            << QStringList{u"-title"_qs, u"Sorivan"_qs, u"/w.csv"_qs} << u"/w.csv"_qs;
    }

    void qtOptionsAreLeftToQt() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, wordList);
        const CommandLine command =
            CommandLine::parse(QStringList{QStringLiteral("sorivan")} + arguments);
        QCOMPARE(command.action(), CommandLine::Action::Window);
        QCOMPARE(command.wordList(), wordList);
    }

    void importErrorStandsOverTheWindow() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.csv"));
        BoxSeen seen;
        bool windowShown = false;
        std::unique_ptr<TForm1> form;
        ModalDriver driver;
        driver.expect(QStringLiteral("ErrorBox"), [&](QWidget* box) {
            seen = ModalDriver::describe(box);
            windowShown = form && form->isVisible() && box->parentWidget() == form.get();
            static_cast<QMessageBox*>(box)->accept();
        });
        form = start({missing});
        QTRY_VERIFY(driver.done());
        QVERIFY(driver.missed().isEmpty());
        QVERIFY(windowShown);
        QCOMPARE(seen.text, QStringLiteral("ファイル %1 は開けません.").arg(missing));
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QCOMPARE(form->DataCount(), 0);
        QCOMPARE(form->SpinEdit1->maxValue(), 1999); // a failed load sets no maximum
        QVERIFY(form->isVisible());
    }
};

SORIVAN_GUI_TEST_MAIN(TestStartUp)
#include "StartUpTest.moc"
