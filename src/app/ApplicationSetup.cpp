#include "app/ApplicationSetup.h"

#include "icon/ProgramIcon.h"
#include "options/FontSubstitutes.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorivan::app {

void prepareApplication(QApplication& app) {
    // The desktop entry lets a desktop show the installed theme icon; the
    // window's own comes from the program, so it shows wherever it runs, and
    // needs no theme lookup.
    QGuiApplication::setDesktopFileName(QStringLiteral("sorivan"));
    QApplication::setWindowIcon(QIcon(new icon::ProgramIcon));
    options::registerFontSubstitutes();

    // The windows speak Japanese; so should Qt's own dialogs and buttons.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

} // namespace sorivan::app
