// The rows a quiz draws from (出題範囲), chosen as a user chooses them: rows
// selected with the mouse on the row numbers or with the keyboard, the
// grid's menu opened by a right click, the menu key or Shift+F10.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PrivateHome.h"
#include "files/QtCp932.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "widgets/SpinEdit.h"
#include "widgets/WordTableModel.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QBrush>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>
#include <QWindow>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

using sorivan::quiz::QuestionPool;
using Rows = std::vector<int>;

namespace {

// Rows 1..items: 語1,ご1 and so on, in UTF-8.
void writeWordList(const QString& path, int items) {
    QByteArray bytes;
    for (int row = 1; row <= items; ++row)
        bytes += QStringLiteral("語%1,ご%1\n").arg(row).toUtf8();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The darkest grey in a picture: text drawn dimmed is lighter than text drawn as usual.
int darkest(const QImage& image) {
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = qMin(least, qGray(image.pixel(x, y)));
    return least;
}

} // namespace

class TestRange : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;
    QString list100;
    QString list10;

    QTableView* grid() const { return form1->StringGrid1; }
    QHeaderView* rowNumbers() const { return form1->StringGrid1->verticalHeader(); }

    // Where the row number of a table row stands, in its header's viewport.
    QPoint rowNumberAt(int row) const {
        const int section = row - 1;
        grid()->scrollTo(grid()->model()->index(section, 0));
        return {rowNumbers()->width() / 2, rowNumbers()->sectionViewportPosition(section) + 12};
    }

    void clickRowNumber(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(rowNumbers()->viewport(), Qt::LeftButton, modifiers, rowNumberAt(row));
    }

    // The rows from and to both in view, from at the top.
    void dragOverRowNumbers(int from, int to) {
        grid()->scrollTo(grid()->model()->index(from - 1, 0), QAbstractItemView::PositionAtTop);
        const QPoint start = rowNumberAt(from);
        const QPoint end = rowNumberAt(to);
        QTest::mousePress(rowNumbers()->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(rowNumbers()->viewport(), (start + end) / 2);
        QTest::mouseMove(rowNumbers()->viewport(), end);
        QTest::mouseRelease(rowNumbers()->viewport(), Qt::LeftButton, {}, end);
    }

    // A right click as the window system delivers it, so the platform's
    // own context-menu event follows the press.
    void rightClick(QWidget* widget, const QPoint& at) {
        QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {},
                          widget->mapTo(form1.get(), at));
        QTRY_VERIFY(form1->PopupMenu1->isVisible());
    }

    void openMenuOnRowNumber(int row) { rightClick(rowNumbers()->viewport(), rowNumberAt(row)); }

    void chooseFromMenu(QAction* entry) {
        QMenu* menu = form1->PopupMenu1;
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    void closeMenu() {
        QTest::keyClick(form1->PopupMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!form1->PopupMenu1->isVisible());
    }

    // The pool chosen from the selection through the menu.
    void choosePool(const std::function<void()>& select) {
        select();
        openMenuOnRowNumber(1);
        QVERIFY(form1->selectionRangeAction->isEnabled());
        chooseFromMenu(form1->selectionRangeAction);
    }

    // The tooltip the mouse resting there brings up; empty for none.
    QString toolTipOver(QWidget* viewport, const QPoint& at) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000))
            return QStringLiteral("<the last tooltip stays>");
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 300) ? QToolTip::text()
                                                                          : QString();
    }

    // Clicks into the number box and out again, which brings it within range.
    void visitNumberBox() {
        QTest::mouseClick(form1->SpinEdit1->lineEdit(), Qt::LeftButton);
        grid()->setFocus();
    }

    // The sheet the core makes for this request in a fresh run, as the view shows it.
    QString expectedSheet(int count, const QuestionPool& pool) {
        sorivan::quiz::RandomGenerator fresh;
        const auto made = sorivan::quiz::makeQuiz({count, sorivan::quiz::QuizKind::Reading, true},
                                                  form1->table(), fresh, pool);
        QString text;
        for (const std::string& line : made.lines)
            text += sorivan::files::toQString(line) + u'\n';
        return text;
    }

    bool dimmed(int row) const {
        return grid()->model()->index(row - 1, 0).data(Qt::ForegroundRole).isValid();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        list100 = dir.filePath(QStringLiteral("hundred.csv"));
        list10 = dir.filePath(QStringLiteral("ten.csv"));
        writeWordList(list100, 100);
        writeWordList(list10, 10);
    }

    void init() { openMainWindow(); }

    void cleanup() { form1.reset(); }

    // After the four described entries and a separator, greyed out while
    // they would do nothing.
    void menuEntriesGreyedOut() {
        rightClick(grid()->viewport(), grid()->visualRect(grid()->model()->index(1, 1)).center());
        QStringList entries;
        for (const QAction* action : form1->PopupMenu1->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries, (QStringList{u"すべてクリア"_qs,
                                       u"-"_qs,
                                       u"先頭へジャンプ"_qs,
                                       u"最後へジャンプ"_qs,
                                       u"-"_qs,
                                       u"選択した行から出題"_qs,
                                       u"出題範囲を解除"_qs,
                                       u"学年で選ぶ…"_qs,
                                       u"-"_qs,
                                       u"例文で出題"_qs,
                                       u"-"_qs,
                                       u"結果を記録…"_qs,
                                       u"間違えた語を出題範囲に"_qs,
                                       u"間違えた語を書き出す…"_qs,
                                       u"復習を出題"_qs,
                                       u"-"_qs,
                                       u"出題するクラス"_qs,
                                       u"クラスの結果を記録…"_qs,
                                       u"名簿…"_qs,
                                       u"クラスの成績…"_qs,
                                       u"-"_qs,
                                       u"乱数を変える…"_qs,
                                       u"-"_qs,
                                       u"Sorivan について…"_qs}));
        QVERIFY(!form1->selectionRangeAction->isEnabled()); // no list loaded
        QVERIFY(!form1->clearRangeAction->isEnabled());
        // A greyed entry does nothing when clicked.
        QTest::mouseClick(form1->PopupMenu1, Qt::LeftButton, {},
                          form1->PopupMenu1->actionGeometry(form1->selectionRangeAction).center());
        QTest::qWait(50);
        QVERIFY(form1->pool().isWholeTable());
        if (form1->PopupMenu1->isVisible())
            closeMenu();

        load(list10);
        clickRowNumber(12); // past DataCount
        clickRowNumber(15, Qt::ShiftModifier);
        openMenuOnRowNumber(12);
        QVERIFY(!form1->selectionRangeAction->isEnabled());
        closeMenu();

        clickRowNumber(9);
        clickRowNumber(12, Qt::ShiftModifier); // cut to 9 and 10
        choosePool([] {});
        QCOMPARE(form1->pool().rows(), (Rows{9, 10}));
        clickRowNumber(14);
        openMenuOnRowNumber(14);
        QVERIFY(!form1->selectionRangeAction->isEnabled());
        QVERIFY(form1->clearRangeAction->isEnabled());
        chooseFromMenu(form1->clearRangeAction);
        QVERIFY(form1->pool().isWholeTable());
    }

    // Dragged over the row numbers, extended with Shift, added to with Ctrl;
    // the pool shown dimmed around it and in the tooltip; the quiz drawn
    // from it.
    void poolFromTheMouse() {
        load(list100);
        dragOverRowNumbers(41, 43);
        clickRowNumber(45, Qt::ShiftModifier);
        clickRowNumber(60, Qt::ControlModifier);
        clickRowNumber(58, Qt::ControlModifier);
        choosePool([] {});
        const Rows pool{41, 42, 43, 44, 45, 58, 60};
        QCOMPARE(form1->pool().rows(), pool);
        QCOMPARE(form1->SpinEdit1->maxValue(), 7);
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10")); // not touched

        for (int row : {1, 40, 46, 57, 59, 61, 100, 1999})
            QVERIFY2(dimmed(row), qPrintable(QString::number(row)));
        for (int row : pool)
            QVERIFY2(!dimmed(row), qPrintable(QString::number(row)));
        QVERIFY(grid()->model()->headerData(39, Qt::Vertical, Qt::ForegroundRole).isValid());
        QVERIFY(!grid()->model()->headerData(40, Qt::Vertical, Qt::ForegroundRole).isValid());

        const QString told = u"出題範囲: 41〜45, 58, 60行 (7語)"_qs;
        const QModelIndex cell = grid()->model()->index(46, 1);
        grid()->scrollTo(cell);
        // A cell's tip tells its word's grade too: 語 is taught in the second year.
        QCOMPARE(toolTipOver(grid()->viewport(), grid()->visualRect(cell).center()),
                 told + u"\n学年: 2 — 語 2"_qs);
        QCOMPARE(toolTipOver(rowNumbers()->viewport(), rowNumberAt(41)), told);

        // Drawn dimmed, as the eye sees it: row 40 and its number lighter than row 41.
        grid()->clearSelection();
        grid()->scrollTo(grid()->model()->index(39, 0), QAbstractItemView::PositionAtTop);
        const auto shot = [this](QWidget* viewport, int row, int width) {
            const int y = rowNumbers()->sectionViewportPosition(row - 1);
            return darkest(viewport->grab(QRect(2, y + 2, width, 20)).toImage());
        };
        QVERIFY(shot(grid()->viewport(), 40, 150) > shot(grid()->viewport(), 41, 150) + 40);
        QVERIFY(shot(rowNumbers()->viewport(), 40, 26) >
                shot(rowNumbers()->viewport(), 41, 26) + 40);

        // 10 asked of 7: refused as more than the range holds, until the box
        // is visited.
        QCOMPARE(refusal(), QStringLiteral("問題数が出題範囲の語数を超えています！"));
        visitNumberBox();
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("7"));
        const QString sheet = makeQuiz();
        QCOMPARE(sheet, expectedSheet(7, form1->pool()));
        for (int row : pool)
            QVERIFY(sheet.contains(QStringLiteral("語%1 ").arg(row)));
        QVERIFY(!sheet.contains(QStringLiteral("語1 ")));
    }

    // The same with the keyboard alone: Shift+arrows, Ctrl+arrows and
    // Ctrl+Space for a second block, the menu by Shift+F10 and the menu key.
    void poolFromTheKeyboard() {
        load(list10);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Down); // row 3
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier); // row 8
        QTest::keyClick(grid(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(form1->selectedDataRows(), (Rows{3, 4, 5, 8}));

        QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
        chooseWithKeys(form1->selectionRangeAction);
        QCOMPARE(form1->pool().rows(), (Rows{3, 4, 5, 8}));
        QCOMPARE(form1->SpinEdit1->maxValue(), 4);
        QCOMPARE(grid()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 u"出題範囲: 3〜5, 8行 (4語)\n学年: 2 — 語 2"_qs);

        QCOMPARE(refusal(), QStringLiteral("問題数が出題範囲の語数を超えています！"));
        visitNumberBox();
        QCOMPARE(makeQuiz(), expectedSheet(4, form1->pool()));

        openGridMenu();
        chooseWithKeys(form1->clearRangeAction);
        QVERIFY(form1->pool().isWholeTable());
        QCOMPARE(form1->SpinEdit1->maxValue(), 10);
        QVERIFY(!dimmed(1));
        QCOMPARE(grid()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 u"学年: 2 — 語 2"_qs);
        QCOMPARE(toolTipOver(rowNumbers()->viewport(), rowNumberAt(3)), QString());
    }

    // A list whose line 2 has no kanji holds four items, row 5 among them:
    // a range takes row 5 and leaves row 2 out; without one the draw is
    // over rows 1 to 4 as always.
    void poolPastAnEmptyRow() {
        const QString gap = dir.filePath(QStringLiteral("gap.csv"));
        {
            QFile file(gap);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(u"漢字,かんじ\n,からの\n表現,ひょうげん\n宿題,しゅくだい\n先生,せんせい\n"_qs
                           .toUtf8());
        }
        load(gap);
        QCOMPARE(form1->DataCount(), 4);
        clickRowNumber(1);
        clickRowNumber(5, Qt::ShiftModifier);
        choosePool([] {});
        QCOMPARE(form1->pool().rows(), (Rows{1, 3, 4, 5}));
        QCOMPARE(form1->SpinEdit1->maxValue(), 4);
        QCOMPARE(refusal(), QStringLiteral("問題数が出題範囲の語数を超えています！"));

        clickRowNumber(5);
        openMenuOnRowNumber(5);
        QVERIFY(form1->selectionRangeAction->isEnabled());
        chooseFromMenu(form1->selectionRangeAction);
        QCOMPARE(form1->pool().rows(), (Rows{5}));
        QCOMPARE(form1->SpinEdit1->maxValue(), 1);
        // A box whose least and most are one has no range: 1 is typed.
        QLineEdit* count = form1->SpinEdit1->lineEdit();
        QTest::mouseClick(count, Qt::LeftButton);
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("1"));
        const QString sheet = makeQuiz();
        QVERIFY2(sheet.contains(u"先生"_qs), qPrintable(sheet));
        QCOMPARE(sheet, expectedSheet(1, form1->pool()));
    }

    // The maximum follows the pool as a load sets it; a change of the table
    // clears the pool; what leaves the table as it was keeps it.
    void maximumAndClearing() {
        load(list100);
        const auto poolOf20 = [this] {
            clickRowNumber(41);
            clickRowNumber(60, Qt::ShiftModifier);
        };
        choosePool(poolOf20);
        QCOMPARE(form1->pool().rows().size(), 20u);
        QCOMPARE(form1->SpinEdit1->maxValue(), 20);
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
        QCOMPARE(form1->gridModel()->poolText(form1->pool()), u"出題範囲: 41〜60行 (20語)"_qs);

        // A cancelled dialog and a failed load change nothing of the table.
        {
            ModalDriver driver;
            driver.cancelDialog(QStringLiteral("OpenDialog1"));
            QTest::mouseClick(form1->Button1, Qt::LeftButton);
            QVERIFY(driver.done());
            reactivate();
        }
        QCOMPARE(form1->pool().rows().size(), 20u);
        QCOMPARE(form1->SpinEdit1->maxValue(), 20);
        {
            ModalDriver driver;
            driver.expect(QStringLiteral("OpenDialog1"), [this](QWidget* dialog) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edit->setText(dir.filePath(u"none.csv"_qs));
                QTest::keyClick(edit, Qt::Key_Return);
            });
            driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"));
            QTest::mouseClick(form1->Button1, Qt::LeftButton);
            QVERIFY(driver.done());
            reactivate();
        }
        QCOMPARE(form1->pool().rows().size(), 20u);

        // Loading: the whole table again, the maximum its DataCount. Ten
        // items over a hundred leave a hundred.
        load(list10);
        QVERIFY(form1->pool().isWholeTable());
        QCOMPARE(form1->DataCount(), 100);
        QCOMPARE(form1->SpinEdit1->maxValue(), 100);
        QVERIFY(!dimmed(50));

        // すべてクリア clears the pool and, as ever, leaves the maximum.
        choosePool([this] {
            clickRowNumber(2);
            clickRowNumber(4, Qt::ShiftModifier);
        });
        QCOMPARE(form1->SpinEdit1->maxValue(), 3);
        openMenuOnRowNumber(2);
        chooseFromMenu(form1->N1);
        QVERIFY(form1->pool().isWholeTable());
        QVERIFY(!dimmed(50));
        QCOMPARE(form1->SpinEdit1->maxValue(), 3);
        QCOMPARE(refusal(), QStringLiteral("データが読み込まれていません！"));

        // A dropped file loads, and so clears the pool.
        load(list10);
        choosePool([this] { clickRowNumber(5); });
        QCOMPARE(form1->pool().rows(), Rows{5});
        QCOMPARE(form1->SpinEdit1->maxValue(), 1);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(list100)});
        const QPoint at = grid()->mapTo(form1.get(), QPoint(100, 60));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1->windowHandle(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1->windowHandle(), &dropped);
        QTRY_COMPARE(form1->DataCount(), 100);
        QVERIFY(form1->pool().isWholeTable());
        QCOMPARE(form1->SpinEdit1->maxValue(), 100);
    }
};

int main(int argc, char* argv[]) {
    const PrivateHome home;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    sorivan::options::registerFontSubstitutes();
    QLocale::setDefault(QLocale::c());
    TestRange test;
    return QTest::qExec(&test, argc, argv);
}

#include "RangeTest.moc"
