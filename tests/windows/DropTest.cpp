// Files dropped on the main window: the drag and drop events go to the
// window as the windowing system hands them over, over the word grid.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "widgets/SpinEdit.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <sys/stat.h>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// 漢字,かんじ
const QByteArray Cp932Line = "\x8a\xbf\x8e\x9a,\x82\xa9\x82\xf1\x82\xb6\r\n";

} // namespace

class TestDrop : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }

    // Drags the URLs over the grid and drops them; returns whether the
    // window took the drag and with which action.
    Qt::DropAction drop(const QList<QUrl>& urls, Qt::DropActions offered = Qt::CopyAction) {
        QMimeData data;
        data.setUrls(urls);
        // Both events go to the native window rather than to the grid widget, so Qt itself routes
        // them to whatever lies under the point, as it would for a real drag.
        QWindow* window = form1->windowHandle();
        // The point 100,60 inside the grid is turned into coordinates of the top-level window,
        // which is where the window's events are placed.
        const QPoint at = form1->StringGrid1->mapTo(form1.get(), QPoint(100, 60));
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        // If the enter is refused, no drop follows; none is sent and the result is IgnoreAction.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent dropped(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &dropped);
        // Only an accepted drop reports its action, so a drop that reaches the window but is
        // ignored also counts as IgnoreAction.
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }

    // Rows are counted from 1 as the grid shows them, so row 1 reads model row 0, and column 0
    // holds the kanji.
    QString kanjiCell(int row) const {
        return form1->StringGrid1->model()->index(row - 1, 0).data().toString();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init() { openMainWindow(); }

    void cleanup() { form1.reset(); }

    void droppedFileLoadsAsTheDialogWould() {
        writeFile(file(QStringLiteral("three.csv")), Cp932Line + Cp932Line + Cp932Line);
        // Three lines give a count of three. The spin box's upper bound follows that count, while
        // its shown text stays 10.
        QCOMPARE(drop({QUrl::fromLocalFile(file(QStringLiteral("three.csv")))}), Qt::CopyAction);
        QTRY_COMPARE(form1->DataCount(), 3);
        QCOMPARE(form1->SpinEdit1->maxValue(), 3);
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
        QCOMPARE(kanjiCell(1), QStringLiteral("漢字"));
    }

    void droppedUtf8FileLoads() {
        // EF BB BF is the UTF-8 byte order mark, and the file is expected to load as UTF-8 rather
        // than as the CP932 of the other tests.
        writeFile(file(QStringLiteral("utf8.csv")),
                  QByteArray("\xEF\xBB\xBF") + QStringLiteral("読書,どくしょ\n").toUtf8());
        QCOMPARE(drop({QUrl::fromLocalFile(file(QStringLiteral("utf8.csv")))}), Qt::CopyAction);
        QTRY_COMPARE(form1->DataCount(), 1);
        QCOMPARE(kanjiCell(1), QStringLiteral("読書"));
    }

    void aMoveIsTakenAsACopy() {
        const QString path = file(QStringLiteral("move.csv"));
        writeFile(path, Cp932Line);
        // Copy and move are both offered, and the window answers with copy, so the dropped file
        // must still exist afterward.
        QCOMPARE(drop({QUrl::fromLocalFile(path)}, Qt::CopyAction | Qt::MoveAction),
                 Qt::CopyAction);
        QTRY_COMPARE(form1->DataCount(), 1);
        QVERIFY(QFile::exists(path));
    }

    void refusedDrops_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("message");
        const QString one = file(QStringLiteral("one.csv"));
        const QString two = file(QStringLiteral("two.csv"));
        const QString folder = file(QStringLiteral("folder"));
        const QString pipe = file(QStringLiteral("pipe.csv"));
        const QString lacking = file(QStringLiteral("lacking.csv"));
        const QString missing = file(QStringLiteral("missing.csv"));
        writeFile(one, Cp932Line);
        writeFile(two, Cp932Line);
        QDir().mkpath(folder);
        // A pipe left over from an earlier run would make mkfifo fail, so the name is cleared
        // first.
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The second line begins with a character outside Shift_JIS, and the expected message
        // names both that character and its line, 2.
        writeFile(lacking, QStringLiteral("漢字,かんじ\n𠮟る,しかる\n").toUtf8());
        const QUrl remote(QStringLiteral("https://example.com/words.csv"));

        QTest::newRow("two files")
            << QList<QUrl>{QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)}
            << QStringLiteral("ファイルは一つずつドロップしてください.");
        QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(folder)}
                                  << QStringLiteral("フォルダ %1 は読み込めません.").arg(folder);
        QTest::newRow("a remote URL")
            << QList<QUrl>{remote}
            << QStringLiteral("https://example.com/words.csv "
                              "はこのコンピュータのファイルではないので読み込めません.");
        QTest::newRow("a named pipe") << QList<QUrl>{QUrl::fromLocalFile(pipe)}
                                      << QStringLiteral("ファイル %1 は開けません.").arg(pipe);
        QTest::newRow("a missing file") << QList<QUrl>{QUrl::fromLocalFile(missing)}
                                        << QStringLiteral("ファイル %1 は開けません.").arg(missing);
        QTest::newRow("a character Shift_JIS lacks")
            << QList<QUrl>{QUrl::fromLocalFile(lacking)}
            << QStringLiteral("ファイル %1 の 2 行目の「𠮟」は Shift_JIS で表せません.")
                   .arg(lacking);
    }

    void refusedDrops() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, message);
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        // The window still takes each of these drops as a copy. The refusal comes afterward as an
        // error box, which the driver answers with OK.
        QCOMPARE(drop(urls), Qt::CopyAction);
        // This waits for the box, and on a timeout it prints the names of the expectations that
        // never came.
        QTRY_VERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        // After a refusal nothing is loaded: there are no rows, the first cell is empty, and the
        // spin bound stays at 1999, its value with no list.
        QCOMPARE(form1->DataCount(), 0);
        QCOMPARE(kanjiCell(1), QString());
        QCOMPARE(form1->SpinEdit1->maxValue(), 1999);
    }

    void nothingIsTakenWhileTheQuizWindowIsUp() {
        const QString path = file(QStringLiteral("five.csv"));
        writeFile(path, Cp932Line + Cp932Line + Cp932Line + Cp932Line + Cp932Line);
        form1->openWordList(path);
        QCOMPARE(form1->DataCount(), 5);
        form1->SpinEdit1->setValue(2);
        const QString other = file(QStringLiteral("other.csv"));
        writeFile(other, "x,y\n");
        Qt::DropAction taken = Qt::CopyAction;
        ModalDriver driver;
        // The drop is made from inside the modal quiz window while it is up, and only after that
        // is the window closed with Button3.
        driver.expect(QStringLiteral("Form2"), [&](QWidget* w) {
            taken = drop({QUrl::fromLocalFile(other)});
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        QCOMPARE(taken, Qt::IgnoreAction);
        // A short wait lets any load the drop might have started show up before the grid is
        // checked for the first list's word.
        QTest::qWait(50);
        QCOMPARE(kanjiCell(1), QStringLiteral("漢字"));
    }

    void dragWithoutUrlsIsNotTaken() {
        QMimeData data;
        data.setText(QStringLiteral("漢字,かんじ"));
        const QPoint at = form1->StringGrid1->mapTo(form1.get(), QPoint(100, 60));
        // Text alone, with no URLs, must already be refused at the enter stage.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1->windowHandle(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

SORIVAN_GUI_TEST_MAIN(TestDrop)
#include "DropTest.moc"
