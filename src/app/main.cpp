/*
 * Reads the command line once and sends each action to its runner. Help, version and usage text
 * are printed here, while batch, history and class commands go to their own runners. Anything else
 * opens the windows, and the status each path returns is the process's exit status.
 */
#include "app/ClassCommands.h"
#include "app/CommandLine.h"
#include "app/StartUp.h"

#include <QString>
#include <cstdio>

using sorivan::app::CommandLine;

namespace {

// Writes the text as UTF-8 and hands back status, so each printing case returns in one statement.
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
        return sorivan::app::runBatch(argc, argv, command.batch());
    case CommandLine::Action::ListQuizzes:
    case CommandLine::Action::Record:
    case CommandLine::Action::ListDue:
        return sorivan::app::runHistoryCommand(command);
    case CommandLine::Action::ImportRoster:
    case CommandLine::Action::ListClasses:
    case CommandLine::Action::Tally:
        return sorivan::app::runClassCommand(command);
    case CommandLine::Action::Window:
        break;
    }
    // Only Action::Window breaks out of the switch to reach this line, taking the word list the
    // command line named.
    return sorivan::app::runWindows(argc, argv, command.wordList());
}
