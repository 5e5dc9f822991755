#pragma once
// What the program sets up on its application before the first window.

class QApplication;

namespace sorivan::app {

// Desktop entry name, window icon, font substitutes and Qt's own Japanese
// texts. Call once, right after the application exists.
void prepareApplication(QApplication& app);

} // namespace sorivan::app
