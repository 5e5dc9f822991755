#include "Unit1.h"
#include "platform/ApplicationSetup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivan::platform::prepareApplication(app);

    // The main window makes the quiz window, hidden until a quiz is made;
    // closing the main window ends the run.
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
