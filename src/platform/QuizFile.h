#pragma once
// Writing a quiz text to disk as CP932.

#include <QString>

namespace sorivan::platform {

class QuizFile {
public:
    // The path with its extension set to ".txt": the extension is the part
    // from the last "." after the last "/", replaced, or ".txt" is appended.
    // A path whose file-name part is empty is returned unchanged.
    static QString txtPath(const QString& path);

    // Encodes text (line ends as given) to CP932 and writes it to path through
    // a temporary file renamed over the target, so a failure leaves an existing
    // file untouched. Where the folder refuses a new file, an existing writable
    // file is emptied and written in place instead. Throws std::runtime_error
    // with the error box's message when a character has no CP932 code or the
    // file can't be written.
    static void save(const QString& path, const QString& text);
};

} // namespace sorivan::platform
