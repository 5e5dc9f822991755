#include "platform/ApplicationSetup.h"

#include "platform/FontSubstitutes.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorivan::platform {

void prepareApplication(QApplication& app) {
    QGuiApplication::setDesktopFileName(QStringLiteral("sorivan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sorivan")));
    registerFontSubstitutes();

    // The windows speak Japanese; so should Qt's own dialogs and buttons.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

} // namespace sorivan::platform
