// 結果を記録… on a history of the test's own: the marks as typed, clicked and
// counted, what OK stores, and what a stray Enter must not do.

#include "windows/RecordWindow.h"
#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "history/QuizHistory.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

using namespace sorivan::windows;

using sorivan::history::Question;
using sorivan::history::QuizHistory;
using sorivan::history::QuizToKeep;
using sorivan::history::Result;

namespace {

// Column of the question list that shows × on a marked question; marked() reads only this column.
constexpr int MissedColumn = 1;
// Column of the question list that shows a question's pupil count as text, and is empty when the
// question has no count.
constexpr int PupilsColumn = 4;

// Builds an unsaved quiz of `questions` questions, numbered from 1, each with an empty third
// field. quizOf(3), for example, gives 語1/ご1, 語2/ご2 and 語3/ご3.
QuizToKeep quizOf(int questions) {
    QuizToKeep quiz;
    quiz.listName = "words.csv";
    for (int i = 1; i <= questions; ++i)
        quiz.questions.push_back(
            Question{"語" + std::to_string(i), "ご" + std::to_string(i), std::string()});
    return quiz;
}

// The questions marked ×, counted from 1.
QList<int> marked(const RecordWindow& window) {
    QList<int> numbers;
    // Row i of the list stands for question i + 1, so a × on row 0 adds 1 to the list.
    for (int i = 0; i < window.questionList->topLevelItemCount(); ++i)
        if (window.questionList->topLevelItem(i)->text(MissedColumn) == QStringLiteral("×"))
            numbers << i + 1;
    return numbers;
}

// The result of a question left alone: not missed, and no count. A quiz recorded with nothing
// marked holds one of these for each question.
Result unmarked() {
    return {false, std::nullopt};
}

} // namespace

// Each test gets a new history file in the temporary folder, holding one kept ten-question quiz.
// The tests drive the window only through its own widgets and then read back what the history
// stored.
class TestRecordWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<QuizHistory> history;
    // The number keep() returned for the ten-question quiz; a new window is expected to show this
    // quiz first.
    std::int64_t quiz = 0;

    // Waits for the window to become active so that key clicks sent to the focus widget reach it.
    // A failed wait only warns, so later checks are the ones that fail.
    std::unique_ptr<RecordWindow> openWindow() {
        auto window = std::make_unique<RecordWindow>(*history);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the record window did not become active");
        return window;
    }

    // Clicks OK with the mouse rather than pressing Enter, so no stray key event reaches the
    // focused widget.
    void clickOk(RecordWindow& window) {
        QTest::mouseClick(window.okCancelButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // Removes any leftover database so that each test starts from an empty history.
        QFile::remove(dir.filePath(QStringLiteral("history.sqlite3")));
        history = std::make_unique<QuizHistory>(
            dir.filePath(QStringLiteral("history.sqlite3")).toStdString());
        // After this, the history holds exactly one quiz of ten questions.
        quiz = history->keep(quizOf(10));
    }

    void cleanup() {
        // Releases the history before its files are deleted.
        history.reset();
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    // Enter at once, nothing marked: a question whose default is No, so a
    // second stray Enter records nothing either. はい records all right.
    void nothingMarkedAsksFirst() {
        const auto window = openWindow();
        QCOMPARE(window->shownQuiz(), quiz);
        BoxSeen seen;
        ModalDriver driver;
        // Return on the box picks its default button. With No as the default, this handler is the
        // second stray Enter and must record nothing.
        driver.expect(QStringLiteral("ConfirmationBox"), [&seen](QWidget* box) {
            seen = ModalDriver::describe(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The first stray Enter, sent to whatever widget has focus as soon as the window opens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        QCOMPARE(seen.text, QStringLiteral("全問正解として記録しますか？"));
        QCOMPARE(seen.title, QStringLiteral("確認"));
        QCOMPARE(seen.icon, int(QMessageBox::Question));
        QCOMPARE(seen.buttons,
                 (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QCOMPARE(seen.defaultButton, QStringLiteral("いいえ(&N)"));
        QCOMPARE(seen.escapeButton, QStringLiteral("いいえ(&N)"));
        QVERIFY(window->isVisible());
        // After No, the window stays open and the quiz has no results stored.
        QVERIFY(history->results(quiz).empty());

        ModalDriver yes;
        yes.answerBox(QStringLiteral("ConfirmationBox"), QStringLiteral("はい(&Y)"));
        clickOk(*window);
        QTRY_VERIFY(yes.done());
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // Yes stores every question unmarked: ten results, none missed and none counted.
        QVERIFY(history->results(quiz) == std::vector<Result>(10, unmarked()));
    }

    // Versions of one quiz under its one number: each listed with its
    // letter, the window's title naming the one shown, its marks going to it.
    void versionsListedByLetter() {
        QuizToKeep a = quizOf(3);
        // Both versions share one number from giveNumber() and differ only in their letter.
        a.number = history->giveNumber();
        a.version = 'A';
        QuizToKeep b = a;
        b.version = 'B';
        // B holds A's questions in reverse order, so B's first row shows 語3 and shows that the
        // rows follow the version being shown.
        std::reverse(b.questions.begin(), b.questions.end());
        history->keep(a);
        history->keep(b);
        const auto window = openWindow();
        const QString number = QString::number(*a.number);
        QCOMPARE(window->quizList->topLevelItem(0)->text(0), number + u" A"_qs);
        QCOMPARE(window->quizList->topLevelItem(1)->text(0), number + u" B"_qs);
        QCOMPARE(window->windowTitle(), u"結果を記録 — No. "_qs + number + u" A"_qs);
        // Choosing the second entry switches the shown version and the title to B.
        window->quizList->setCurrentItem(window->quizList->topLevelItem(1));
        QCOMPARE(window->shownVersion(), 'B');
        QCOMPARE(window->windowTitle(), u"結果を記録 — No. "_qs + number + u" B"_qs);
        QCOMPARE(window->questionList->topLevelItem(0)->text(2), u"語3"_qs);
        // Marks question 1 of B. After OK, only B has results, and A's list stays empty.
        QTest::keyClicks(window->numbersEdit, u"1"_qs);
        QTest::keyClick(window->numbersEdit, Qt::Key_Return);
        clickOk(*window);
        QTRY_COMPARE(window->result(), int(QDialog::Accepted));
        QVERIFY(history->results(*a.number, 'A').empty());
        QCOMPARE(history->results(*a.number, 'B'),
                 (std::vector<Result>{{true, std::nullopt}, unmarked(), unmarked()}));
    }

    // Each row gives a typed text and the marks it should produce. An empty list means the input
    // is refused with an error box.
    void typedNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("marks"); // empty: refused
        QTest::newRow("spaces") << QStringLiteral("1 3 5") << QList<int>{1, 3, 5};
        QTest::newRow("spaces beside the marks")
            << QStringLiteral(" 2 , 7 - 8 ") << QList<int>{2, 7, 8};
        QTest::newRow("up to the last") << QStringLiteral("9-10") << QList<int>{9, 10};
        // A range running past question 10 is refused whole, not cut to 5-10.
        QTest::newRow("a range past the end") << QStringLiteral("5-20") << QList<int>{};
        QTest::newRow("a number past the end") << QStringLiteral("3,11") << QList<int>{};
    }

    // Typed numbers and Enter; one past the end is refused with the same
    // words whether alone or ending a range, and nothing is marked.
    void typedNumbers() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, marks);
        const auto window = openWindow();
        window->numbersEdit->setFocus();
        QTest::keyClicks(window->numbersEdit, typed);
        BoxSeen seen;
        ModalDriver driver;
        // Only refused rows expect a box. Accepted rows set no expectation for the driver.
        if (marks.isEmpty())
            driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        QTest::keyClick(window->numbersEdit, Qt::Key_Return);
        QTRY_VERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        QVERIFY(window->isVisible()); // Enter in the box never closes the window
        QCOMPARE(marked(*window), marks);
        if (marks.isEmpty()) {
            QCOMPARE(seen.text, QStringLiteral("問題は 10 番までです."));
            // Refused text stays in the box so it can be corrected. Accepted text is cleared
            // instead.
            QCOMPARE(window->numbersEdit->text(), typed);
            return;
        }
        QVERIFY(window->numbersEdit->text().isEmpty());
        clickOk(*window);
        const std::vector<Result> results = history->results(quiz);
        QCOMPARE(results.size(), std::size_t{10});
        // For "1 3 5", results[0], [2] and [4] are missed and the other seven are not.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(results[std::size_t(n - 1)].missed, marks.contains(n));
    }

    // A count typed on an unmarked question marks it; unmarking takes the
    // count away.
    void countsFollowTheMarks() {
        const auto window = openWindow();
        // Row 1 is question 2.
        window->questionList->setCurrentItem(window->questionList->topLevelItem(1));
        window->pupilsBox->setFocus();
        window->pupilsBox->selectAll();
        // Typing a count on the unmarked question 2 marks it, so marked() gives {2}.
        QTest::keyClicks(window->pupilsBox, QStringLiteral("4"));
        QCOMPARE(marked(*window), QList<int>{2});
        window->questionList->setCurrentItem(window->questionList->topLevelItem(5));
        // Gives question 6 a count of 7 and then unmarks it with Space, which must clear both its
        // count column and the box.
        window->pupilsBox->setValue(7);
        window->questionList->setFocus();
        QTest::keyClick(window->questionList, Qt::Key_Space); // question 6 unmarked
        QCOMPARE(marked(*window), QList<int>{2});
        QCOMPARE(window->questionList->topLevelItem(5)->text(PupilsColumn), QString());
        QCOMPARE(window->pupilsBox->value(), 0);
        clickOk(*window);
        const std::vector<Result> results = history->results(quiz);
        QCOMPARE(results.size(), std::size_t{10});
        // Question 2 is stored missed with its count of 4. Question 6 keeps neither its mark nor
        // its 7.
        QVERIFY(results[1] == (Result{true, 4}));
        QVERIFY(results[5] == unmarked());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // A recorded quiz opened again shows its marks and counts; OK without
    // a change stores the same results.
    void recordedQuizShownAgain() {
        // Question 1 with 3 pupils, question 5 marked without a count, and question 10 with 12.
        std::vector<Result> before(10, unmarked());
        before[0] = {true, 3};
        before[4] = {true, std::nullopt};
        before[9] = {true, 12};
        history->record(quiz, before);
        const auto window = openWindow();
        QCOMPARE(marked(*window), (QList<int>{1, 5, 10}));
        QCOMPARE(window->questionList->topLevelItem(0)->text(PupilsColumn), QStringLiteral("3"));
        // A marked question without a count shows an empty count column.
        QCOMPARE(window->questionList->topLevelItem(4)->text(PupilsColumn), QString());
        QCOMPARE(window->questionList->topLevelItem(9)->text(PupilsColumn), QStringLiteral("12"));
        QCOMPARE(window->pupilsBox->value(), 3); // the current question's
        clickOk(*window);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // OK with no change stores exactly the results that were recorded before.
        QVERIFY(history->results(quiz) == before);
    }
};

// Defines the test program's main for this class.
SORIVAN_GUI_TEST_MAIN(TestRecordWindow)
#include "RecordWindowTest.moc"
