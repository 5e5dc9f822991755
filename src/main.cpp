#include "Unit1.h"
#include "Unit2.h"
#include "platform/ApplicationSetup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivan::platform::prepareApplication(app);

    // The quiz window is made first only so the main window can hold it; it
    // stays hidden until a quiz is made, and closing the main window ends the run.
    TForm2 Form2;
    TForm1 Form1(Form2);
    Form1.show();
    return app.exec();
}
