#pragma once
// The title message boxes carry as their caption, derived from the executable.

#include <QString>

namespace sorivan::widgets {

// The file name without its folder, cut at its first ".", every character
// after the first in lower case: "/usr/bin/Sorivan.bin" gives "Sorivan".
QString applicationTitle(const QString& executablePath);

// The title of the running program.
QString applicationTitle();

} // namespace sorivan::widgets
