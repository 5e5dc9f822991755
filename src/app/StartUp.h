#pragma once
// The program's two ways to run once its command line is read: the windows,
// or the batch mode with no window at all. Shared by main and by the tests
// that start the program as it starts.

#include "app/BatchRequest.h"
#include "app/CommandLine.h"

#include <QString>

namespace sorivan::windows {
class TForm1;
}

namespace sorivan::app {

// The window run: the application prepared, the main window shown, the
// word list (when not empty) loaded; returns when the main window closes.
// With no display and no platform named, says in one line what to do
// instead and returns 1, before Qt looks for a display.
int runWindows(int argc, char* argv[], const QString& wordList);

// Shows the main window; a word list named on the command line is then
// loaded as if picked in the open dialog, once the event loop runs, so that
// its error box stands over the shown window.
void showMainWindow(windows::TForm1& form, const QString& wordList);

// The batch run: picks the offscreen platform unless one is set, makes the
// application, runs the request; a failure goes to standard error. Returns
// the exit status, 0 or 1.
int runBatch(int argc, char* argv[], const BatchRequest& request);

// --list-quizzes and --record, on the history alone: no Qt application.
// Returns 0, or 1 with the history's fault on standard error.
int runHistoryCommand(const CommandLine& command);

} // namespace sorivan::app
