/*
 * Drives the main window through the mouse, the keys and ModalDriver. openMainWindow must run
 * first, since every other method reaches the window through form1. Each method whose click opens
 * a modal window or box first arms a ModalDriver with the step for it, then clicks, then checks
 * done() and calls reactivate so later keys reach the main window again.
 */
#include "MainWindowFixture.h"

#include "widgets/SpinEdit.h"
#include "windows/Unit2.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace sorivan::tests {

using windows::TForm1;
using windows::TForm2;

void MainWindowFixture::openMainWindow() {
    form1 = std::make_unique<TForm1>();
    form1->show();
    QVERIFY(QTest::qWaitForWindowActive(form1.get()));
}

void MainWindowFixture::reactivate() {
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1.get()));
}

void MainWindowFixture::load(const QString& path) {
    // Armed before the click below, which may not return while the dialog it opens is still up.
    ModalDriver driver;
    driver.expect(QStringLiteral("OpenDialog1"), [path](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(form1->Button1, Qt::LeftButton);
    // On failure QVERIFY2 returns from this method, so reactivate is skipped.
    QVERIFY2(driver.done(), "the open dialog did not come");
    reactivate();
}

void MainWindowFixture::typeCount(const QString& text) {
    QLineEdit* edit = form1->SpinEdit1->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selecting after the click makes the typed text replace the box's contents rather than join
    // them.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString MainWindowFixture::makeQuiz() {
    ModalDriver driver;
    driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
        QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
    });
    QTest::mouseClick(form1->Button2, Qt::LeftButton);
    if (!driver.done())
        return QStringLiteral("<no quiz window>");
    reactivate();
    // Read through form1 after the quiz window has been closed with its Button3.
    return form1->Form2->Memo1->toPlainText();
}

QString MainWindowFixture::refusal() {
    BoxSeen seen;
    ModalDriver driver;
    driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
    QTest::mouseClick(form1->Button2, Qt::LeftButton);
    if (!driver.done())
        return QStringLiteral("<no box>");
    reactivate();
    return seen.text;
}

void MainWindowFixture::openGridMenu() {
    form1->StringGrid1->setFocus();
    QTest::keyClick(form1->StringGrid1, Qt::Key_Menu);
    QTRY_VERIFY(form1->PopupMenu1->isVisible());
}

void MainWindowFixture::chooseWithKeys(QAction* entry) {
    QMenu* menu = form1->PopupMenu1;
    QTRY_VERIFY(menu->isVisible());
    // At most twenty Down presses; an entry not reached by then fails the QCOMPARE below instead
    // of looping on.
    for (int step = 0; step < 20 && menu->activeAction() != entry; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), entry);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace sorivan::tests
