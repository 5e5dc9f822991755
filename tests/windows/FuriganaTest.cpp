// ふりがな in the preview as a teacher uses it: the choice writes the ruby
// into the quiz text, the same questions made again; an edited text is
// kept unless the teacher says otherwise; the choice holds for the next quiz.

#include "ChildProcess.h"
#include "ComboChoice.h"
#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PrivateHome.h"
#include "TestFiles.h"
#include "options/SheetSettings.h"
#include "readings/MecabAnalyser.h"
#include "text/Cp932.h"
#include "widgets/SpinEdit.h"
#include "windows/PreviewWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::choose;
using sorivan::tests::MainWindowFixture;

// The whole test case is skipped when no reading analyser can be made. Each test starts from
// default sheet settings and a one-line list with the quiz count set to 1.
class TestFurigana : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // 問題作成, then inQuiz in the quiz window, which may open the preview
    // and answer it with inPreview; both are closed after.
    void throughQuiz(const std::function<void(TForm2*)>& inQuiz,
                     const std::function<void(PreviewWindow*, ModalDriver&)>& inPreview = {}) {
        // The outer driver answers the modal quiz window, and the inner one answers the preview
        // opened from it. The inner driver is handed to inPreview so that boxes raised by a choice
        // can be answered.
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [&](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            // inQuiz runs before any preview, so it sees the quiz text as it was first made.
            inQuiz(form);
            if (inPreview) {
                ModalDriver inner;
                inner.expect(QStringLiteral("PreviewWindow"), [&](QWidget* p) {
                    auto* preview = static_cast<PreviewWindow*>(p);
                    inPreview(preview, inner);
                    // The preview is closed inside its own expectation, which lets the print
                    // preview click below return.
                    QTest::mouseClick(preview->closeButton, Qt::LeftButton);
                });
                QTest::mouseClick(form->printPreviewButton, Qt::LeftButton);
                QVERIFY2(inner.done() && inner.missed().isEmpty(),
                         qPrintable(inner.missed().join(u',')));
            }
            // Button3 closes the quiz window, so the click on Button2 returns.
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        reactivate();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Making an analyser throws ReadingsUnavailable when readings cannot be had; otherwise the
        // analyser is simply dropped.
        try {
            sorivan::readings::MecabAnalyser analyser;
        } catch (const sorivan::readings::ReadingsUnavailable& missing) {
            QSKIP(missing.what());
        }
    }

    void init() {
        // Stored sheet options are reset to their defaults, so a furigana choice kept by one test
        // does not carry into the next.
        sorivan::options::SheetSettings::store({});
        openMainWindow();
        const QString list = dir.filePath(QStringLiteral("sentences.csv"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("家族,かぞく,家族で自転車を借りる。\n").toUtf8());
        file.close();
        load(list);
        QCOMPARE(form1->DataCount(), 1);
        QLineEdit* count = form1->SpinEdit1->lineEdit();
        // The count is typed as a teacher would: a click, everything selected, then 1, so the quiz
        // has exactly one question.
        QTest::mouseClick(count, Qt::LeftButton);
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("1"));
    }

    void cleanup() { form1.reset(); }

    // The numbered lines of a sheet's text, questions and answers.
    static QStringList numbered(const QString& sheet) {
        QStringList lines;
        // Splitting on an optional CR handles both line ends. Only lines starting with ( are kept,
        // so headings and blank lines play no part in the comparison.
        for (const QString& line : sheet.split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (line.startsWith(u'('))
                lines << line;
        return lines;
    }

    // The preview's ruby and the batch's, and the key's reading of a kanji
    // asked inside a compound, are the same whichever made the sheet.
    void previewAndBatchGiveTheSameRuby() {
        const QString list = dir.filePath(QStringLiteral("counters.csv"));
        QVERIFY(sorivan::tests::writeFile(
            list,
            QStringLiteral("人,ひと,人気の店でえんぴつを三本買い、一日中遊んだ。\n").toUtf8()));
        // This list replaces the one loaded by init.
        load(list);
        QString marks, all;
        throughQuiz([&](TForm2* form) { marks = form->Memo1->toPlainText(); },
                    [&](PreviewWindow* preview, ModalDriver&) {
                        // Index 0 of the choice puts ruby on every kanji, as the checks on all
                        // below bear out.
                        choose(preview->furiganaBox, 0);
                        all = static_cast<TForm2*>(preview->parentWidget())->Memo1->toPlainText();
                    });
        // Under the default marks choice, 人 asked inside 人気 carries the reading にん in its mark.
        QVERIFY2(marks.contains(QStringLiteral("[にん]")), qPrintable(marks));
        QVERIFY2(all.contains(QStringLiteral("三本（さんぼん）")) &&
                     all.contains(QStringLiteral("一日（いちにち）中（じゅう）")),
                 qPrintable(all));
        // Each mode is run through the program itself with the same list and count, writing no
        // history. Its CP932 output is decoded and compared line by line with the window's text.
        for (const auto& [mode, window] :
             {std::pair{QStringLiteral("marks"), marks}, std::pair{QStringLiteral("all"), all}}) {
            const QString out = dir.filePath(QStringLiteral("batch-%1.txt").arg(mode));
            const sorivan::tests::Run run = sorivan::tests::runChild(
                QStringLiteral(SORIVAN_BINARY),
                {QStringLiteral("--count"), QStringLiteral("1"), QStringLiteral("--furigana"), mode,
                 QStringLiteral("--no-history"), QStringLiteral("--output"), out, list},
                QProcessEnvironment::systemEnvironment());
            QVERIFY2(run.status == 0, qPrintable(run.err));
            const std::u32string batch =
                sorivan::text::decodeCp932(sorivan::tests::readFile(out).toStdString());
            QCOMPARE(numbered(QString::fromStdU32String(batch)), numbered(window));
        }
    }

    void choiceWritesTheRubyIntoTheQuiz() {
        QString before, byGrade, none;
        throughQuiz([&](TForm2* form) { before = form->Memo1->toPlainText(); },
                    [&](PreviewWindow* preview, ModalDriver&) {
                        QCOMPARE(preview->furiganaBox->currentText(), QStringLiteral("印のみ"));
                        // Index 2 is the by-grade choice, which is stored below as Automatic with
                        // grade 2.
                        choose(preview->furiganaBox, 2);
                        byGrade =
                            static_cast<TForm2*>(preview->parentWidget())->Memo1->toPlainText();
                        // The text after -2 carries no ruby at all, and choosing 2 again leaves
                        // by-grade as the kept setting.
                        choose(preview->furiganaBox, -2);
                        none = static_cast<TForm2*>(preview->parentWidget())->Memo1->toPlainText();
                        choose(preview->furiganaBox, 2);
                    });
        QVERIFY2(before.contains(QStringLiteral("〔家族〕で自転車を借りる")), qPrintable(before));
        // 転 is taught in the third year, 借 in the fourth; the target gets none.
        QVERIFY2(byGrade.contains(QStringLiteral("〔家族〕で自転車（じてんしゃ）を借（か）りる")),
                 qPrintable(byGrade));
        QVERIFY2(none.contains(QStringLiteral("〔家族〕で自転車を借りる")), qPrintable(none));
        const sorivan::options::SheetOptions kept = sorivan::options::SheetSettings::load();
        QCOMPARE(int(kept.furigana), int(sorivan::quiz::FuriganaMode::Automatic));
        QCOMPARE(kept.furiganaGrade, 2);

        // The next quiz is made with it.
        QString next;
        // No preview is opened here, so the quiz is made with the stored setting alone.
        throughQuiz([&](TForm2* form) { next = form->Memo1->toPlainText(); });
        QVERIFY2(next.contains(QStringLiteral("自転車（じてんしゃ）")), qPrintable(next));
    }

    // Asked once a preview, whichever way the choice is walked: いいえ keeps
    // the edited text, and the choice waits for the next quiz.
    void anEditedTextIsKeptUnlessTheTeacherSaysSo() {
        QString edited, afterNo;
        BoxSeen seen;
        throughQuiz(
            [&](TForm2* form) {
                // Typing at the end marks the quiz text as edited, and that is what makes a later
                // choice ask before rewriting it.
                form->Memo1->moveCursor(QTextCursor::End);
                QTest::keyClicks(form->Memo1, QStringLiteral("x"));
                edited = form->Memo1->toPlainText();
            },
            [&](PreviewWindow* preview, ModalDriver& driver) {
                driver.answerBox(QStringLiteral("ConfirmationBox"), QStringLiteral("いいえ(&N)"),
                                 &seen);
                // The ConfirmationBox answer is registered before the choice is made, because the
                // box comes up while the choice is being handled.
                choose(preview->furiganaBox, 0);
                afterNo = static_cast<TForm2*>(preview->parentWidget())->Memo1->toPlainText();
            });
        QVERIFY2(seen.text.contains(QStringLiteral("編集されています")), qPrintable(seen.text));
        QCOMPARE(seen.defaultButton, QStringLiteral("いいえ(&N)"));
        // いいえ leaves the text exactly as typed, yet the choice is still stored for later quizzes.
        QCOMPARE(afterNo, edited);
        QCOMPARE(int(sorivan::options::SheetSettings::load().furigana),
                 int(sorivan::quiz::FuriganaMode::Automatic));
        QString next;
        throughQuiz([&](TForm2* form) { next = form->Memo1->toPlainText(); });
        // Ruby on either compound shows that the next quiz used the stored choice.
        QVERIFY2(next.contains(QStringLiteral("家族（かぞく）")) ||
                     next.contains(QStringLiteral("自転車（じてんしゃ）")),
                 qPrintable(next));
    }
};

SORIVAN_GUI_TEST_MAIN(TestFurigana)
#include "FuriganaTest.moc"
