#include "Unit1.h"
#include "Unit2.h"
#include "platform/FontSubstitutes.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("sorivan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sorivan")));
    sorivan::platform::registerFontSubstitutes();

    // The windows speak Japanese; so should Qt's own dialogs and buttons.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // The quiz window is made first only so the main window can hold it; it
    // stays hidden until a quiz is made, and closing the main window ends the run.
    TForm2 Form2;
    TForm1 Form1(Form2);
    Form1.show();
    return app.exec();
}
