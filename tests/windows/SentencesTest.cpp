// Example sentences in the main window: the grid's menu entry 例文で出題, the
// box after a load naming the rows whose sentence could not be used, and the
// sentence in the row's tooltip.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "files/QtCp932.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "readings/MecabAnalyser.h"
#include "widgets/ApplicationTitle.h"
#include "widgets/SpinEdit.h"
#include "widgets/WordTableModel.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWindow>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

namespace {

void writeUtf8(const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestSentences : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;
    QString words;     // two fields a line
    QString sentences; // sentences, one row without the word, one bad mark
    QString clean;     // sentences and glosses only

    QTableView* grid() const { return form1->StringGrid1; }

    // "データ読み込み" with the file named in its dialog; whether a box came
    // after the load, and what it said.
    bool loadSeeingBox(const QString& path, BoxSeen* seen) {
        ModalDriver driver;
        driver.expect(QStringLiteral("OpenDialog1"), [path](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), seen);
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        reactivate();
        return driver.done();
    }

    void rightClickGrid() {
        const QPoint at = grid()->visualRect(grid()->model()->index(1, 1)).center();
        QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {},
                          grid()->viewport()->mapTo(form1.get(), at));
        QTRY_VERIFY(form1->PopupMenu1->isVisible());
    }

    void chooseFromMenu(QAction* entry) {
        rightClickGrid();
        QMenu* menu = form1->PopupMenu1;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    void closeMenu() {
        QTest::keyClick(form1->PopupMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!form1->PopupMenu1->isVisible());
    }

    static QString text(const sorivan::quiz::MadeQuiz& made) {
        QString all;
        for (const std::string& line : made.lines)
            all += sorivan::files::toQString(line) + u'\n';
        return all;
    }

    QString toolTipOfRow(int row) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000))
            return QStringLiteral("<the last tooltip stays>");
        const QModelIndex cell = grid()->model()->index(row - 1, 0);
        grid()->scrollTo(cell);
        const QPoint at = grid()->visualRect(cell).center();
        QHelpEvent help(QEvent::ToolTip, at, grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid()->viewport(), &help);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 300) ? QToolTip::text()
                                                                          : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        words = dir.filePath(QStringLiteral("words.csv"));
        sentences = dir.filePath(QStringLiteral("sentences.csv"));
        clean = dir.filePath(QStringLiteral("clean.csv"));
        writeUtf8(words, QStringLiteral("漢字,かんじ\n旅行,りょこう\n時間,じかん\n"));
        writeUtf8(sentences, QStringLiteral("漢字,かんじ,漢字を書く。\n"
                                            "旅行,りょこう,家族で旅行に行く。\n"
                                            "弾く,ひく,ピアノを弾いた。\n"
                                            "承る,うけたまわる,ご注文を[承りました。\n"
                                            "時間,じかん,time\n"));
        writeUtf8(clean, QStringLiteral("漢字,かんじ,漢字を書く。\n時間,じかん,time\n"));
    }

    void init() { openMainWindow(); }

    void cleanup() { form1.reset(); }

    void menuEntryFollowsTheList() {
        rightClickGrid();
        const QList<QAction*> actions = form1->PopupMenu1->actions();
        // The history's entries follow, then the draw's and the About box.
        QCOMPARE(actions.size(), 24);
        QVERIFY(actions[8]->isSeparator());
        QCOMPARE(actions[9], form1->sentencesAction);
        QCOMPARE(form1->sentencesAction->text(), QStringLiteral("例文で出題"));
        QVERIFY(form1->sentencesAction->isCheckable());
        QVERIFY(!form1->sentencesAction->isEnabled());
        closeMenu();

        // No sentences: a silent load, the entry stays greyed.
        QVERIFY(!loadSeeingBox(words, nullptr));
        QVERIFY(!form1->sentencesAction->isEnabled());
        QVERIFY(!form1->sentencesAction->isChecked());

        BoxSeen seen;
        QVERIFY(loadSeeingBox(sentences, &seen));
        QCOMPARE(seen.title, sorivan::widgets::applicationTitle());
        QVERIFY2(seen.text.contains(QStringLiteral("例文に問題の語がない行: 3")),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral("が閉じていないか空の行: 4")),
                 qPrintable(seen.text));
        QVERIFY(!seen.text.contains(QStringLiteral("5"))); // a gloss is no sentence meant
        QCOMPARE(form1->DataCount(), 5);                   // the load went on
        QVERIFY(form1->sentencesAction->isEnabled());
        QVERIFY(form1->sentencesAction->isChecked());

        // Checked: the sentences; unchecked: the words' sheet, the draw the same.
        using namespace sorivan::quiz;
        form1->SpinEdit1->setValue(5);
        RandomGenerator fresh;
        const QuizRequest asked{5, QuizKind::Reading, true, true};
        QCOMPARE(makeQuiz(), text(sorivan::quiz::makeQuiz(asked, form1->table(), fresh)));
        chooseFromMenu(form1->sentencesAction);
        QVERIFY(!form1->sentencesAction->isChecked());
        const QString bare = makeQuiz();
        QCOMPARE(bare, text(sorivan::quiz::makeQuiz({5, QuizKind::Reading, true, false},
                                                    form1->table(), fresh)));
        QVERIFY(!bare.contains(QStringLiteral("〔")));

        // Another load keeps the user's choice while the table has sentences.
        QVERIFY(!loadSeeingBox(clean, nullptr));
        QVERIFY(form1->sentencesAction->isEnabled());
        QVERIFY(!form1->sentencesAction->isChecked());

        chooseFromMenu(form1->N1); // すべてクリア
        QVERIFY(!form1->sentencesAction->isEnabled());
        QVERIFY(!loadSeeingBox(clean, nullptr));
        QVERIFY(form1->sentencesAction->isChecked()); // enabled afresh: checked again
    }

    // A writing quiz whose sentences still show an answer's kanji says so
    // before its window opens; the sentences write the asked words in kana.
    // Without MeCab nothing reads 自転車.
    void writingQuizTellsWhereAnAnswerShows() {
        const struct NoReadings {
            NoReadings() { qputenv("SORIVAN_MECAB_DICTIONARY", "/nonexistent/sorivan-test/dic"); }
            ~NoReadings() { qunsetenv("SORIVAN_MECAB_DICTIONARY"); }
        } noReadings;
        const QString trains = dir.filePath(QStringLiteral("trains.csv"));
        writeUtf8(trains, QStringLiteral("電車,でんしゃ,電車が駅に着いた。\n"
                                         "駅,えき,[駅]まで自転車で行く。\n"));
        QVERIFY(!loadSeeingBox(trains, nullptr));
        form1->SpinEdit1->setValue(2);
        QTest::mouseClick(form1->RadioButton2, Qt::LeftButton);
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        reactivate();
        QCOMPARE(seen.title, sorivan::widgets::applicationTitle());
        static const QRegularExpression note(
            QStringLiteral("問題 \\d の答え「電車」が問題 \\d の例文「自転車」に見えています"));
        QVERIFY2(seen.text.contains(note), qPrintable(seen.text));
        const QString sheet = form1->Form2->Memo1->toPlainText();
        QVERIFY2(sheet.contains(QStringLiteral("〔でんしゃ〕がえきに着いた。")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QStringLiteral("〔えき〕まで自転車で行く。")), qPrintable(sheet));

        // A reading quiz keeps its sentences and tells nothing.
        QTest::mouseClick(form1->RadioButton1, Qt::LeftButton);
        QVERIFY(makeQuiz().contains(QStringLiteral("が駅に着いた。")));
    }

    // With MeCab the compound holding an answer is written in kana in the
    // list's own ruby, and nothing is left to tell.
    void writingQuizReadsTheCompoundHoldingAnAnswer() {
        try {
            sorivan::readings::MecabAnalyser probe;
        } catch (const sorivan::readings::ReadingsUnavailable& missing) {
            QSKIP(missing.what());
        }
        const QString trains = dir.filePath(QStringLiteral("trains.csv"));
        writeUtf8(trains, QStringLiteral("電車,でんしゃ,電車が駅に着いた。\n"
                                         "駅,えき,[駅]まで自転車で行く。\n"));
        QVERIFY(!loadSeeingBox(trains, nullptr));
        form1->SpinEdit1->setValue(2);
        QTest::mouseClick(form1->RadioButton2, Qt::LeftButton);
        const QString sheet = makeQuiz();
        QVERIFY2(sheet.contains(QStringLiteral("〔えき〕までじてんしゃで行く。")),
                 qPrintable(sheet));
    }

    void rowToolTipShowsTheSentence() {
        BoxSeen seen;
        QVERIFY(loadSeeingBox(sentences, &seen));
        QCOMPARE(toolTipOfRow(2),
                 QStringLiteral("例文: 家族で〔旅行〕に行く。\n学年: 3 — 旅 3, 行 2"));
        // No sentence kept: only the word's grade, 弾 being a secondary school's kanji.
        QCOMPARE(toolTipOfRow(3), QStringLiteral("学年: 中学 — 弾 中学"));
        // The window keeps its size and the grid its place.
        QCOMPARE(form1->size(), QSize(434, 265));
        QCOMPARE(grid()->geometry(), QRect(16, 20, 401, 120));
    }
};

SORIVAN_GUI_TEST_MAIN(TestSentences)

#include "SentencesTest.moc"
