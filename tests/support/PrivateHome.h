#pragma once
// A home folder of the test's own, set before the application starts: Qt's
// file dialog keeps its history under the home's settings, and CUPS reads
// the user's printer options from it, and the quiz history lives under it,
// so a window test must never see the user's own.

#include <QTemporaryDir>
#include <QtGlobal>

class PrivateHome {
public:
    PrivateHome() {
        qputenv("HOME", dir_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral(".config")).toLocal8Bit());
        // The quiz history, kept on every print and save.
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
