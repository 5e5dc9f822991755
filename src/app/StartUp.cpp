#include "app/StartUp.h"

#include "app/ApplicationSetup.h"
#include "app/QuizBatch.h"
#include "options/FontSubstitutes.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <malloc.h>

namespace sorivan::app {

int runWindows(int argc, char* argv[], const QString& wordList) {
    QApplication app(argc, argv);
    prepareApplication(app);

    // The main window makes the quiz window, hidden until a quiz is made;
    // closing the main window ends the run.
    TForm1 Form1;
    showMainWindow(Form1, wordList);
    return app.exec();
}

void showMainWindow(TForm1& form, const QString& wordList) {
    form.show();
    if (!wordList.isEmpty())
        QTimer::singleShot(0, &form, [&form, wordList] { form.openWordList(wordList); });
}

int runBatch(int argc, char* argv[], const BatchRequest& request) {
    // No window opens, so no display is needed; decided before Qt looks.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about its environment are no business of a script's output;
    // failures are reported below.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // Qt's PDF writer takes buffers of megabytes for every page it
    // compresses; once glibc has freed one, it raises its thresholds, serves
    // the next from its heap and keeps the pages touched. At the defaults,
    // fixed, they come and go as mappings, and a run of many quizzes peaks
    // as one does.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    QGuiApplication app(argc, argv);
    output::registerFontSubstitutes();
    try {
        QuizBatch::run(request);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n",
                     qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     failure.what());
        return 1;
    }
}

} // namespace sorivan::app
