// The loop make → hand out → mark → re-test, driven as a teacher drives it:
// the quiz saved, and as a PDF from the preview, and kept once, its
// results recorded with the keyboard alone, the missed words marked in the
// grid, made the range and written as a list that loads again.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "files/QtCp932.h"
#include "history/QuizHistory.h"
#include "widgets/SpinEdit.h"
#include "widgets/WordTableModel.h"
#include "windows/PreviewWindow.h"
#include "windows/RecordWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

using sorivan::history::QuizHistory;
using sorivan::history::Result;

namespace {

// Root folder of the word-list fixtures, taken from the build-time macro SORIVAN_FIXTURES;
// words20.csv is loaded from here before every test.
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// Keys go where the focus is, as a keyboard's do.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // When nothing has focus, the key goes to the window itself, so a press is never dropped on a
    // null widget.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key, modifiers);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a comparison with expected bytes
    // fails instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test starts from init's main window with words20.csv loaded. The temporary folder is a
// member, so it lives as long as the test object and is shared by every test in the class.
class TestHistory : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // Calls open() on every use and returns its result; init checks that the history is not open
    // at start-up, so the first call in a test is the one that opens it.
    QuizHistory& history() { return form1->history().open(); }

    void setCount(int count) {
        form1->SpinEdit1->setValue(count);
        // Checks the value actually took, so a count outside the spin box's range fails here
        // rather than in a later step.
        QCOMPARE(form1->SpinEdit1->value(), count);
    }

    // Words of the table rows, kanji only.
    QStringList kanjiOfRows(const std::vector<int>& rows) const {
        QStringList kanji;
        for (const int row : rows)
            kanji << form1->gridModel()->index(row - 1, 0).data().toString();
        return kanji;
    }

    // The last quiz kept: its number and its questions' kanji, in order.
    QStringList keptKanji(std::int64_t number) {
        QStringList kanji;
        // The questions come back in the order the history stored them, so the list follows the
        // quiz's own order.
        for (const auto& q : history().questions(number))
            kanji << QString::fromStdString(q.word);
        return kanji;
    }

private slots:
    void init() {
        openMainWindow();
        // Start-up must not touch the history; only a test's own call to history() opens it.
        QVERIFY(!form1->history().isOpen()); // not at start-up
        form1->openWordList(Fixtures + QStringLiteral("/words20.csv"));
        // 20 rows confirm the fixture loaded in full before any test builds a quiz from it.
        QCOMPARE(form1->DataCount(), 20);
    }

    // Dropping the window lets the next init start a fresh run with the history closed again.
    void cleanup() { form1.reset(); }

    // 読み書き: half the questions read by default, the split the teacher
    // sets kept; each question kept with what it asked.
    void mixedQuizFromTheWindow() {
        // The reading split is enabled only once the mixed kind (RadioButton3) is chosen.
        QVERIFY(!form1->SpinEdit2->isEnabled());
        QTest::mouseClick(form1->RadioButton3, Qt::LeftButton);
        QVERIFY(form1->RadioButton3->isChecked());
        QVERIFY(form1->SpinEdit2->isEnabled());
        setCount(6);
        // The default split is half the count: 6 questions give 3 reading questions.
        QCOMPARE(form1->SpinEdit2->value(), 3);

        // A split the questions cannot make is told, and nothing is made.
        form1->SpinEdit2->lineEdit()->selectAll();
        QTest::keyClicks(form1->SpinEdit2->lineEdit(), QStringLiteral("6"));
        {
            // Scoped, so this driver's single expectation ends before the next driver is set up.
            ModalDriver driver;
            QString told;
            driver.expect(QStringLiteral("InformationBox"), [&told](QWidget* w) {
                told = static_cast<QMessageBox*>(w)->text();
                static_cast<QMessageBox*>(w)->accept();
            });
            // With a split equal to the count, Button2 shows the information box instead of Form2.
            QTest::mouseClick(form1->Button2, Qt::LeftButton);
            QVERIFY(driver.done());
            QCOMPARE(told, QStringLiteral("読みの問題数は 1 から 5 までです"));
        }
        form1->SpinEdit2->lineEdit()->selectAll();
        QTest::keyClicks(form1->SpinEdit2->lineEdit(), QStringLiteral("2"));
        // Setting the count to 8 would give a default half of 4; the test checks that the 2 typed
        // by hand is kept.
        setCount(8); // the split the teacher typed stays
        QCOMPARE(form1->SpinEdit2->value(), 2);

        // The expectations are listed in the order the windows come up: Form2, its save dialog,
        // the box naming the file, then Form2 again to be closed with Button3.
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("SaveDialog1"), dir.filePath(QStringLiteral("m.txt")));
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        // The missed list is joined into the failure message, so a broken run names the windows
        // that never came.
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // The saved bytes are decoded with sorivan::files::toQString before the Japanese text is
        // compared.
        const QString text =
            sorivan::files::toQString(readFile(dir.filePath(u"m.txt"_qs)).toStdString());
        // The title line begins with eleven spaces and ends in CRLF.
        QVERIFY(text.startsWith(QStringLiteral("           小テスト（読み書き）\r\n")));
        // Heading 一 comes before question (1); heading 二 comes after (2) and before (3), so the
        // first two questions are reading ones.
        QVERIFY(text.indexOf(QStringLiteral("一　次の漢字の読み")) < text.indexOf(u"( 1)"_qs));
        QVERIFY(text.indexOf(QStringLiteral("二　次のひらがなを")) > text.indexOf(u"( 2)"_qs));
        QVERIFY(text.indexOf(QStringLiteral("二　次のひらがなを")) < text.indexOf(u"( 3)"_qs));
        // front() is taken as the quiz just saved.
        const auto kept = history().quizzes().front();
        QCOMPARE(kept.kind, sorivan::quiz::QuizKind::Mixed);
        std::vector<sorivan::quiz::QuizKind> kinds;
        for (const auto& q : history().questions(kept.number))
            kinds.push_back(q.kind);
        using sorivan::quiz::QuizKind;
        // A split of 2 out of 8 gives two Reading questions first, then six Writing questions.
        QCOMPARE(kinds,
                 (std::vector<QuizKind>{QuizKind::Reading, QuizKind::Reading, QuizKind::Writing,
                                        QuizKind::Writing, QuizKind::Writing, QuizKind::Writing,
                                        QuizKind::Writing, QuizKind::Writing}));
    }

    void keptOnceRecordedByKeyboardAndRetested() {
        // The history file can already hold quizzes from earlier tests, so counts are compared
        // with this starting size.
        const std::size_t before = history().quizzes().size();
        setCount(5);
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"),
                      [](QWidget* w) { static_cast<TForm2*>(w)->printPreviewButton->click(); });
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->savePdfButton, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("pdfDialog"), dir.filePath(QStringLiteral("c.pdf")));
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("SaveDialog1"), dir.filePath(QStringLiteral("a.txt")));
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        // One press of Button2 runs the whole chain above: preview, PDF, save, close.
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));

        // A save and a PDF of one quiz: kept once, under the number it was given.
        const auto quizzes = history().quizzes();
        // The PDF and the text save belong to one quiz, so only one entry is added, not two.
        QCOMPARE(quizzes.size(), before + 1);
        const std::int64_t number = quizzes.front().number;
        // value_or(-1) makes a window with no number fail the comparison, since kept numbers are
        // compared as they are.
        QCOMPARE(form1->Form2->quizNumber().value_or(-1), number);
        QCOMPARE(quizzes.front().listName, std::string("words20.csv"));
        const QStringList asked = keptKanji(number);
        QCOMPARE(asked.size(), 5);
        for (const QString& kanji : asked)
            QVERIFY(form1->Form2->memoText().contains(kanji));

        // The keyboard alone: the newest quiz is chosen; Space marks 1 and
        // 3, 5 is typed, 4 pupils missed 3, Enter is OK.
        ModalDriver record;
        bool focusFollowed = false;
        record.expect(QStringLiteral("RecordWindow"), [&focusFollowed, number](QWidget* w) {
            auto* window = static_cast<RecordWindow*>(w);
            // A window showing some other quiz gets no keys, so focusFollowed stays false and the
            // test fails.
            if (window->shownQuiz() != number)
                return;
            // The first Tab must land on questionList; this is recorded to be checked once the
            // window has closed.
            press(w, Qt::Key_Tab);
            focusFollowed = QApplication::focusWidget() == window->questionList;
            // Space marks the current question and the two Downs move from question 1 to question
            // 3. The keys after this leave marks on questions 1, 3 and 5, with the count 4 on
            // question 3, as expected below.
            press(w, Qt::Key_Space);
            press(w, Qt::Key_Down);
            press(w, Qt::Key_Down);
            press(w, Qt::Key_Space);
            press(w, Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
            press(w, Qt::Key_Return);
            press(w, Qt::Key_Tab);
            // Ctrl+A selects the field's old content, so the typed 4 replaces it.
            press(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
            press(w, Qt::Key_Return);
        });
        // The grid holds focus first, so the Tab check above shows that focus moves into the
        // record window rather than just staying put.
        form1->StringGrid1->setFocus();
        // Queued, so trigger runs from the event loop; a direct call would block inside the modal
        // window before QTRY_VERIFY could start processing events for the driver.
        QMetaObject::invokeMethod(form1->recordResultsAction, &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY2(record.done(), qPrintable(record.missed().join(u',')));
        // Results are read only after the modal window has closed and written them.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(focusFollowed);
        const std::vector<Result> results = history().results(number);
        QCOMPARE(results.size(), std::size_t{5});
        // Each entry is a flag plus an optional count; questions 1, 3 and 5 carry the flag and
        // question 3 carries 4, and the test treats the flagged questions as the missed ones.
        const std::vector<Result> expected = {{true, std::nullopt},
                                              {false, std::nullopt},
                                              {true, 4},
                                              {false, std::nullopt},
                                              {true, std::nullopt}};
        QVERIFY(results == expected);
        // Positions 0, 2 and 4 are questions 1, 3 and 5.
        const QStringList missed = {asked[0], asked[2], asked[4]};

        // The grid marks those rows, and tells their record.
        std::vector<int> missedRows;
        // A header background must be set on exactly the missed rows and on no other row.
        for (int row = 1; row <= 20; ++row) {
            const QString kanji = form1->gridModel()->index(row - 1, 0).data().toString();
            const QVariant ground =
                form1->gridModel()->headerData(row - 1, Qt::Vertical, Qt::BackgroundRole);
            QCOMPARE(ground.isValid(), missed.contains(kanji));
            if (missed.contains(kanji)) {
                missedRows.push_back(row);
                // The tooltip in column 1 gives the word's record: asked once, missed once.
                QVERIFY(form1->gridModel()
                            ->index(row - 1, 1)
                            .data(Qt::ToolTipRole)
                            .toString()
                            .startsWith(QStringLiteral("出題 1回・間違い 1回")));
            }
        }
        // Each missed kanji is expected to match exactly one row of the 20.
        QCOMPARE(missedRows.size(), std::size_t{3});

        // 間違えた語を出題範囲に: those three rows, with all the range does.
        form1->missedRangeAction->trigger();
        // The range becomes exactly those rows, the count's maximum drops to 3, and the grid gets
        // a description of the range.
        QCOMPARE(form1->pool().rows(), missedRows);
        QCOMPARE(form1->SpinEdit1->maxValue(), 3);
        QVERIFY(!form1->StringGrid1->accessibleDescription().isEmpty());
        setCount(3);
        // This time Form2 is closed at once, with nothing printed or saved.
        ModalDriver retest;
        retest.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY(retest.done());
        // With a count of 3 drawn from a range of 3, all three missed words must appear.
        for (const QString& kanji : missed)
            QVERIFY(form1->Form2->memoText().contains(kanji));
        // Made but never printed or saved: not kept.
        QCOMPARE(history().quizzes().size(), before + 1);

        // 間違えた語を書き出す…, and the list loaded again.
        const QString exported = dir.filePath(QStringLiteral("missed.csv"));
        // The export dialog is answered with the path; the information box confirms the file was
        // written.
        ModalDriver write;
        write.typeFileName(QStringLiteral("exportDialog"), exported);
        write.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        form1->exportMissedAction->trigger();
        QVERIFY(write.done());
        form1->N1Click(); // a load writes over the rows it reads, and leaves the rest
        form1->openWordList(exported);
        QCOMPARE(form1->DataCount(), 3);
        // The order of the written rows is not checked, so both lists are sorted before comparing.
        QStringList loaded = kanjiOfRows({1, 2, 3});
        QStringList wanted = missed;
        loaded.sort();
        wanted.sort();
        QCOMPARE(loaded, wanted);
    }

    // 保存, and the preview's PDF: the quiz is kept once its file is written,
    // before the box that names the file is closed.
    void keptWhenTheFileIsWritten_data() {
        // Each row drives the same flow, once through 保存 and once through the preview's PDF
        // button.
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("保存") << false;
        QTest::newRow("the preview's PDF") << true;
    }

    void keptWhenTheFileIsWritten() {
        QFETCH(bool, fromPreview);
        const std::size_t before = history().quizzes().size();
        setCount(3);
        std::size_t keptAtBox = 0;
        // The history is counted while the box is still open, then its OK button is clicked, or
        // the box is closed if it has none.
        const auto countThenOk = [this, &keptAtBox](QWidget* box) {
            keptAtBox = history().quizzes().size();
            for (auto* button : box->findChildren<QAbstractButton*>())
                if (button->text() == QStringLiteral("OK")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            box->close();
        };
        ModalDriver driver;
        if (fromPreview) {
            driver.expect(QStringLiteral("Form2"),
                          [](QWidget* w) { static_cast<TForm2*>(w)->printPreviewButton->click(); });
            driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
                QTest::mouseClick(static_cast<PreviewWindow*>(w)->savePdfButton, Qt::LeftButton);
            });
            driver.typeFileName(QStringLiteral("pdfDialog"), dir.filePath(u"at-box.pdf"_qs));
            driver.expect(QStringLiteral("InformationBox"), countThenOk);
            driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
                QTest::mouseClick(static_cast<PreviewWindow*>(w)->closeButton, Qt::LeftButton);
            });
        } else {
            driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
                QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
            });
            driver.typeFileName(QStringLiteral("SaveDialog1"), dir.filePath(u"at-box.txt"_qs));
            driver.expect(QStringLiteral("InformationBox"), countThenOk);
        }
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // A count of before + 1 taken at the box shows the quiz was kept before the box was
        // dismissed.
        QCOMPARE(keptAtBox, before + 1);
        QCOMPARE(history().quizzes().size(), before + 1);
    }

    // A damaged history: the quiz is saved all the same, one box says why
    // the history was not kept, and the file is left as it was.
    void damagedHistoryIsToldAndLeft() {
        // Dropping the window closes its history before the file under it is replaced.
        form1.reset(); // its history closed before the file is swapped
        // Any real history at the default path is moved aside to the .kept name and put back at
        // the end.
        const QString file = QString::fromStdString(QuizHistory::defaultPath().string());
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        const QString kept = file + QStringLiteral(".kept");
        QFile::remove(kept);
        if (QFile::exists(file))
            QVERIFY(QFile::rename(file, kept));
        // Side files with the -wal and -shm suffixes are removed, so opening finds only the
        // damaged file.
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        // 3000 bytes of 'Z' stand in for a history file that cannot be read.
        const QByteArray garbage(3000, 'Z');
        {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(garbage);
        }
        openMainWindow(); // a fresh run, the history not yet opened
        form1->openWordList(Fixtures + QStringLiteral("/words20.csv"));
        setCount(3);

        const QString saved = dir.filePath(QStringLiteral("d.txt"));
        BoxSeen fault;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("SaveDialog1"), saved);
        // The error box must come before the information box; fault captures its text.
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &fault);
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QVERIFY(fault.text.startsWith(QStringLiteral("履歴を保存できません: ")));
        QVERIFY(QFile::exists(saved));
        // The damaged file must keep its bytes unchanged: the program reports the fault and leaves
        // the file as it was.
        QCOMPARE(readFile(file), garbage);

        // Puts the real history back, if there was one.
        QFile::remove(file);
        if (QFile::exists(kept))
            QVERIFY(QFile::rename(kept, file));
    }

    // The history deleted while the quiz window is open: 保存 keeps the quiz
    // in the file made again at its place, never in the one gone.
    void deletedHistoryIsMadeAgain() {
        const QString file = QString::fromStdString(QuizHistory::defaultPath().string());
        // Opens the history before the deletion, so the program is holding it when the file
        // disappears.
        history(); // open, as in a window up for a while
        QVERIFY(QFile::exists(file));
        setCount(3);
        const QString saved = dir.filePath(QStringLiteral("after-delete.txt"));
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [file](QWidget* w) {
            // The history and its side files are deleted while Form2 is open: after the quiz is
            // made, before 保存 is pressed.
            for (const QString& end : {QString(), u"-wal"_qs, u"-shm"_qs})
                QFile::remove(file + end);
            QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("SaveDialog1"), saved);
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QVERIFY(QFile::exists(saved));
        QVERIFY(QFile::exists(file));
        // A new QuizHistory at the same path sees only the file made again, so it must hold
        // exactly this one quiz.
        const QuizHistory reopened(file.toStdString());
        const auto kept = reopened.quizzes();
        QCOMPARE(kept.size(), std::size_t{1});
        QCOMPARE(form1->Form2->quizNumber().value_or(-1), kept.front().number);
        QCOMPARE(reopened.questions(kept.front().number).size(), std::size_t{3});
    }

    // 間違えた語を書き出す… never writes over the word list loaded, and asks
    // before it replaces any other file.
    void exportRefusesTheListAndAsksBeforeReplacing() {
        // A copy in the temporary folder is loaded, so the refused export can never touch the
        // fixture itself.
        const QString list = dir.filePath(QStringLiteral("class-list.csv"));
        QFile::remove(list);
        QVERIFY(QFile::copy(Fixtures + QStringLiteral("/words20.csv"), list));
        form1->openWordList(list);
        const QByteArray listBytes = readFile(list);
        const std::int64_t number =
            history().keep({sorivan::quiz::QuizKind::Reading, "x.csv", {{"雨", "あめ", ""}}, {}});
        history().record(number, {{true, std::nullopt}});

        const QString other = dir.filePath(QStringLiteral("other.csv"));
        // Writes the 9 bytes of "keep me\r\n", checked later to see whether the file was left
        // alone.
        const auto writeOther = [&] {
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keep me\r\n") == 9);
        };
        // The list by its own name and through a link to it.
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QFile::remove(link);
        QVERIFY(QFile::link(list, link));
        // Both the list's own path and the link to it must be refused with an error box, and the
        // list's bytes stay the same.
        for (const QString& target : {list, link}) {
            BoxSeen seen;
            ModalDriver driver;
            driver.typeFileName(QStringLiteral("exportDialog"), target);
            driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
            form1->exportMissedAction->trigger();
            QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
            QVERIFY2(seen.text.contains(QStringLiteral("読み込んだ単語リストなので書き出せません")),
                     qPrintable(seen.text));
            QCOMPARE(readFile(list), listBytes);
        }

        struct Case {
            const char* name;
            bool exists;
            QString answer; // to the question, when there is one
            bool written;
        };
        // An existing file is asked about and written only on はい; a new file is written with no
        // question.
        const std::vector<Case> cases = {
            {"another file, kept", true, QStringLiteral("いいえ(&N)"), false},
            {"another file, replaced", true, QStringLiteral("はい(&Y)"), true},
            {"a new file, no question", false, QString(), true},
        };
        for (const Case& c : cases) {
            QFile::remove(other);
            if (c.exists)
                writeOther();
            BoxSeen question;
            ModalDriver driver;
            driver.typeFileName(QStringLiteral("exportDialog"), other);
            // The confirmation box is expected only when the case gives an answer, and the
            // information box only when the file is written.
            if (!c.answer.isEmpty())
                driver.answerBox(QStringLiteral("ConfirmationBox"), c.answer, &question);
            if (c.written)
                driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
            form1->exportMissedAction->trigger();
            QVERIFY2(driver.done(), c.name);
            // No modal window may remain after either answer.
            QVERIFY2(!QApplication::activeModalWidget(), c.name);
            if (!c.answer.isEmpty())
                QVERIFY2(question.text.contains(QStringLiteral("置き換えますか")), c.name);
            if (c.written)
                QVERIFY2(readFile(other).contains(QByteArray("\x89\x4a")), c.name); // 雨
            else
                QCOMPARE(readFile(other), QByteArray("keep me\r\n"));
        }
    }
};

// SORIVAN_GUI_TEST_MAIN supplies the test program's entry point for TestHistory.
SORIVAN_GUI_TEST_MAIN(TestHistory)
#include "HistoryTest.moc"
