#include "Unit1.h"
#include "platform/ApplicationSetup.h"
#include "platform/CommandLine.h"
#include "platform/StartUp.h"

#include <QApplication>
#include <cstdio>

using sorivan::platform::CommandLine;

namespace {

int print(std::FILE* stream, const QString& text, int status) {
    std::fputs(text.toUtf8().constData(), stream);
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read first: the batch mode picks its platform before Qt starts.
    const CommandLine command = CommandLine::parse(argc, argv);
    switch (command.action()) {
    case CommandLine::Action::Help:
        return print(stdout, CommandLine::helpText(), 0);
    case CommandLine::Action::Version:
        return print(stdout, CommandLine::versionText(), 0);
    case CommandLine::Action::Usage:
        return print(
            stderr,
            QStringLiteral("sorivan: %1\n%2").arg(command.error(), CommandLine::usageText()),
            CommandLine::UsageStatus);
    case CommandLine::Action::Batch:
        return sorivan::platform::QuizBatch::exec(argc, argv, command.batch());
    case CommandLine::Action::Window:
        break;
    }

    QApplication app(argc, argv);
    sorivan::platform::prepareApplication(app);

    // The main window makes the quiz window, hidden until a quiz is made;
    // closing the main window ends the run.
    TForm1 Form1;
    sorivan::platform::showMainWindow(Form1, command.wordList());
    return app.exec();
}
