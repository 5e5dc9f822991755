#include "output/QuizFile.h"

#include "output/QtCp932.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <memory>

namespace sorivan::output {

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
    if (nameStart == path.size())
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype stemEnd = dot >= nameStart ? dot : path.size();
    return path.left(stemEnd) + extension;
}

QString QuizFile::txtPath(const QString& path) {
    return withExtension(path, QStringLiteral(".txt"));
}

QString QuizFile::pdfPath(const QString& path) {
    return withExtension(path, QStringLiteral(".pdf"));
}

void QuizFile::save(const QString& path, const QString& text) {
    // Encode first: an unencodable character must not cost the old file.
    write({{path, encode(text)}});
}

void QuizFile::write(const std::vector<Contents>& files) {
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const Contents& contents : files) {
        auto file = std::make_unique<QSaveFile>(contents.path);
        // A folder that refuses the temporary file may still hold a writable
        // file: that one is then emptied and written in place.
        file->setDirectWriteFallback(true);
        // Unbuffered: Qt 6.4's commit() overlooks a failed flush of its buffer
        // and would rename a cut-off file over the old one. Each write is
        // checked here.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw cannotCreate(contents.path);
        const auto size = static_cast<qint64>(contents.bytes.size());
        for (qint64 done = 0; done < size;) {
            const qint64 written = file->write(contents.bytes.data() + done, size - done);
            if (written <= 0)
                throw cannotCreate(contents.path); // the temporary goes with file
            done += written;
        }
        pending.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]->commit()) {
            for (std::size_t done = 0; done < i; ++done)
                QFile::remove(files[done].path);
            throw cannotCreate(files[i].path);
        }
    }
}

} // namespace sorivan::output
