/*
 * Converts a Qt path to a std::filesystem path through QFile::encodeName's bytes.
 */
#include "files/LocalPath.h"

#include <QFile>

namespace sorivan::files {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace sorivan::files
