#include "platform/QuizFile.h"

#include "platform/QtCp932.h"
#include "text/Cp932.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace sorivan::platform {

namespace {

[[noreturn]] void cannotCreate(const QString& path) {
    throw std::runtime_error(QStringLiteral("ファイル %1 を作成できません")
                                 .arg(QDir::toNativeSeparators(path))
                                 .toStdString());
}

std::string encode(const QString& text) {
    try {
        return toCp932(text);
    } catch (const text::EncodeError& e) {
        throw std::runtime_error(unencodableMessage(e, QStringLiteral("保存")).toStdString());
    }
}

} // namespace

QString QuizFile::txtPath(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    if (nameStart == path.size())
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();
    return path.left(stemEnd) + QStringLiteral(".txt");
}

void QuizFile::save(const QString& path, const QString& text) {
    // Encode first: an unencodable character must not cost the old file.
    const std::string bytes = encode(text);
    QSaveFile file(path);
    // A folder that refuses the temporary file may still hold a writable
    // file: that one is then emptied and written in place.
    file.setDirectWriteFallback(true);
    // Unbuffered: Qt 6.4's commit() overlooks a failed flush of its buffer and
    // would rename a cut-off file over the old one. Each write is checked here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotCreate(path);
    const auto size = static_cast<qint64>(bytes.size());
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(bytes.data() + done, size - done);
        if (written <= 0) {
            file.cancelWriting();
            cannotCreate(path);
        }
        done += written;
    }
    if (!file.commit())
        cannotCreate(path);
}

} // namespace sorivan::platform
