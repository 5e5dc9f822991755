#include "platform/ApplicationSetup.h"

#include "platform/FontSubstitutes.h"
#include "platform/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorivan::platform {

void prepareApplication(QApplication& app) {
    // The desktop entry lets a desktop show the installed theme icon; the
    // window's own comes from the program, so it shows wherever it runs, and
    // needs no theme lookup.
    QGuiApplication::setDesktopFileName(QStringLiteral("sorivan"));
    QApplication::setWindowIcon(QIcon(new ProgramIcon));
    registerFontSubstitutes();

    // The windows speak Japanese; so should Qt's own dialogs and buttons.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

} // namespace sorivan::platform
