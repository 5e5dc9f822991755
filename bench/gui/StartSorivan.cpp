// Sorivan's own start-up, as main.cpp does it; with a word list as argument,
// that list is loaded before the window is shown.

#include "Shown.h"
#include "app/ApplicationSetup.h"
#include "windows/Unit1.h"

#include <QApplication>

using namespace sorivan::windows;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivan::app::prepareApplication(app);
    TForm1 Form1;
    if (argc > 1)
        Form1.importFile(QString::fromLocal8Bit(argv[1]));
    return reportShown(Form1);
}
