/*
 * Answers modal windows for a test, one queued step at a time. Each step pairs an object name with
 * an action; every 10 ms poll compares the active modal widget with the front step's name and, on
 * a match, removes the step and runs its action from a fresh timer event. The helpers below only
 * queue steps, which run strictly in the order given. A single-shot watchdog records the steps
 * still waiting in missed_ and closes the open modal windows, so a hung test can go on.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Both timers start with the object, so the 20-second limit counts from construction, not from the
// last step.
ModalDriver::ModalDriver() {
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
    timer_.start(10);
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &ModalDriver::giveUp);
    watchdog_.start(20000);
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::expect(const QString& objectName, std::function<void(QWidget*)> act) {
    steps_.push_back({objectName, std::move(act)});
}

void ModalDriver::poll() {
    if (steps_.empty())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A window already acted on is skipped, so the next step waits for a different widget; a
    // window whose name differs from the front step is left alone.
    if (!modal || !modal->isVisible() || modal == lastActedOn_ ||
        modal->objectName() != steps_.front().objectName)
        return;
    // Under a window manager a window is activated some time after it shows,
    // and keys go to the active window: wait for it, asking for it once. The
    // offscreen platform activates at once, or never once a box has closed.
    if (!modal->isActiveWindow()) {
        if (waitingFor_ != modal) {
            waitingFor_ = modal;
            activationWait_.start();
            modal->activateWindow();
        }
        // After 2000 ms without activation the step runs anyway.
        if (activationWait_.elapsed() < 2000)
            return;
    }
    Step step = std::move(steps_.front());
    // The step leaves the queue before its action runs, so a modal window that the action opens
    // meets the next step at the front.
    steps_.pop_front();
    lastActedOn_ = modal;
    // Act from a fresh timer event: the action may open a nested modal loop,
    // and this poll must keep running meanwhile.
    QPointer<QWidget> target = modal;
    // The QPointer turns the action into nothing if the widget was deleted before this event, and
    // the this-context drops the call if the driver is gone.
    QTimer::singleShot(0, this, [target, act = std::move(step.act)] {
        if (target)
            act(target);
    });
}

void ModalDriver::giveUp() {
    for (const Step& step : steps_)
        missed_ << step.objectName;
    steps_.clear();
    // Unblock the test: close whatever modal windows are open.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QApplication::processEvents();
        // A modal widget that stays active after being closed ends the loop instead of spinning on
        // it.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

void ModalDriver::typeFileName(const QString& dialogName, const QString& path) {
    expect(dialogName, [path](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the field the dialog is rejected, so the test is not left blocked.
        if (!edit) {
            qWarning("file dialog without a file name field");
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

void ModalDriver::cancelDialog(const QString& dialogName) {
    expect(dialogName, [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
}

BoxSeen ModalDriver::describe(QWidget* widget) {
    BoxSeen seen;
    seen.objectName = widget->objectName();
    seen.title = widget->windowTitle();
    // Name and title are taken from any widget; text, icon and buttons only from a QMessageBox.
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton())
            seen.escapeButton = box->escapeButton()->text();
    }
    return seen;
}

void ModalDriver::answerBox(const QString& boxName, const QString& button, BoxSeen* seen) {
    expect(boxName, [button, seen](QWidget* widget) {
        if (seen)
            *seen = describe(widget);
        for (auto* candidate : widget->findChildren<QAbstractButton*>()) {
            // Buttons match by exact text; the first match is clicked, and with none the box is
            // closed after a warning.
            if (candidate->text() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return;
            }
        }
        qWarning("no button %s in the box", qPrintable(button));
        widget->close();
    });
}

void ModalDriver::pressEscape(const QString& boxName, BoxSeen* seen) {
    expect(boxName, [seen](QWidget* widget) {
        if (seen)
            *seen = describe(widget);
        QTest::keyClick(widget, Qt::Key_Escape);
    });
}
