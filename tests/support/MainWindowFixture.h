#pragma once
// The main window as the window tests drive it: made and shown for each case,
// a word list loaded through its open dialog, the count typed, "問題作成" and
// its refusals, and the grid's menu walked with the keys.

#include "ModalDriver.h"
#include "windows/Unit1.h"

#include <QObject>
#include <QString>
#include <memory>

class QAction;

namespace sorivan::tests {

class MainWindowFixture : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<windows::TForm1> form1;

    // Makes the window, shows it and waits until it is active.
    void openMainWindow();

    // The offscreen platform hands the activation back to no one after a
    // modal window or box; a desktop gives it back to the main window.
    void reactivate();

    // "データ読み込み" and the file named in its dialog. The name is set, not
    // typed: on X the completer's popup would take the Return.
    void load(const QString& path);

    // The count typed into the number box over what it held.
    void typeCount(const QString& text);

    // "問題作成"; the quiz window's lines, the window closed with "終了", or
    // "<no quiz window>".
    QString makeQuiz();

    // "問題作成" refused: the information box's text, or "<no box>".
    QString refusal();

    // The grid's menu opened with the menu key.
    void openGridMenu();
    // Walks the open menu with the arrow keys to the entry, then Return.
    void chooseWithKeys(QAction* entry);
};

} // namespace sorivan::tests
