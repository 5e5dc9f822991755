// クラスの結果を記録… and 名簿… on a history of the test's own: marks typed
// pupil after pupil, absent by one key, cells clicked, each kept as entered;
// a roster read in whole or refused whole.

#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "history/QuizHistory.h"
#include "windows/ClassMarksWindow.h"
#include "windows/ClassRosterWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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

// Made-up pupils.
std::vector<Pupil> classOf(int pupils) {
    std::vector<Pupil> roster;
    for (int p = 1; p <= pupils; ++p)
        roster.push_back({p, "生徒 " + std::to_string(p) + "号", ""});
    return roster;
}

QuizToKeep quizFor(const std::string& className, int questions) {
    QuizToKeep quiz;
    quiz.listName = "words.csv";
    quiz.className = className;
    for (int i = 1; i <= questions; ++i)
        quiz.questions.push_back(
            Question{"語" + std::to_string(i), "ご" + std::to_string(i), std::string()});
    return quiz;
}

// Keys as a teacher types them: the first opens the cell's editor, the rest
// go wherever the focus then is.
void typeKeys(QWidget* start, const QString& keys) {
    for (const QChar key : keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : start;
        QTest::keyClick(target, key.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

class TestClassWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<QuizHistory> history;

    QString file() const { return dir.filePath(QStringLiteral("history.sqlite3")); }

    // What another program reading the file now would find.
    std::vector<PupilResult> keptMarks(std::int64_t quiz) {
        return QuizHistory(file().toStdString(), sorivan::history::Access::ReadOnly)
            .pupilResults(quiz);
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        history = std::make_unique<QuizHistory>(file().toStdString());
    }
    void cleanup() {
        history.reset();
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    // A 35-pupil class marked by keys: each row kept the moment Enter is
    // pressed, before the window closes.
    void marksTypedPupilAfterPupil() {
        history->replaceRoster("4組", classOf(35));
        history->keep(quizFor("", 5)); // a quiz without a class is not offered
        const std::int64_t quiz = history->keep(quizFor("4組", 10));
        ClassMarksWindow window(*history);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.quizBox->count(), 1);
        QCOMPARE(window.shownQuiz(), quiz);
        QCOMPARE(window.markGrid->rowCount(), 35);
        QCOMPARE(window.markGrid->columnCount(), ClassMarksWindow::FirstQuestionColumn + 10);

        typeKeys(window.markGrid, QStringLiteral("3 5 7"));
        QTRY_COMPARE(window.markGrid->currentRow(), 1);
        QCOMPARE(keptMarks(quiz), (std::vector<PupilResult>{{1, false, {3, 5, 7}}}));
        QTest::keyClick(window.markGrid, Qt::Key_A); // absent
        QTRY_COMPARE(window.markGrid->currentRow(), 2);
        typeKeys(window.markGrid, QStringLiteral("2-4"));
        QTRY_COMPARE(window.markGrid->currentRow(), 3);
        typeKeys(window.markGrid, QStringLiteral("11"));
        QTRY_VERIFY(window.statusLabel->text().contains(QStringLiteral("1〜10")));
        QCOMPARE(keptMarks(quiz),
                 (std::vector<PupilResult>{
                     {1, false, {3, 5, 7}}, {2, true, {}}, {3, false, {2, 3, 4}}}));

        // A click on question 5 of pupil 1 takes its × off.
        QTableWidget* grid = window.markGrid;
        const QRect cell =
            grid->visualRect(grid->model()->index(0, ClassMarksWindow::FirstQuestionColumn + 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(keptMarks(quiz).front(), (PupilResult{1, false, {3, 7}}));
        QCOMPARE(grid->item(0, ClassMarksWindow::EntryColumn)->text(), QStringLiteral("3 7"));

        // The class's results follow from the pupils present.
        const auto results = history->results(quiz);
        QCOMPARE(results[2].missed, true);
        QCOMPARE(*results[2].pupils, 2);
        QCOMPARE(results[4].missed, false);
    }

    void aRosterIsReadInWholeOrNotAtAll() {
        QFile good(dir.filePath(QStringLiteral("good.csv")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("出席番号,氏名\n1,生徒 一号\n2,生徒 二号\n");
        good.close();
        QFile bad(dir.filePath(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("1,生徒 一号\n1,生徒 二号\n");
        bad.close();

        ClassRosterWindow window(*history);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.classBox->setEditText(QStringLiteral("2組"));
        window.importRoster(good.fileName());
        QCOMPARE(window.pupilGrid->rowCount(), 2);
        QCOMPARE(window.classBox->count(), 1);
        QVERIFY_THROWS_EXCEPTION(std::exception, window.importRoster(bad.fileName()));
        QCOMPARE(history->roster("2組").size(), 2u);

        // A pupil added by keys, then one taken off the roster.
        window.numberBox->setValue(3);
        window.nameEdit->setText(QStringLiteral("生徒 三号"));
        QTest::mouseClick(window.putButton, Qt::LeftButton);
        QCOMPARE(window.pupilGrid->rowCount(), 3);
        window.pupilGrid->setCurrentCell(0, 0);
        QTest::mouseClick(window.removeButton, Qt::LeftButton);
        QCOMPARE(history->roster("2組").front().left, true);

        // Deleting asks first, いいえ the default.
        BoxSeen seen;
        ModalDriver yes;
        yes.answerBox(QStringLiteral("ConfirmationBox"), QStringLiteral("はい(&Y)"), &seen);
        QTest::mouseClick(window.deleteButton, Qt::LeftButton);
        QTRY_VERIFY(yes.done());
        QCOMPARE(seen.defaultButton, QStringLiteral("いいえ(&N)"));
        QVERIFY(history->classes().empty());
        QCOMPARE(window.pupilGrid->rowCount(), 0);
    }
};

SORIVAN_GUI_TEST_MAIN(TestClassWindows)

#include "ClassWindowsTest.moc"
