/*
 * Shows the program's modal boxes, each with plain text, its own object name and its own buttons.
 * information and error share showOk, whose caption is the application title; confirm builds its
 * own box with the fixed caption 確認 and two buttons.
 */
#include "widgets/MessageBoxes.h"

#include "widgets/ApplicationTitle.h"

#include <QMessageBox>
#include <QPushButton>

namespace sorivan::platform {

namespace {

// Paths may hold "<" or "&": the boxes never interpret their text.
void showOk(QWidget* parent, QMessageBox::Icon icon, const QString& message, const char* name) {
    QMessageBox box(icon, applicationTitle(), message, QMessageBox::NoButton, parent);
    box.setObjectName(QString::fromLatin1(name));
    box.setTextFormat(Qt::PlainText);
    // One OK serves as both default and escape button, so Enter and Esc each close the box.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void MessageBoxes::information(QWidget* parent, const QString& message) {
    showOk(parent, QMessageBox::NoIcon, message, "InformationBox");
}

bool MessageBoxes::confirm(QWidget* parent, const QString& message, Default answer) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), message, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("ConfirmationBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(answer == Default::Yes ? yes : no);
    // Esc presses いいえ, so leaving the box without choosing はい gives false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxes::error(QWidget* parent, const QString& message) {
    showOk(parent, QMessageBox::Critical, errorText(message), "ErrorBox");
}

QString MessageBoxes::errorText(const QString& message) {
    // Only an ASCII '.' counts. "保存できません" becomes "保存できません.", and so does a message ending in "。".
    return message.endsWith(u'.') ? message : message + u'.';
}

} // namespace sorivan::platform
