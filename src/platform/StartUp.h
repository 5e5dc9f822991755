#pragma once
// The program's start once the application exists, shared by main and the
// tests that start the program as it starts.

#include <QString>

class TForm1;

namespace sorivan::platform {

// Shows the main window; a word list named on the command line is then
// loaded as if picked in the open dialog, once the event loop runs, so that
// its error box stands over the shown window.
void showMainWindow(TForm1& form, const QString& wordList);

} // namespace sorivan::platform
