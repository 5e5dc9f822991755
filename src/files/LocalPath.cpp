#include "files/LocalPath.h"

#include <QFile>

namespace sorivan::output {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace sorivan::output
