// The two windows driven as a user drives them: clicks, typed text, the file
// dialogs and the boxes, all through the real widgets.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "widgets/ApplicationTitle.h"
#include "widgets/SpinEdit.h"
#include "widgets/WordTableModel.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "wordlist/WordTable.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>
#include <memory>
#include <unistd.h>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

using sorivan::widgets::applicationTitle;

using sorivan::tests::readFile;
using sorivan::tests::writeFile;

namespace {

// Drives the main window TForm1 and the quiz window TForm2 by mouse and keyboard. The tests cover
// the start state, the layout when resized, the focus order, Enter and Escape handling, making and
// saving quizzes, refusals, the exit question, the grid's context menu and load errors. init
// builds a fresh main window for every test function, and cleanup destroys it. A ModalDriver meets
// dialogs and boxes, set up before the click that opens them; a BoxSeen records a box's text,
// title, icon and buttons for comparison afterwards. The helpers read the quiz text as lines, name
// the focused control, walk the focus with Tab or Shift+Tab, and count button clicks.
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

QStringList memoLines(const TForm2& form) {
    // Splits on '\n' only, so text ending in a line end gives an empty last entry. endToEndRoad
    // counts 11 entries for 10 lines because of it.
    return form.Memo1->toPlainText().split(u'\n');
}

// The control that has the focus, the number box standing for its field.
QWidget* focused() {
    QWidget* w = QApplication::focusWidget();
    // The SpinEdit's inner line edit is what really holds the focus. Mapping it to its parent lets
    // focus lists name the SpinEdit1 member.
    if (w && qobject_cast<sorivan::widgets::SpinEdit*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

// Presses key on whatever has the focus, steps times; where the focus went.
QList<QWidget*> walk(Qt::Key key, int steps) {
    // Backtab is sent with Shift held, the way Shift+Tab arrives from a keyboard.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QList<QWidget*> seen;
    for (int i = 0; i < steps; ++i) {
        // Each press goes to whatever holds the focus after the previous press, so the steps
        // follow the focus chain as a user's keys would.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        seen << focused();
    }
    return seen;
}

// Counts the clicks of the given buttons while it lives.
struct ClickCounter {
    // Each lambda captures this, so the counter must stay where it was built while connected. The
    // destructor disconnects, so no click reaches it after it is gone.
    explicit ClickCounter(const QList<QPushButton*>& buttons) {
        for (QPushButton* button : buttons)
            connections << QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    ~ClickCounter() {
        for (const auto& c : connections)
            QObject::disconnect(c);
    }
    int clicks = 0;
    QList<QMetaObject::Connection> connections;
};

} // namespace

// Every slot starts from the window openMainWindow builds in init, with no word list loaded unless
// the test loads one.
class TestWindows : public MainWindowFixture {
    Q_OBJECT

    // The name typed into the open dialog, the window left as the dialog leaves it.
    void loadByTyping(const QString& path) {
        ModalDriver driver;
        // The path is typed into the dialog named OpenDialog1 that Button1 opens. The window is
        // left in whatever state the load puts it in.
        driver.typeFileName(QStringLiteral("OpenDialog1"), path);
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        QVERIFY2(driver.done(), "the open dialog did not come");
    }

    // Makes a quiz and closes the quiz window again with its "終了".
    void makeAndCloseQuiz() {
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            // Button3 is the quiz window's 終了. Clicking it closes the window, so the click on
            // Button2 can return.
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), "the quiz window did not come");
    }

    // Presses "問題作成" and returns the information box it answers with.
    BoxSeen refusalBox() {
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        // With no box, a warning is logged and an empty BoxSeen is returned, so the caller's text
        // comparison fails.
        if (!driver.done())
            qWarning("no information box");
        return seen;
    }

private slots:
    void init() { openMainWindow(); }

    void cleanup() { form1.reset(); }

    void startState() {
        using sorivan::wordlist::WordTable;
        const QAbstractItemModel* model = form1->StringGrid1->model();
        // 1999 rows with no list loaded. Row headers count from 1, so section 1998 reads "1999".
        QCOMPARE(model->rowCount(), 1999);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("          漢　  　 字"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("          読 み か た"));
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(model->headerData(1998, Qt::Vertical).toString(), QStringLiteral("1999"));
        // The cells are read-only: the edit flag is masked off.
        QCOMPARE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
        QCOMPARE(form1->StringGrid1->verticalHeader()->width(), 32);
        QCOMPARE(form1->StringGrid1->columnWidth(0), 170);
        QCOMPARE(form1->StringGrid1->rowHeight(0), 24);
        QVERIFY(form1->RadioButton1->isChecked());
        QVERIFY(!form1->RadioButton2->isChecked());
        QVERIFY(form1->CheckBox1->isChecked());
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
        QCOMPARE(form1->DataCount(), 0);
        QCOMPARE(form1->size(), QSize(434, 265));
        QCOMPARE(form1->minimumSize(), QSize(434, 265));
        QCOMPARE(form1->Form2->size(), QSize(576, 411));
        // The quiz window's size is fixed: its minimum equals its maximum.
        QCOMPARE(form1->Form2->minimumSize(), form1->Form2->maximumSize());
        QVERIFY(!form1->Form2->isVisible());
        QCOMPARE(QApplication::focusWidget(), form1->StringGrid1);

        // The focus order, with the number box standing for its edit field.
        const QList<QWidget*> expected = {
            form1->StringGrid1, form1->Button1, form1->RadioButton1, form1->RadioButton2,
            form1->SpinEdit1,   form1->Button2, form1->CheckBox1,    form1->Button3};
        QList<QWidget*> order;
        QWidget* w = form1->StringGrid1;
        // The chain is followed from the grid round to the grid again. Widgets not in expected are
        // skipped, the SpinEdit's children count as the SpinEdit, and each widget is listed at its
        // first visit only.
        do {
            QWidget* named = w->parentWidget() == form1->SpinEdit1 ? form1->SpinEdit1 : w;
            if (expected.contains(named) && !order.contains(named))
                order << named;
            w = w->nextInFocusChain();
        } while (w != form1->StringGrid1);
        QCOMPARE(order, expected);
    }

    // The window opens at its laid-out size and grows, maximized too: the
    // grid takes the room, the controls below it keep to the bottom left.
    void mainWindowGrows() {
        TForm1& f = *form1;
        // The laid-out geometry. Growing the window by 300×300 must stretch the grid by exactly
        // that, while the controls below it move down 300 and keep their x.
        const QRect grid(16, 20, 401, 120);
        QCOMPARE(f.StringGrid1->geometry(), grid);
        QCOMPARE(f.Button1->geometry(), QRect(16, 156, 97, 25));
        QCOMPARE(f.GroupBox1->geometry(), QRect(132, 152, 261, 97));
        QCOMPARE(f.Button3->geometry(), QRect(16, 196, 97, 25));
        QVERIFY(f.maximumWidth() > 434 && f.maximumHeight() > 265);

        f.resize(734, 565);
        QTRY_COMPARE(f.size(), QSize(734, 565));
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 734, 565));
        QCOMPARE(f.StringGrid1->geometry(), grid.adjusted(0, 0, 300, 300));
        QCOMPARE(f.Button1->geometry(), QRect(16, 456, 97, 25));
        QCOMPARE(f.GroupBox1->geometry(), QRect(132, 452, 261, 97));
        QCOMPARE(f.Button3->geometry(), QRect(16, 496, 97, 25));

        f.resize(200, 100);
        // Below the minimum the window stays at 434×265, and the grid returns to its laid-out
        // rectangle.
        QTRY_COMPARE(f.size(), QSize(434, 265));
        QCOMPARE(f.StringGrid1->geometry(), grid);

        f.showMaximized();
        QTRY_VERIFY(f.width() > 434 && f.height() > 265);
        // The margins hold when maximized: 434 − 401 = 33 beside the grid, and 265 − 196 = 69 from
        // Button3's top to the bottom.
        QCOMPARE(f.StringGrid1->width(), f.width() - 33);
        QCOMPARE(f.Button3->y(), f.height() - 69);
    }

    // The radio group is one stop, at its checked button, as on any desktop;
    // the arrow keys move the choice within it and the cell within the grid.
    void tabWalksTheMainWindow() {
        TForm1& f = *form1;
        QCOMPARE(focused(), f.StringGrid1);
        QTest::keyClick(f.StringGrid1, Qt::Key_Down);
        QTest::keyClick(f.StringGrid1, Qt::Key_Right);
        const QModelIndex cell = f.StringGrid1->currentIndex();
        QCOMPARE(cell.row(), 1);
        QCOMPARE(cell.column(), 1);

        // Seven Tabs go round the whole chain back to the grid. The radio group is a single stop,
        // at RadioButton1, the checked one.
        QCOMPARE(walk(Qt::Key_Tab, 7),
                 (QList<QWidget*>{f.Button1, f.RadioButton1, f.SpinEdit1, f.Button2, f.CheckBox1,
                                  f.Button3, f.StringGrid1}));
        QCOMPARE(f.StringGrid1->currentIndex(), cell); // Tab moved no cell
        QCOMPARE(walk(Qt::Key_Backtab, 7),
                 (QList<QWidget*>{f.Button3, f.CheckBox1, f.Button2, f.SpinEdit1, f.RadioButton1,
                                  f.Button1, f.StringGrid1}));

        // Two Tabs reach RadioButton1; Down then checks RadioButton2 and moves the focus with it.
        walk(Qt::Key_Tab, 2);
        QTest::keyClick(f.RadioButton1, Qt::Key_Down);
        QCOMPARE(focused(), f.RadioButton2);
        QVERIFY(f.RadioButton2->isChecked());
        // From then on the group's stop is RadioButton2, from either direction.
        QCOMPARE(walk(Qt::Key_Tab, 1), QList<QWidget*>{f.SpinEdit1});
        QCOMPARE(walk(Qt::Key_Backtab, 2), (QList<QWidget*>{f.RadioButton2, f.Button1}));
        QCOMPARE(walk(Qt::Key_Tab, 1), QList<QWidget*>{f.RadioButton2});
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Keypad Enter carries the keypad modifier, as it does when it comes from a real keypad.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Shift+Tab from the grid wraps round to Button3, the last stop.
        walk(Qt::Key_Backtab, 1);
        QCOMPARE(focused(), form1->Button3);
        BoxSeen seen;
        ModalDriver driver;
        // Answered いいえ, so the window must still be visible afterwards.
        driver.answerBox(QStringLiteral("ConfirmationBox"), QStringLiteral("いいえ(&N)"), &seen);
        QTest::keyClick(form1->Button3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(driver.done());
        QCOMPARE(seen.text, QStringLiteral("終了しますか？"));
        QVERIFY(form1->isVisible());

        // In the number box Enter is refused and presses no button.
        reactivate();
        // Counts clicks on all three main buttons, so a default-button press from the number box
        // would show up as a click.
        ClickCounter counter({form1->Button1, form1->Button2, form1->Button3});
        QLineEdit* edit = form1->SpinEdit1->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(counter.clicks, 0);
        // The text stays 10: Enter in the box neither presses a button nor changes the value.
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
    }

    // In the quiz window Tab walks the controls and types no TAB, Enter in
    // the text is a new line, Esc keeps the window open, and Enter on
    // "終了" closes it. The window is the main window's transient child.
    void keyboardInTheQuizWindow() {
        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        typeCount(QStringLiteral("2"));
        // Everything is recorded inside the handler and compared after the window closes. A
        // failing QCOMPARE inside the handler would return before the window was closed.
        struct Seen {
            bool transient = false;
            QWidget* first = nullptr;
            QList<QWidget*> forward, backward;
            QString textBefore, textAfterTabs;
            // clicks starts at -1, so a handler that stopped early fails the zero-click check.
            int linesBefore = 0, linesAfterEnter = 0, lineAfterDown = 0, clicks = -1;
            bool openAfterEscape = false;
        } seen;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [this, &seen](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            // If the window never becomes active, the handler returns, and the recorded defaults
            // fail the checks that follow.
            if (!QTest::qWaitForWindowActive(form))
                return;
            seen.transient = form->parentWidget() == form1.get() && form->windowHandle() &&
                             form->windowHandle()->transientParent() == form1->windowHandle() &&
                             form->isModal();
            seen.first = focused();
            seen.textBefore = form->Memo1->toPlainText();
            // Five Tabs go round the four buttons back to Memo1, and five Shift+Tabs come back
            // again. The text read before and after shows no TAB was typed.
            seen.forward = walk(Qt::Key_Tab, 5);
            seen.backward = walk(Qt::Key_Backtab, 5);
            seen.textAfterTabs = form->Memo1->toPlainText();

            ClickCounter counter(
                {form->Button1, form->Button2, form->Button3, form->printPreviewButton});
            seen.linesBefore = form->Memo1->blockCount();
            // Return and keypad Enter each add one block to the text, so there are two more lines.
            QTest::keyClick(form->Memo1, Qt::Key_Return);
            QTest::keyClick(form->Memo1, Qt::Key_Enter, Qt::KeypadModifier);
            seen.linesAfterEnter = form->Memo1->blockCount();
            form->Memo1->moveCursor(QTextCursor::Start);
            // From the start of the text, Down lands in block 1, showing that the arrow keys move
            // within the text.
            QTest::keyClick(form->Memo1, Qt::Key_Down);
            seen.lineAfterDown = form->Memo1->textCursor().blockNumber();
            QTest::keyClick(form->Memo1, Qt::Key_Escape);
            // A short wait lets a close caused by Escape take effect before visibility is read.
            QTest::qWait(50);
            seen.openAfterEscape = form->isVisible();
            seen.clicks = counter.clicks;

            // Two Shift+Tabs from Memo1 reach printPreviewButton and then Button3. Return presses
            // Button3, which closes the window.
            walk(Qt::Key_Backtab, 2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), "the quiz window did not come");

        const TForm2& f = *form1->Form2;
        QVERIFY(!f.isVisible());
        QVERIFY(seen.transient);
        QCOMPARE(seen.first, f.Memo1);
        // "プレビュー" comes last, after the order Memo1, 印刷, 保存, 終了.
        QCOMPARE(seen.forward,
                 (QList<QWidget*>{f.Button1, f.Button2, f.Button3, f.printPreviewButton, f.Memo1}));
        QCOMPARE(seen.backward,
                 (QList<QWidget*>{f.printPreviewButton, f.Button3, f.Button2, f.Button1, f.Memo1}));
        QCOMPARE(seen.textAfterTabs, seen.textBefore);
        QCOMPARE(seen.linesAfterEnter, seen.linesBefore + 2);
        QCOMPARE(seen.lineAfterDown, 1);
        QVERIFY(seen.openAfterEscape);
        QCOMPARE(seen.clicks, 0);
    }

    // Four-digit row numbers fit the 32-pixel column: drawn twice as wide,
    // the number stays left of the column's edge line, and drawn at 32
    // pixels it keeps all its ink.
    void rowNumbersShowWhole() {
        QTableView* grid = form1->StringGrid1;
        QHeaderView* rows = grid->verticalHeader();
        // Scrolls the section to the top, then grabs that 24-pixel strip of the row header at its
        // current width.
        const auto shot = [&](int section) {
            grid->scrollTo(grid->model()->index(section, 0), QAbstractItemView::PositionAtTop);
            return rows->viewport()
                ->grab(QRect(0, rows->sectionViewportPosition(section), rows->width(), 24))
                .toImage();
        };
        // Counts dark pixels, gray below 128, in rows 2 to 21 between x from and to.
        const auto ink = [](const QImage& image, int from, int to) {
            int dark = 0;
            for (int y = 2; y < 22; ++y)
                for (int x = from; x < to; ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        // Sections are 0-based while labels start at 1, so label 1000 is section 999.
        for (const int row : {1000, 1888, 1999}) {
            const QImage narrow = shot(row - 1);
            // Drawn 64 wide, no ink may fall from x 31 on, and the 32-wide shot must hold the same
            // ink in 0..31 as the wide one. Equal counts mean nothing is cut.
            rows->setFixedWidth(64);
            const QImage wide = shot(row - 1);
            // The width goes back to 32 before the next row is drawn.
            rows->setFixedWidth(32);
            const int inside = ink(wide, 0, 31);
            QVERIFY2(inside > 0 && ink(wide, 31, 62) == 0 && ink(narrow, 0, 31) == inside,
                     qPrintable(QStringLiteral("%1: %2 of %3, %4 beyond")
                                    .arg(row)
                                    .arg(ink(narrow, 0, 31))
                                    .arg(inside)
                                    .arg(ink(wide, 31, 62))));
        }
    }

    // The quiz window's content is made on first use and then kept: shown
    // before any quiz it is whole, and later quizzes use the same view.
    void quizWindowWholeOnFirstUse() {
        TForm2* form2 = form1->Form2;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            QVERIFY(form->Memo1 && form->Memo1->isVisible());
            QCOMPARE(form->Memo1->geometry(), QRect(16, 32, 549, 301));
            QCOMPARE(form->Memo1->font().pixelSize(), 19);
            QCOMPARE(QFontInfo(form->Memo1->font()).family(), QStringLiteral("IPAGothic"));
            for (QPushButton* button : {form->Button1, form->Button2, form->Button3})
                QCOMPARE(button->font(), form->font());
            QCOMPARE(form->Button3->geometry(), QRect(452, 356, 75, 25));
            QCOMPARE(QApplication::focusWidget(), form->Memo1);
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        });
        // ShowModal is called straight after start, before any list or quiz, to see the view whole
        // on its first showing. Its text stays empty.
        form2->ShowModal();
        QVERIFY2(driver.done(), "the quiz window did not come");
        QCOMPARE(form2->memoText(), QString());

        // The pointer is kept to show that the quiz made later reuses this editor.
        QPlainTextEdit* const memo = form2->Memo1;
        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        typeCount(QStringLiteral("2"));
        makeAndCloseQuiz();
        QCOMPARE(form2->Memo1, memo);
        QVERIFY(memo->toPlainText().contains(QStringLiteral("( 2)")));
    }

    void endToEndRoad() {
        QTemporaryDir dir;
        loadByTyping(Fixtures + QStringLiteral("/words10.csv"));
        QCOMPARE(form1->DataCount(), 10);
        // Loading 10 rows caps the number box at 10.
        QCOMPARE(form1->SpinEdit1->maxValue(), 10);
        QCOMPARE(form1->StringGrid1->model()->index(0, 0).data().toString(),
                 QStringLiteral("漢字"));
        typeCount(QStringLiteral("5"));

        // "quiz.doc" typed: the extension is replaced, not kept.
        BoxSeen saved;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
        });
        // quiz.doc is typed, but the file is written as quiz.txt beside it, and the box reports
        // that full path.
        driver.typeFileName(QStringLiteral("SaveDialog1"),
                            dir.filePath(QStringLiteral("quiz.doc")));
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &saved);
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));

        const QString written = dir.filePath(QStringLiteral("quiz.txt"));
        // The saved bytes must equal the fixture for a 5-question reading quiz.
        QCOMPARE(readFile(written), readFile(Fixtures + QStringLiteral("/quiz-reading-5.txt")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quiz.doc"))));
        QCOMPARE(saved.text, written);
        QCOMPARE(saved.title, applicationTitle());
        QCOMPARE(saved.icon, int(QMessageBox::NoIcon));
        QCOMPARE(saved.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!form1->Form2->isVisible());

        // The run's sequence goes on: the next three rows drawn are 2, 4 and 5.
        typeCount(QStringLiteral("3"));
        // RadioButton2 switches the second quiz to the 書き取り heading, and CheckBox1 is clicked off
        // from its checked start.
        form1->RadioButton2->click();
        form1->CheckBox1->click();
        makeAndCloseQuiz();
        const QStringList lines = memoLines(*form1->Form2);
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("小テスト（書き取り）"));
        QVERIFY(lines.value(4).startsWith(QStringLiteral("( 1)がっこう ")));
        QVERIFY(lines.value(6).startsWith(QStringLiteral("( 2)しゅくだい ")));
        QVERIFY(lines.value(8).startsWith(QStringLiteral("( 3)としょかん ")));
        QCOMPARE(lines.size(), 11); // 10 lines and the empty place after the last line end
    }

    void refusals() {
        BoxSeen seen = refusalBox();
        QCOMPARE(seen.text, QStringLiteral("データが読み込まれていません！"));
        QCOMPARE(seen.title, applicationTitle());
        QCOMPARE(seen.icon, int(QMessageBox::NoIcon));

        // 10 asked, 5 loaded, the box not visited since: turned away.
        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        // Loading 5 rows leaves the earlier 10 in the box, so Button2 is refused.
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
        QCOMPARE(refusalBox().text, QStringLiteral("問題数が元データ数を超えています！"));

        // Into the box and out again brings it within range.
        reactivate();
        // Clicking into the box and then pressing Button2 takes the focus out of it again, which
        // clamps the value to the 5 loaded rows.
        QTest::mouseClick(form1->SpinEdit1->lineEdit(), Qt::LeftButton);
        QVERIFY(form1->SpinEdit1->lineEdit()->hasFocus());
        makeAndCloseQuiz();
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("5"));
        QStringList lines = memoLines(*form1->Form2);
        QVERIFY(lines.value(12).startsWith(QStringLiteral("( 5)")));
        const QString quizText = form1->Form2->Memo1->toPlainText();

        // A refusal leaves the last quiz as it was.
        form1->N1Click();
        QCOMPARE(refusalBox().text, QStringLiteral("データが読み込まれていません！"));
        QCOMPARE(form1->Form2->Memo1->toPlainText(), quizText);

        // "1.5" reads as the minimum: one question.
        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        // 1.5 is not taken as a count: the box falls back to its minimum, giving one question.
        typeCount(QStringLiteral("1.5"));
        makeAndCloseQuiz();
        lines = memoLines(*form1->Form2);
        QVERIFY(lines.value(4).startsWith(QStringLiteral("( 1)")));
        QVERIFY(!form1->Form2->Memo1->toPlainText().contains(QStringLiteral("( 2)")));
    }

    void exitQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("yes") << QStringLiteral("はい(&Y)") << true;
        QTest::newRow("no") << QStringLiteral("いいえ(&N)") << false;
        QTest::newRow("escape") << QString() << false;
    }

    void exitQuestion() {
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        BoxSeen seen;
        ModalDriver driver;
        if (answer.isEmpty())
            driver.pressEscape(QStringLiteral("ConfirmationBox"), &seen);
        else
            driver.answerBox(QStringLiteral("ConfirmationBox"), answer, &seen);
        QTest::mouseClick(form1->Button3, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(seen.text, QStringLiteral("終了しますか？"));
        QCOMPARE(seen.title, QStringLiteral("確認"));
        QCOMPARE(seen.icon, int(QMessageBox::Question));
        QCOMPARE(seen.buttons,
                 (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QCOMPARE(seen.defaultButton, QStringLiteral("はい(&Y)"));
        QCOMPARE(seen.escapeButton, QStringLiteral("いいえ(&N)"));
        QCOMPARE(form1->isVisible(), !ends);
        // The window object lives until cleanup, so DataCount can be read even after it closed.
        // The list is untouched in every row.
        QCOMPARE(form1->DataCount(), 5);
    }

    void clearAllFromTheMenu() {
        loadByTyping(Fixtures + QStringLiteral("/words10.csv"));
        QTableView* grid = form1->StringGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
        // A context-menu event at the centre of cell (1,1), its global position mapped from the
        // viewport, opens PopupMenu1 as a right click would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QTRY_VERIFY(form1->PopupMenu1->isVisible());
        QStringList entries;
        // Separators are listed as "-", so the comparison also fixes where they sit.
        for (const QAction* action : form1->PopupMenu1->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(
            entries,
            (QStringList{QStringLiteral("すべてクリア"), QStringLiteral("-"),
                         QStringLiteral("先頭へジャンプ"), QStringLiteral("最後へジャンプ"),
                         QStringLiteral("-"), QStringLiteral("選択した行から出題"),
                         QStringLiteral("出題範囲を解除"), QStringLiteral("学年で選ぶ…"),
                         QStringLiteral("-"), QStringLiteral("例文で出題"), QStringLiteral("-"),
                         QStringLiteral("結果を記録…"), QStringLiteral("間違えた語を出題範囲に"),
                         QStringLiteral("間違えた語を書き出す…"), QStringLiteral("復習を出題"),
                         QStringLiteral("-"), QStringLiteral("乱数を変える…"), QStringLiteral("-"),
                         QStringLiteral("Sorivan について…")}));
        // N1 is clicked inside its own action rectangle, and the menu must close afterwards.
        QTest::mouseClick(form1->PopupMenu1, Qt::LeftButton, {},
                          form1->PopupMenu1->actionGeometry(form1->N1).center());
        QTRY_VERIFY(!form1->PopupMenu1->isVisible());

        QCOMPARE(form1->DataCount(), 0);
        const auto& table = form1->table();
        // The table is read by 1-based row through all 1999 rows, and both columns must be empty.
        for (int row = 1; row <= 1999; ++row) {
            QVERIFY(table.cell(1, row).empty());
            QVERIFY(table.cell(2, row).empty());
        }
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("          漢　  　 字"));
        // The headers are kept: the row labels still count from 1.
        QCOMPARE(grid->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
        QCOMPARE(form1->SpinEdit1->maxValue(), 10); // the maximum stays until the next load
    }

    void jumps() {
        loadByTyping(Fixtures + QStringLiteral("/words10.csv"));
        // N4 moves the cursor to the last loaded row, index 9 of 10. Loading a shorter list does
        // not move it back; N3 moves it to the first row.
        form1->N4->trigger();
        QCOMPARE(form1->StringGrid1->currentIndex().row(), 9);
        loadByTyping(Fixtures + QStringLiteral("/words5.csv")); // the cell cursor stays put
        QCOMPARE(form1->StringGrid1->currentIndex().row(), 9);
        form1->N3->trigger();
        QCOMPARE(form1->StringGrid1->currentIndex().row(), 0);
    }

    void missingWordList() {
        QTemporaryDir dir;
        // Nothing exists at this path in a fresh temporary folder, so the load fails with an error
        // box naming the path.
        const QString missing = dir.filePath(QStringLiteral("missing.csv"));
        BoxSeen seen;
        ModalDriver driver;
        driver.typeFileName(QStringLiteral("OpenDialog1"), missing);
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        QVERIFY(driver.done());
        QCOMPARE(seen.text, QStringLiteral("ファイル %1 は開けません.").arg(missing));
        QCOMPARE(seen.title, applicationTitle());
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        // 1999 is the maximum the window starts with, left as it was.
        QCOMPARE(form1->SpinEdit1->maxValue(), 1999); // the failed load sets no maximum
        QVERIFY(form1->isVisible());
    }

    void cancelledLoadSetsTheMaximum() {
        ModalDriver driver;
        driver.cancelDialog(QStringLiteral("OpenDialog1"));
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        QVERIFY(driver.done());
        // Cancelling the dialog sets the maximum to 0, while the 10 already in the box remains.
        QCOMPARE(form1->SpinEdit1->maxValue(), 0);
        QCOMPARE(form1->SpinEdit1->text(), QStringLiteral("10"));
    }

    void savingFailures_data() {
        QTest::addColumn<QString>("target");  // typed into the save dialog, under the temp dir
        QTest::addColumn<QString>("written"); // the path saving aims at
        QTest::addColumn<bool>("typeKanji");  // 𠮟 typed into line 3
        QTest::addColumn<QString>("message"); // %1: the full path written
        const QString cannot = QStringLiteral("ファイル %1 を作成できません.");
        // "none" is never created, "plain" is a file, and "locked" cannot be written into. In each
        // row the typed name gets .txt added.
        QTest::newRow("no such folder") << "none/quiz"
                                        << "none/quiz.txt" << false << cannot;
        QTest::newRow("a file for a folder") << "plain/quiz"
                                             << "plain/quiz.txt" << false << cannot;
        QTest::newRow("folder not writable") << "locked/quiz"
                                             << "locked/quiz.txt" << false << cannot;
        QTest::newRow("unencodable character")
            << "old.txt"
            << "old.txt" << true << QStringLiteral("3 行目の「𠮟」は Shift_JIS で保存できません.");
    }

    void savingFailures() {
        QFETCH(QString, target);
        QFETCH(QString, written);
        QFETCH(bool, typeKanji);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The folder is set up the same for every row: plain as a file, old.txt with known
        // content, and locked with read and search rights only.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "not a folder"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("old.txt")), "old quiz\r\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        // The locked row is skipped for root, whom file permissions do not stop.
        if (target.startsWith(QStringLiteral("locked")) && geteuid() == 0)
            QSKIP("root writes into any folder");

        loadByTyping(Fixtures + QStringLiteral("/words5.csv"));
        typeCount(QStringLiteral("2"));
        BoxSeen seen;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [typeKanji](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            if (typeKanji) {
                // Block 2 is the third line, the one the message names.
                QTextCursor cursor(form->Memo1->document()->findBlockByNumber(2));
                cursor.insertText(QStringLiteral("𠮟"));
            }
            QTest::mouseClick(form->Button2, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("SaveDialog1"), dir.filePath(target));
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));

        // Only the messages with %1 get the full written path filled in.
        QCOMPARE(seen.text, message.contains(u'%') ? message.arg(dir.filePath(written)) : message);
        QCOMPARE(seen.title, applicationTitle());
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        if (typeKanji) // the text stays in the window as typed
            QVERIFY(form1->Form2->Memo1->toPlainText().contains(QStringLiteral("𠮟")));
        // old.txt keeps its bytes in every row, including the one aimed at it, so a failed save
        // leaves an existing file unchanged.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("old.txt"))), QByteArray("old quiz\r\n"));
        // No file may be left at the failed path; old.txt is the exception because it existed
        // beforehand.
        QVERIFY(!QFile::exists(dir.filePath(written)) || written == QStringLiteral("old.txt"));
        // Write rights are given back to locked once the checks have passed.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A list longer than the grid is cut at its last row, and the box after
    // the load says how many lines were left out; a list that fits says nothing.
    void linesPastTheLastRowAreTold() {
        QTemporaryDir dir;
        // 1999 lines fit exactly. 2010 runs 11 past the last row, and only then is a box expected.
        for (const int lines : {1999, 2010}) {
            QByteArray bytes;
            for (int row = 1; row <= lines; ++row)
                bytes += "k" + QByteArray::number(row) + ",r" + QByteArray::number(row) + "\r\n";
            const QString list = dir.filePath(QStringLiteral("long-%1.csv").arg(lines));
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            file.close();
            BoxSeen seen;
            ModalDriver driver;
            if (lines > 1999)
                driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
            // openWordList is called directly, so no file dialog takes part.
            form1->openWordList(list);
            QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
            // No modal window may still be open once the load returns.
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(form1->DataCount(), 1999);
            // 2010 − 1999 = 11 lines were left out, and the box must say so.
            if (lines > 1999)
                QVERIFY2(seen.text.contains(QStringLiteral("残りの 11 行は読み込んでいません")),
                         qPrintable(seen.text));
        }
    }
};

SORIVAN_GUI_TEST_MAIN(TestWindows)
#include "WindowsTest.moc"
