/*
 * Names the .txt and .pdf forms of a path and encodes quiz text to CP932. Files are written
 * through PendingFiles, so either every target gets its new bytes or none changes. cannotCreate
 * builds the message thrown for any file that cannot be written.
 */
#include "files/QuizFile.h"

#include "files/PendingFiles.h"
#include "files/QtCp932.h"

#include <QDir>

namespace sorivan::files {

std::runtime_error QuizFile::cannotCreate(const QString& path) {
    return std::runtime_error(QStringLiteral("ファイル %1 を作成できません")
                                  .arg(QDir::toNativeSeparators(path))
                                  .toStdString());
}

std::string QuizFile::encode(const QString& text) {
    return toCp932For(text, QStringLiteral("保存"));
}

QString QuizFile::withExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    // A path ending in "/" has an empty file name and comes back unchanged.
    if (nameStart == path.size())
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "a.b/c" becomes "a.b/c.txt", while
    // "a/c.tar.gz" becomes "a/c.tar.txt".
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();
    return path.left(stemEnd) + extension;
}

QString QuizFile::txtPath(const QString& path) {
    return withExtension(path, QStringLiteral(".txt"));
}

QString QuizFile::pdfPath(const QString& path) {
    return withExtension(path, QStringLiteral(".pdf"));
}

bool QuizFile::isPdfPath(const QString& path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

void QuizFile::save(const QString& path, const QString& text) {
    // Encode first: an unencodable character must not cost the old file.
    write({{path, encode(text)}});
}

void QuizFile::write(const std::vector<Contents>& files) {
    QStringList paths;
    for (const Contents& contents : files)
        paths << contents.path;
    // Every temporary is made before any byte is written; on a throw here or below, the destructor
    // discards what was not committed.
    PendingFiles pending(paths);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const std::string& bytes = files[static_cast<std::size_t>(i)].bytes;
        pending.write(i, bytes.data(), static_cast<qint64>(bytes.size()));
    }
    pending.commit();
}

} // namespace sorivan::files
