// 学年で選ぶ… as a teacher uses it: the grid's menu, the grades ticked in its
// dialog, the range that follows, and each word's grade in its tooltip.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PrivateHome.h"
#include "widgets/SpinEdit.h"
#include "widgets/WordTableModel.h"
#include "windows/GradeDialog.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

using sorivan::windows::GradeDialog;

// Each test starts from a fresh main window holding the ten words of graded.csv, and pool rows are
// compared as numbers counted from 1.
class TestGrades : public MainWindowFixture {
    Q_OBJECT

    // The grid's menu opened with the menu key, then 学年で選ぶ… with the
    // arrow keys, and the dialog answered by `act`.
    void chooseGrades(const std::function<void(GradeDialog*)>& act) {
        ModalDriver driver;
        driver.expect(QStringLiteral("GradeDialog"),
                      [act](QWidget* w) { act(static_cast<GradeDialog*>(w)); });
        openGridMenu();
        // The menu item must be enabled once a list is loaded, before it is chosen.
        QVERIFY(form1->drawByGradeAction->isEnabled());
        chooseWithKeys(form1->drawByGradeAction);
        // This fails if the dialog never opened, in which case act never ran.
        QVERIFY2(driver.done(), "the grade dialog did not come");
        reactivate();
    }

private slots:
    void init() {
        openMainWindow();
        load(QStringLiteral(SORIVAN_FIXTURES "/graded.csv"));
        QCOMPARE(form1->DataCount(), 10);
    }

    void cleanup() { form1.reset(); }

    void gradeThreeSetsTheRange() {
        chooseGrades([](GradeDialog* dialog) {
            // The click lands near the box's left edge, where its check mark is drawn, as a real
            // click would.
            QTest::mouseClick(dialog->gradeBox(3), Qt::LeftButton, {},
                              QPoint(4, dialog->gradeBox(3)->height() / 2));
            QVERIFY(dialog->gradeBox(3)->isChecked());
            // The word count is accepted with or without a space before 語.
            QVERIFY(dialog->gradeBox(3)->text().contains(QStringLiteral("3 語")) ||
                    dialog->gradeBox(3)->text().contains(QStringLiteral("3語")));
            QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // 図書館, 旅行 and 自転車 are the third grade's.
        QCOMPARE(form1->pool().rows(), (std::vector<int>{3, 4, 10}));
        // Only three words are in range, so the spin's upper bound drops to 3, and a value of 3
        // still holds.
        QCOMPARE(form1->SpinEdit1->maxValue(), 3);
        form1->SpinEdit1->setValue(3);
        QCOMPARE(form1->SpinEdit1->value(), 3);
    }

    void severalGradesAndSecondarySchool() {
        chooseGrades([](GradeDialog* dialog) {
            dialog->gradeBox(1)->setChecked(true);
            dialog->gradeBox(7)->setChecked(true);
            // OK is pressed with the space key, the keyboard way to press a button.
            QTest::keyClick(dialog->buttons()->button(QDialogButtonBox::Ok), Qt::Key_Space);
        });
        // 人 and 学校 (1), 頬 (secondary, as 頰); 薔薇 and すし in no grade.
        QCOMPARE(form1->pool().rows(), (std::vector<int>{1, 2, 7}));
    }

    void cancelLeavesTheRange() {
        chooseGrades([](GradeDialog* dialog) {
            dialog->gradeBox(4)->setChecked(true);
            // Escape cancels the dialog, so the range stays the whole table.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(form1->pool().isWholeTable());
    }

    void aGradeWithoutWordsCannotBeChosen() {
        chooseGrades([](GradeDialog* dialog) {
            dialog->gradeBox(2)->setChecked(true);
            // No word in the list belongs to grade 2, so ticking that grade alone disables OK.
            QVERIFY(!dialog->buttons()->button(QDialogButtonBox::Ok)->isEnabled());
            dialog->gradeBox(2)->setChecked(false);
            dialog->gradeBox(6)->setChecked(true);
            QVERIFY(dialog->buttons()->button(QDialogButtonBox::Ok)->isEnabled());
            // accept() is called directly, without going through the button.
            dialog->accept();
        });
        QCOMPARE(form1->pool().rows(), (std::vector<int>{6}));
    }

    void theTooltipTellsEachKanjisGrade() {
        const QModelIndex cell = form1->StringGrid1->model()->index(2, 0);
        const QString tip = cell.data(Qt::ToolTipRole).toString();
        // A word's grade is the highest of its kanji grades: 図 2, 書 2 and 館 3 give 3.
        QVERIFY2(tip.contains(QStringLiteral("学年: 3 — 図 2, 書 2, 館 3")), qPrintable(tip));
        const QString none =
            form1->StringGrid1->model()->index(7, 0).data(Qt::ToolTipRole).toString();
        // A word whose kanji have no grade shows a dash for the word and for each kanji.
        QVERIFY2(none.contains(QStringLiteral("学年: — — 薔 —, 薇 —")), qPrintable(none));
        const QString kana =
            form1->StringGrid1->model()->index(8, 0).data(Qt::ToolTipRole).toString();
        // A word with no kanji gets no grade line at all.
        QVERIFY2(!kana.contains(QStringLiteral("学年")), qPrintable(kana));
    }
};

SORIVAN_GUI_TEST_MAIN(TestGrades)
#include "GradesTest.moc"
