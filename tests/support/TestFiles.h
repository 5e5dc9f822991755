#pragma once
// What the tests share to read and write files and to read a PDF's text back.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sorivan::tests {

// The file's bytes; "<missing>" when it cannot be read, which no expected
// content equals.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the bytes whole; false when the file could not be written.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The PDF's text as pdftotext reads it, in UTF-8, its options (such as
// "-layout") before the file; "<pdftotext failed>" when it could not.
inline QString pdfToText(const QString& pdf, const QStringList& options = {}) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace sorivan::tests
