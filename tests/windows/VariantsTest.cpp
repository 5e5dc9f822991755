// The window's chosen draw (乱数を変える…), the preview's versions (版) and
// two quizzes on a sheet (2 枚取り), and the review menu entry, driven
// through the real widgets.

#include "ComboChoice.h"
#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "files/QtCp932.h"
#include "history/HistoryWords.h"
#include "history/QuizHistory.h"
#include "history/ReviewSchedule.h"
#include "options/SheetOptions.h"
#include "options/SheetSettings.h"
#include "widgets/SpinEdit.h"
#include "windows/PreviewWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <map>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::choose;
using sorivan::tests::MainWindowFixture;

using sorivan::options::SheetLayout;

using sorivan::tests::pdfToText;

namespace {

// Drives the main window through its menu actions, the quiz window and the print preview to check
// four things: the chosen random start, versions A and B, two quizzes on one sheet, and review
// quizzes. Results are read from the quiz text, the preview's state, the text of the saved PDF and
// the quiz history. init opens a fresh window with the 20-row fixture list for every test
// function, and cleanup drops it. A ModalDriver meets each modal window: its expectations are set
// before the click that opens them, listed in the order the windows come up. Handlers may queue
// further expectations while a window is open. Values seen inside handlers go into locals and are
// compared only after the driver reports every expectation met.
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

} // namespace

// Every slot runs against the window built in init. dir is a member of the test object, so one
// temporary folder serves the whole run, and PDF names written into it can meet again across data
// rows.
class TestVariants : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // The quiz history behind the window, opened through form1's history(). Tests read it after
    // making quizzes to see what was kept and under which number and letter.
    sorivan::history::QuizHistory& history() { return form1->history().open(); }

    // 乱数を変える… answered with the text typed.
    void chooseStart(const QString& typed) {
        ModalDriver driver;
        driver.expect(QStringLiteral("RandomDialog"), [typed](QWidget* w) {
            auto* field = w->findChild<QLineEdit*>();
            // selectAll makes the typed text replace the start the field already shows rather than
            // being added to it.
            field->selectAll();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        form1->randomStartAction->trigger();
        // missed() names the expectations that never came up; joined, they become the failure
        // message.
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
    }

    // 問題作成 with count questions; the quiz window's text, then closed.
    QString makeQuiz(int count) {
        form1->SpinEdit1->setValue(count);
        QString text;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [&text](QWidget* w) {
            auto* form2 = static_cast<TForm2*>(w);
            text = form2->memoText();
            form2->Button3->click();
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        // "<not shown>" stands in for a quiz window that never came, so comparisons made on the
        // result fail while showing it.
        return driver.done() ? text : QStringLiteral("<not shown>");
    }

private slots:
    void init() {
        openMainWindow();
        form1->openWordList(Fixtures + QStringLiteral("/words20.csv"));
        // The 20 rows loaded here give every test enough words for a 20-question quiz.
        QCOMPARE(form1->DataCount(), 20);
    }

    // Destroying the window after each test keeps a chosen start, a today override or preview
    // choices from reaching the next test.
    void cleanup() { form1.reset(); }

    // A start chosen in the menu: its quiz ends with it and is made again
    // from it; 0 goes back to the sheet every run begins with.
    void startChosenFromTheMenu() {
        QVERIFY(form1->randomStartAction->isVisible());
        QCOMPARE(form1->randomStartAction->text(), u"乱数を変える…"_qs);
        // first is made before any start is chosen, so it is the sheet the run begins with and has
        // no 乱数 line.
        const QString first = makeQuiz(5);
        QVERIFY(!first.contains(u"乱数"_qs));
        chooseStart(u"2024"_qs);
        // The typed 2024 becomes the window's random state. The quiz made from it ends with "乱数
        // 2024" and an empty line.
        QCOMPARE(form1->randomState(), 2024u);
        const QString chosen = makeQuiz(5);
        QVERIFY2(chosen.endsWith(u"乱数 2024\r\n\r\n"_qs), qPrintable(chosen));
        chooseStart(u"2024"_qs);
        // Choosing 2024 again restarts the same draw, so the quiz text repeats exactly.
        QCOMPARE(makeQuiz(5), chosen);
        chooseStart(u"0"_qs);
        // 0 is not a start of its own: it returns to the draw the run began with and reproduces
        // first.
        QCOMPARE(makeQuiz(5), first);
        // Not a number: refused in the field itself, the start unchanged.
        const std::uint32_t state = form1->randomState();
        chooseStart(u"x"_qs);
        QCOMPARE(form1->randomState(), state);
    }

    // Versions A and B chosen in the preview, saved as one PDF: each with
    // the quiz's one number and its letter, each kept with its order.
    void versionsFromThePreview() {
        form1->SpinEdit1->setValue(20);
        // before counts the quizzes already kept, so the two versions saved here show as exactly
        // two more.
        const std::size_t before = history().quizzes().size();
        const QString pdf = dir.filePath(u"ab.pdf"_qs);
        int shownVersions = 0;
        QString stamps;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"),
                      [](QWidget* w) { static_cast<TForm2*>(w)->printPreviewButton->click(); });
        driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            if (!preview->versionBox->isEnabled())
                return;
            // Versions are asked for on the vertical layout. stamps collects each built sheet's
            // version letter in sheet order, so two versions give "AB".
            choose(preview->layoutBox, int(SheetLayout::Vertical));
            choose(preview->versionBox, 2);
            shownVersions = preview->versions();
            for (const auto& sheet : preview->sheets())
                stamps += QLatin1Char(sheet.version);
            // Saving is the handler's last step. The file dialog and information box it opens are
            // met by the expectations queued next.
            QTest::mouseClick(preview->savePdfButton, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("pdfDialog"), pdf);
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
        // The preview comes up again after the box. Version and layout go back to 1 and Text
        // before closing, since twoUpFromThePreview shows that sheet choices outlive the window.
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            choose(preview->versionBox, 1);
            choose(preview->layoutBox, int(SheetLayout::Text));
            QTest::mouseClick(preview->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"),
                      [](QWidget* w) { static_cast<TForm2*>(w)->Button3->click(); });
        // This one click runs the whole chain: the quiz window, the preview, the PDF dialog, the
        // box, the preview again, and the quiz window closed with Button3.
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QCOMPARE(shownVersions, 2);
        QCOMPARE(stamps, u"AB"_qs);

        const auto kept = history().quizzes();
        QCOMPARE(kept.size(), before + 2);
        const auto& a = kept[0];
        const auto& b = kept[1];
        QCOMPARE(a.version, 'A');
        QCOMPARE(b.version, 'B');
        QCOMPARE(b.number, a.number);
        const auto askedA = history().questions(a.number, 'A');
        const auto askedB = history().questions(b.number, 'B');
        QCOMPARE(askedA.size(), std::size_t{20});
        QCOMPARE(askedB.size(), std::size_t{20});
        // At every position A and B ask different words, so B keeps none of A's questions in
        // place.
        for (std::size_t i = 0; i < askedA.size(); ++i)
            QVERIFY(askedA[i] != askedB[i]);
        // value_or(-1) turns a missing quiz number into -1, so the comparison fails on it.
        QCOMPARE(form1->Form2->quizNumber().value_or(-1), a.number);
        // The number column, upright, reads in drawing order as No., 12, A.
        const QString text = pdfToText(pdf, {u"-raw"_qs}).remove(QRegularExpression(u"\\s+"_qs));
        QVERIFY2(text.contains(u"No.%1A"_qs.arg(a.number)) &&
                     text.contains(u"No.%1B"_qs.arg(b.number)),
                 qPrintable(text));
    }

    // The sheet edited, then 版 A〜B chosen and saved as a PDF: the
    // questions moved carry into the versions, A asking them as edited;
    // a question removed cannot be carried, and the teacher is asked.
    void versionsOfTheEditedSheet_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("answer"); // to the question, when asked
        // The first row only moves a question, so no box comes up and answer stays empty. The
        // other two rows remove a question and answer the box with いいえ or はい.
        QTest::newRow("questions moved") << false << QString();
        QTest::newRow("a question removed, no versions") << true << u"いいえ(&N)"_qs;
        QTest::newRow("a question removed, versions as made") << true << u"はい(&Y)"_qs;
    }

    void versionsOfTheEditedSheet() {
        QFETCH(bool, removed);
        QFETCH(QString, answer);
        form1->SpinEdit1->setValue(5);
        const QString pdf = dir.filePath(u"edited.pdf"_qs);
        // Every data row writes the same name in the shared folder, so an earlier row's PDF is
        // removed before this one is saved.
        QFile::remove(pdf);
        // Matches a question line such as "( 1)word [ ]" and captures the word. It is anchored at
        // the line start, so lines from the -layout PDF are trimmed before matching.
        static const QRegularExpression question(u"^\\(\\s*\\d+\\)(\\S+)\\s+\\[\\s+\\]"_qs);
        QStringList made, edited;
        int versions = 0;
        BoxSeen seen;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [&](QWidget* w) {
            auto* form2 = static_cast<TForm2*>(w);
            QStringList lines = form2->Memo1->toPlainText().split(u'\n');
            QList<int> at;
            // at collects the line index of each question, and made collects its word, both in
            // sheet order.
            for (int i = 0; i < lines.size(); ++i)
                if (const auto m = question.match(lines[i]); m.hasMatch()) {
                    at << i;
                    made << m.captured(1);
                }
            // The last question moved to the top, its number with it; or the
            // second taken out.
            if (removed) {
                // With five questions made is w1..w5; removing the line at at[1] leaves edited =
                // w1, w3, w4, w5.
                lines.removeAt(at[1]);
                edited = made;
                edited.removeAt(1);
            } else {
                // Moving the last question's line to the first question's place gives edited = w5,
                // w1, w2, w3, w4. The line's printed number moves with it.
                lines.move(at.last(), at.first());
                edited = made;
                edited.move(edited.size() - 1, 0);
            }
            // The whole text of Memo1's document is replaced in one insert through a cursor, and
            // only then is the preview opened from the edited sheet.
            QTextCursor all(form2->Memo1->document());
            all.select(QTextCursor::Document);
            all.insertText(lines.join(u'\n'));
            form2->printPreviewButton->click();
        });
        driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            choose(preview->layoutBox, int(SheetLayout::Text));
            // The confirmation is registered before the Down key that raises it, with this data
            // row's answer.
            if (removed)
                driver.answerBox(QStringLiteral("ConfirmationBox"), answer, &seen);
            // One step down, from なし to A〜B: declined, it stands at なし again.
            preview->versionBox->setFocus();
            // Down moves the version box one step, from なし to A〜B. Declined, it falls back to なし,
            // so versions reads 1.
            QTest::keyClick(preview->versionBox, Qt::Key_Down);
            versions = preview->versions();
            // The save chain is queued while the preview is still open: the PDF dialog, its box,
            // the preview coming back (reset to version 1 and closed), and the quiz window closed
            // with Button3.
            driver.typeFileName(QStringLiteral("pdfDialog"), pdf);
            driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
            driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
                auto* preview = static_cast<PreviewWindow*>(w);
                choose(preview->versionBox, 1);
                QTest::mouseClick(preview->closeButton, Qt::LeftButton);
            });
            driver.expect(QStringLiteral("Form2"),
                          [](QWidget* w) { static_cast<TForm2*>(w)->Button3->click(); });
            // Save is clicked only after everything it leads to is expected.
            QTest::mouseClick(preview->savePdfButton, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // seen holds a confirmation text only in the two rows that removed a question.
        if (removed)
            QVERIFY2(seen.text.contains(u"編集されています"_qs), qPrintable(seen.text));
        // The first row's answer is empty, so it counts as not declined and expects two versions.
        const bool declined = answer == u"いいえ(&N)"_qs;
        QCOMPARE(versions, declined ? 1 : 2);

        // Each sheet's questions in the order the PDF asks them.
        std::map<QChar, QStringList> asked;
        // -layout output has one page per form feed. Each page's letter comes from its "No. n A"
        // or "No. n B" stamp, and a page without a stamp files its questions under '-'.
        const QStringList pages = pdfToText(pdf, {u"-layout"_qs}).split(u'\f', Qt::SkipEmptyParts);
        for (const QString& page : pages) {
            static const QRegularExpression mark(u"No\\. \\d+ ([AB])"_qs);
            const auto m = mark.match(page);
            const QChar letter = m.hasMatch() ? m.captured(1).at(0) : u'-';
            for (const QString& line : page.split(u'\n'))
                if (const auto m = question.match(line.trimmed()); m.hasMatch())
                    asked[letter] << m.captured(1);
        }
        // Declined, no page carries a stamp, so every question lands under '-' and must match the
        // edited sheet exactly.
        if (declined) {
            QCOMPARE(asked[u'-'], edited); // the edited sheet alone
            return;
        }
        // operator[] adds an empty list for a letter no page carried, so a missing version fails
        // the comparisons below.
        const QStringList& a = asked[u'A'];
        const QStringList& b = asked[u'B'];
        // A follows the edit when questions only moved. With one removed, A asks the quiz as it
        // was made.
        QCOMPARE(a, removed ? made : edited);
        // B asks the same words as A, in another order.
        QCOMPARE(QSet<QString>(b.begin(), b.end()), QSet<QString>(a.begin(), a.end()));
        QVERIFY(a != b);
        // Kept as they were printed: A in the edited order.
        const auto kept = history().quizzes();
        // The first kept entry is version A, and it holds its words in the order the PDF printed
        // them.
        QCOMPARE(kept[0].version, 'A');
        QStringList keptA;
        for (const auto& q : history().questions(kept[0].number, 'A'))
            keptA << QString::fromStdString(q.word);
        QCOMPARE(keptA, a);
    }

    // 2 枚取り: offered for the vertical sheet only; with versions A and B
    // the halves of one sheet, their keys on the next; kept for the next preview.
    void twoUpFromThePreview() {
        form1->SpinEdit1->setValue(20);
        int pagesAlone = 0;
        int pagesTwoUp = 0;
        // offeredForText starts true, so a handler that never ran cannot pass the check made after
        // the driver.
        bool offeredForText = true;
        bool kept = false;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"),
                      [](QWidget* w) { static_cast<TForm2*>(w)->printPreviewButton->click(); });
        driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            if (!preview->versionBox->isEnabled())
                return;
            choose(preview->layoutBox, int(SheetLayout::Text));
            // Read while the text layout is chosen, where the two-up box must be disabled.
            offeredForText = preview->twoUpBox->isEnabled();
            choose(preview->layoutBox, int(SheetLayout::Vertical));
            choose(preview->paperBox, int(sorivan::options::Paper::B4));
            // On B4 with two versions, each version and its key take one page each: four pages.
            // Two-up puts A beside B and then their keys: two pages.
            choose(preview->versionBox, 2);
            pagesAlone = preview->pagesView->pageCount();
            QTest::mouseClick(preview->twoUpBox, Qt::LeftButton);
            pagesTwoUp = preview->pagesView->pageCount();
            // Read back from SheetSettings while two-up is ticked, showing the choice is stored as
            // soon as the box changes.
            kept = sorivan::options::SheetSettings::load().twoUp;
            // Two-up, paper and layout are put back before closing, since stored settings carry
            // into the next preview.
            QTest::mouseClick(preview->twoUpBox, Qt::LeftButton);
            choose(preview->paperBox, int(sorivan::options::Paper::A4));
            choose(preview->layoutBox, int(SheetLayout::Text));
            QTest::mouseClick(preview->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"),
                      [](QWidget* w) { static_cast<TForm2*>(w)->Button3->click(); });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QVERIFY(!offeredForText);
        QCOMPARE(pagesAlone, 4); // A, its key, B, its key
        QCOMPARE(pagesTwoUp, 2); // A beside B, then their keys
        QVERIFY(kept);
    }

    // 復習を出題 on a day the test sets: the due words first, hardest
    // first, the rest drawn; on the day they were asked, none is due.
    void reviewFromTheMenu() {
        using namespace sorivan::history;
        const auto& table = form1->table();
        QuizHistory& kept = history();
        // Two quizzes are kept straight into the history. The first asks rows 3, 5 and 7, recorded
        // true, true, false. The second asks row 5 again, recorded true.
        const auto first = kept.keep({sorivan::quiz::QuizKind::Reading, "words20.csv",
                                      questionsOf(table, {3, 5, 7}), std::nullopt});
        kept.record(first, {{true, std::nullopt}, {true, std::nullopt}, {false, std::nullopt}});
        const auto second = kept.keep({sorivan::quiz::QuizKind::Reading, "words20.csv",
                                       questionsOf(table, {5}), std::nullopt});
        kept.record(second, {{true, std::nullopt}});
        // Turns a row's kanji cell into a QString through files::toQString, so it can be found in
        // the quiz text.
        const auto kanji = [&table](int row) {
            return sorivan::files::toQString(
                table.cell(sorivan::wordlist::WordTable::KanjiCol, row));
        };

        // today is moved one day ahead so the words recorded today fall due. The override goes
        // away with the window in cleanup.
        form1->today = [] { return localToday() + std::chrono::days{1}; };
        // With 4 asked, question 1 must be row 5's kanji and question 2 row 3's. The quiz stops at
        // ( 4), so nothing reaches ( 5).
        form1->SpinEdit1->setValue(4);
        QString text;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [&text](QWidget* w) {
            auto* form2 = static_cast<TForm2*>(w);
            text = form2->memoText();
            form2->Button3->click();
        });
        QVERIFY(form1->reviewAction->isEnabled());
        QCOMPARE(form1->reviewAction->text(), u"復習を出題"_qs);
        form1->reviewAction->trigger();
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QVERIFY2(text.contains(u"( 1)"_qs + kanji(5) + u' ') &&
                     text.contains(u"( 2)"_qs + kanji(3) + u' ') && text.contains(u"( 4)"_qs) &&
                     !text.contains(u"( 5)"_qs),
                 qPrintable(text));

        // Back on the day the words were asked, none is due, so the entry answers with an
        // information box instead of a quiz window.
        form1->today = [] { return localToday(); };
        BoxSeen seen;
        // A second driver meets this box, since the first one has already met all its
        // expectations.
        ModalDriver none;
        none.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        form1->reviewAction->trigger();
        QVERIFY(none.done());
        QCOMPARE(seen.text, u"この単語リストには、今日復習する語がありません"_qs);
    }
};

SORIVAN_GUI_TEST_MAIN(TestVariants)

#include "VariantsTest.moc"
