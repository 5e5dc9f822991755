#pragma once
// Writing a quiz to disk: its text as CP932, or any bytes made of it.

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorivan::files {

class QuizFile {
public:
    // The path with its extension set to ".txt": the extension is the part
    // from the last "." after the last "/", replaced, or ".txt" is appended.
    // A path whose file-name part is empty is returned unchanged.
    static QString txtPath(const QString& path);
    // The same rule with ".pdf".
    static QString pdfPath(const QString& path);
    // Whether the path asks for a PDF: it ends in ".pdf", in any case.
    static bool isPdfPath(const QString& path);

    // Encodes text (line ends as given) to CP932 and writes it to path through
    // a temporary file renamed over the target, so a failure leaves an existing
    // file untouched. Where the folder refuses a new file, an existing writable
    // file is rewritten in place instead. Throws std::runtime_error with the
    // error box's message when a character has no CP932 code or the file can't
    // be written.
    static void save(const QString& path, const QString& text);

    // The CP932 bytes save() writes; throws as save() does.
    static std::string encode(const QString& text);

    struct Contents {
        QString path;
        std::string bytes;
    };

    // Writes every file as save() writes one, all or nothing (PendingFiles):
    // a failure leaves every target as it was before.
    static void write(const std::vector<Contents>& files);

    // "ファイル %s を作成できません" with the path.
    static std::runtime_error cannotCreate(const QString& path);

private:
    static QString withExtension(const QString& path, const QString& extension);
};

} // namespace sorivan::files
