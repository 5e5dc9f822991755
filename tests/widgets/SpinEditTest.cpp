// The number box as the user meets it: typed keys, paste and cut, steps, and
// the range rule on leaving the box.

#include "widgets/SpinEdit.h"
#include "GuiTestMain.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using sorivan::widgets::SpinEdit;

// Each action is "type:<text>", "key:<Up|Down|Return|Backspace>", "paste:<text>",
// "cut" (the whole text), "leave" (the focus goes to another control) or "click:<up|down>".
using Actions = QStringList;
// Registered so that Actions can be a QTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(Actions)

class TestSpinEdit : public QObject {
    Q_OBJECT

    QWidget window;
    // Both widgets are children of window, which owns them; every row reuses them.
    SpinEdit* box = nullptr;
    QPushButton* other = nullptr;

    // Plays the actions in order against the box's line edit; an unknown action fails the row at
    // once.
    void run(const Actions& actions) {
        QLineEdit* edit = box->lineEdit();
        for (const QString& action : actions) {
            // Everything after the first colon, so "type:1a2 b" gives "1a2 b".
            const QString arg = action.section(u':', 1);
            if (action.startsWith(QStringLiteral("type:"))) {
                for (const QChar c : arg) {
                    // ASCII goes as key clicks, while other characters, such as a full-width
                    // digit, go as a text event with no key code.
                    if (c.unicode() < 0x80)
                        QTest::keyClick(edit, c.toLatin1());
                    else // QTest spells only ASCII; send the character as typed text
                        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                            Qt::NoModifier);
                }
            } else if (action.startsWith(QStringLiteral("key:"))) {
                // Any name other than Up, Down or Return becomes Backspace.
                const Qt::Key key = arg == QStringLiteral("Up")       ? Qt::Key_Up
                                    : arg == QStringLiteral("Down")   ? Qt::Key_Down
                                    : arg == QStringLiteral("Return") ? Qt::Key_Return
                                                                      : Qt::Key_Backspace;
                QTest::keyClick(edit, key);
            } else if (action.startsWith(QStringLiteral("paste:"))) {
                // Paste goes through the real clipboard, so any text reaches the box unfiltered,
                // as the row "paste takes anything" shows.
                QGuiApplication::clipboard()->setText(arg);
                QTest::keySequence(edit, QKeySequence::Paste);
            } else if (action == QStringLiteral("cut")) {
                // The whole text is selected first, so "cut" always empties the box.
                edit->selectAll();
                QTest::keySequence(edit, QKeySequence::Cut);
            } else if (action == QStringLiteral("leave")) {
                // Focus moves away and then back, so the range rule that applies on leaving runs,
                // and the next action again starts in the box.
                other->setFocus();
                QTRY_VERIFY(other->hasFocus());
                box->setFocus();
                QTRY_VERIFY(edit->hasFocus());
            } else if (action.startsWith(QStringLiteral("click:"))) {
                QTest::mouseClick(arg == QStringLiteral("up") ? box->upButton() : box->downButton(),
                                  Qt::LeftButton);
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
        }
    }

private slots:
    // Builds the single window shared by all rows; later rows rely on the box keeping its focus
    // and state only as behaviour sets them.
    void initTestCase() {
        auto* layout = new QVBoxLayout(&window);
        box = new SpinEdit(&window);
        box->setFixedSize(49, 21);
        other = new QPushButton(QStringLiteral("other"), &window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Each row gives the bounds, the starting text, the actions, and the text and value expected
    // afterwards.
    void behaviour_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Actions>("actions");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");

        auto row = [](const char* name, int min, int max, const char* start, Actions actions,
                      const char* text, int value) {
            QTest::newRow(name) << min << max << QString::fromUtf8(start) << actions
                                << QString::fromUtf8(text) << value;
        };
        row("digits", 1, 1999, "", {"type:42"}, "42", 42);
        row("letters refused", 1, 1999, "", {"type:1a2 b"}, "12", 12);
        row("full-width digit refused", 1, 1999, "", {"type:1２"}, "1", 1);
        row("signs accepted", 1, 1999, "", {"type:+7"}, "+7", 7);
        row("minus sign", 1, 1999, "", {"type:-3"}, "-3", -3);
        // Text that is not a whole number in 32 bits, such as a lone sign, a decimal or empty
        // text, is read as the minimum but stays as typed.
        row("sign alone reads the minimum", 1, 1999, "", {"type:-"}, "-", 1);
        row("decimal reads the minimum", 1, 1999, "", {"type:1.5"}, "1.5", 1);
        row("empty reads the minimum", 1, 1999, "10", {"cut"}, "", 1);
        row("beyond 32 bits reads the minimum", 1, 1999, "", {"type:99999999999"}, "99999999999",
            1);
        row("Enter refused", 1, 1999, "10", {"key:Return"}, "10", 10);
        row("backspace works", 1, 1999, "10", {"key:Backspace"}, "1", 1);
        row("paste takes anything", 1, 1999, "", {"paste:abc"}, "abc", 1);
        row("up", 1, 1999, "10", {"key:Up"}, "11", 11);
        row("down", 1, 1999, "10", {"key:Down"}, "9", 9);
        row("up button", 1, 1999, "10", {"click:up", "click:up"}, "12", 12);
        row("down button", 1, 1999, "10", {"click:down"}, "9", 9);
        row("up from a decimal", 1, 1999, "1.5", {"key:Up"}, "2", 2);
        row("up from text", 1, 1999, "abc", {"key:Up"}, "2", 2);
        row("down stops at the minimum", 1, 1999, "1", {"key:Down"}, "1", 1);
        row("up stops at the maximum", 1, 5, "5", {"key:Up"}, "5", 5);
        // A step from above the range lands on the maximum, so 10 with a maximum of 5 gives 5.
        row("up from above the maximum", 1, 5, "10", {"key:Up"}, "5", 5);
        row("leaving clamps to the maximum", 1, 1999, "3000", {"leave"}, "1999", 1999);
        row("leaving clamps to the minimum", 1, 1999, "0", {"leave"}, "1", 1);
        row("leaving keeps a decimal", 1, 1999, "1.5", {"leave"}, "1.5", 1);
        row("leaving keeps an in-range value", 1, 5, "+3", {"leave"}, "+3", 3);
        // With equal bounds no range applies: leaving keeps 3, and steps go past the bound in
        // either direction.
        row("equal bounds: no range", 1, 1, "3", {"leave"}, "3", 3);
        row("equal bounds: steps unbounded", 1, 1, "3", {"key:Up"}, "4", 4);
        row("equal bounds: steps below", 1, 1, "-2", {"key:Down"}, "-3", -3);
        // Up from the largest int keeps it rather than wrapping to a negative number.
        row("no wrap at the top", 5, 5, "2147483647", {"key:Up"}, "2147483647", 2147483647);
    }

    // The bounds are set before the text, so the starting text is shown as given even when it lies
    // outside the range.
    void behaviour() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, start);
        QFETCH(Actions, actions);
        QFETCH(QString, text);
        QFETCH(int, value);
        box->setMinValue(minimum);
        box->setMaxValue(maximum);
        box->setText(start);
        box->setFocus();
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        // Moves the cursor to the end without selecting, so typed keys append to the starting text
        // rather than replace it.
        box->lineEdit()->end(false);
        run(actions);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->value(), value);
    }

    // A lower maximum leaves the shown text alone; only setValue clamps it, so setValue(10) under
    // a maximum of 5 shows 5.
    void newMaximumLeavesTheText() {
        box->setMinValue(1);
        box->setMaxValue(1999);
        box->setValue(10);
        box->setMaxValue(5);
        QCOMPARE(box->text(), QStringLiteral("10"));
        QCOMPARE(box->value(), 10);
        box->setValue(box->value());
        QCOMPARE(box->text(), QStringLiteral("5"));
    }
};

SORIVAN_GUI_TEST_MAIN(TestSpinEdit)
#include "SpinEditTest.moc"
